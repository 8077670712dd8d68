// Home sections and athkaar categories, with their stored keys and labels.
// The one enumeration of them: the shell's QML face (AthkaarTypeInfo) takes
// its values from here and adds their icons.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace kaltor {

enum class AthkaarType {
  athkaar,
  morning,
  evening,
  readQuran,
  afterZohr,
  afterAsr,
  afterEsha,
  duas,
  kibla,
  prayerTimes,
};

inline constexpr std::array<AthkaarType, 10> kAllAthkaarTypes = {
    AthkaarType::athkaar,   AthkaarType::morning,     AthkaarType::evening,   AthkaarType::readQuran,
    AthkaarType::afterZohr, AthkaarType::afterAsr,    AthkaarType::afterEsha, AthkaarType::duas,
    AthkaarType::kibla,     AthkaarType::prayerTimes,
};

// The four destinations of the home screen, in display order.
inline constexpr std::array<AthkaarType, 4> kHomeDestinations = {AthkaarType::athkaar, AthkaarType::readQuran,
                                                                 AthkaarType::duas, AthkaarType::prayerTimes};

namespace detail {
struct AthkaarTypeInfo {
  const char* key;
  const char* label;
};
inline constexpr std::array<AthkaarTypeInfo, 10> kAthkaarTypeInfo = {{
    {"athkaar", QT_TRANSLATE_NOOP("AthkaarType", "Athkaar")},
    {"morning", QT_TRANSLATE_NOOP("AthkaarType", "Morning")},
    {"evening", QT_TRANSLATE_NOOP("AthkaarType", "Evening")},
    {"read_quran", QT_TRANSLATE_NOOP("AthkaarType", "Read Quran")},
    {"after_zohr", QT_TRANSLATE_NOOP("AthkaarType", "After Zohr")},
    {"after_asr", QT_TRANSLATE_NOOP("AthkaarType", "After Asr")},
    {"after_esha", QT_TRANSLATE_NOOP("AthkaarType", "After Esha")},
    {"duas", QT_TRANSLATE_NOOP("AthkaarType", "Duas")},
    {"kibla", QT_TRANSLATE_NOOP("AthkaarType", "Kibla")},
    {"prayer_times", QT_TRANSLATE_NOOP("AthkaarType", "Prayer Times")},
}};
}  // namespace detail

inline QString athkaarTypeKey(AthkaarType t) {
  return QString::fromLatin1(detail::kAthkaarTypeInfo[static_cast<size_t>(t)].key);
}
inline QString athkaarTypeLabel(AthkaarType t) {
  return QCoreApplication::translate("AthkaarType", detail::kAthkaarTypeInfo[static_cast<size_t>(t)].label);
}

// The value whose key equals `key` exactly (first in index order); none otherwise.
inline std::optional<AthkaarType> athkaarTypeFromKey(QStringView key) {
  for (AthkaarType t : kAllAthkaarTypes) {
    if (key == QLatin1String(detail::kAthkaarTypeInfo[static_cast<size_t>(t)].key)) return t;
  }
  return std::nullopt;
}

inline std::optional<AthkaarType> athkaarTypeFromIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kAllAthkaarTypes.size())) return std::nullopt;
  return kAllAthkaarTypes[static_cast<size_t>(index)];
}

inline bool isHomeDestination(AthkaarType t) {
  return t == AthkaarType::athkaar || t == AthkaarType::readQuran || t == AthkaarType::duas ||
         t == AthkaarType::prayerTimes;
}

}  // namespace kaltor
