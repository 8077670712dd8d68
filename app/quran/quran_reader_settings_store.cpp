/*
 * Translates the reader settings to and from single preference values. Loading starts from the
 * defaults and replaces a field only when its stored value is usable, so one bad value does not
 * cost the others. Saving collects the values and the keys to remove, hands them to the store in
 * one call and then tells the upload hook. The waqf colours travel as the text of one JSON object
 * under a single key.
 */
#include "quran/quran_reader_settings_store.h"

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"
#include "quran/reader_color_presets.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace kaltor {

using Json = nlohmann::ordered_json;

QuranReaderSettingsStore::QuranReaderSettingsStore(PreferenceStore& prefs, PreferenceUploadHook* upload)
    : prefs_(prefs), upload_(upload) {}

std::optional<double> QuranReaderSettingsStore::number(const char* key) const {
  const Json* value = prefs_.value(QString::fromLatin1(key));
  // A missing value, another type (the text "26") or a number that is not finite all count as
  // absent, so load() keeps the default.
  if (!value || !value->is_number()) return std::nullopt;
  const double d = value->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

QuranReaderSettings QuranReaderSettingsStore::load() {
  QuranReaderSettings s;
  if (auto id = prefs_.getString(QString::fromLatin1(kFontIdKey))) s.fontId = *id;
  if (auto size = number(kFontSizeKey)) s.fontSize = QuranReaderSettings::clampFontSize(*size);
  if (auto preset = prefs_.getString(QString::fromLatin1(kColorPresetKey))) {
    s.colorPresetId = *preset;
    // The new id is written back at once, so the next load finds it. If that write fails, the
    // returned settings carry the new id all the same.
    if (*preset == QLatin1String("cream")) {
      s.colorPresetId = ReaderColorPresets::canonicalId(*preset);
      if (!prefs_.setString(QString::fromLatin1(kColorPresetKey), s.colorPresetId)) {
        logOperationError(QStringLiteral("QuranReaderSettingsStore.load"), QStringLiteral("preset rewrite failed"));
      }
    }
  }
  if (auto speed = number(kAutoscrollSpeedKey); speed && *speed > 0) s.autoscrollSpeed = *speed;
  if (auto enabled = prefs_.getBool(QString::fromLatin1(kWaqfEnabledKey))) s.waqfColorsEnabled = *enabled;
  if (auto colors = prefs_.getString(QString::fromLatin1(kWaqfColorsKey))) s.waqfSignColors = decodeWaqfColors(*colors);
  if (auto juz = prefs_.getBool(QString::fromLatin1(kJuzModeKey))) s.juzMode = *juz;
  return s;
}

bool QuranReaderSettingsStore::save(const QuranReaderSettings& s) {
  auto key = [](const char* k) { return QString::fromLatin1(k); };
  std::vector<std::pair<QString, Json>> values{
      {key(kFontIdKey), s.fontId.toStdString()},
      {key(kFontSizeKey), QuranReaderSettings::clampFontSize(s.fontSize)},
      {key(kColorPresetKey), s.colorPresetId.toStdString()},
  };
  // Without a speed the key is neither written nor removed, so a speed stored earlier stays.
  if (s.autoscrollSpeed) values.emplace_back(key(kAutoscrollSpeedKey), *s.autoscrollSpeed);
  values.emplace_back(key(kWaqfEnabledKey), s.waqfColorsEnabled);
  QStringList removals;
  if (!s.waqfSignColors.isEmpty()) {
    values.emplace_back(key(kWaqfColorsKey), encodeWaqfColors(s.waqfSignColors).toStdString());
  } else {
    // No key stands for no recoloured signs: load() then leaves the map at its empty default.
    removals.append(key(kWaqfColorsKey));
  }
  values.emplace_back(key(kJuzModeKey), s.juzMode);
  // One write for every key: a failed save leaves all of them as they were.
  if (!prefs_.setValues(values, removals)) {
    logOperationError(QStringLiteral("QuranReaderSettingsStore.save"), QStringLiteral("the settings were not saved"));
    return false;
  }
  if (upload_) upload_->localPreferencesSaved();
  return true;
}

WaqfColorMap QuranReaderSettingsStore::decodeWaqfColors(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The last argument turns parse exceptions off; bad text gives a discarded value, caught below.
  const Json doc = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  WaqfColorMap colors;
  for (const auto& [key, value] : doc.items()) {
    // One unusable entry drops the whole map, whereas waqfColorMapFromVariant() skips just that
    // entry.
    if (!value.is_number_integer()) return {};
    // The parser holds non-negative integers as unsigned. The value is read at 64 bits and
    // compared before it is narrowed: 4294967296 is refused here instead of becoming 0.
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (v > std::numeric_limits<quint32>::max()) return {};
      colors.insert(QString::fromStdString(key), static_cast<quint32>(v));
    } else {
      const auto v = value.get<std::int64_t>();
      if (v < 0 || v > static_cast<std::int64_t>(std::numeric_limits<quint32>::max())) return {};
      colors.insert(QString::fromStdString(key), static_cast<quint32>(v));
    }
  }
  return colors;
}

QString QuranReaderSettingsStore::encodeWaqfColors(const WaqfColorMap& colors) {
  // Made an object explicitly, since a default Json is null and an empty map would be written as
  // "null", which decodeWaqfColors() does not take for an object.
  Json doc = Json::object();
  for (auto it = colors.constBegin(); it != colors.constEnd(); ++it) doc[it.key().toStdString()] = it.value();
  return QString::fromStdString(doc.dump());
}

}  // namespace kaltor
