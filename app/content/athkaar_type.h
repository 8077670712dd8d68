// Home sections and athkaar categories, with their stored keys, labels and
// icon names. The one enumeration of them: the shell's QML face
// (AthkaarTypeInfo) takes its values from here.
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
  char32_t icon;  // icon code point of the design (see Icons)
};
inline constexpr std::array<AthkaarTypeInfo, 10> kAthkaarTypeInfo = {{
    {"athkaar", QT_TRANSLATE_NOOP("AthkaarType", "Athkaar"), 0xEEA9},
    {"morning", QT_TRANSLATE_NOOP("AthkaarType", "Morning"), 0xF4BC},
    {"evening", QT_TRANSLATE_NOOP("AthkaarType", "Evening"), 0xF215},
    {"read_quran", QT_TRANSLATE_NOOP("AthkaarType", "Read Quran"), 0xF1C2},
    {"after_zohr", QT_TRANSLATE_NOOP("AthkaarType", "After Zohr"), 0xF339},
    {"after_asr", QT_TRANSLATE_NOOP("AthkaarType", "After Asr"), 0xF339},
    {"after_esha", QT_TRANSLATE_NOOP("AthkaarType", "After Esha"), 0xF214},
    {"duas", QT_TRANSLATE_NOOP("AthkaarType", "Duas"), 0xEEAF},
    {"kibla", QT_TRANSLATE_NOOP("AthkaarType", "Kibla"), 0xF037},
    {"prayer_times", QT_TRANSLATE_NOOP("AthkaarType", "Prayer Times"), 0xF0636},
}};
}  // namespace detail

inline QString athkaarTypeKey(AthkaarType t) {
  return QString::fromLatin1(detail::kAthkaarTypeInfo[static_cast<size_t>(t)].key);
}
inline QString athkaarTypeLabel(AthkaarType t) {
  return QCoreApplication::translate("AthkaarType", detail::kAthkaarTypeInfo[static_cast<size_t>(t)].label);
}
inline char32_t athkaarTypeIcon(AthkaarType t) { return detail::kAthkaarTypeInfo[static_cast<size_t>(t)].icon; }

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
