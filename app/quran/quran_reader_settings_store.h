// Reads and writes the reader settings under the "quran_reader_" keys of the
// preference store. Keeps no copy of its own.
#pragma once

#include "platform/account_synced_keys.h"
#include "quran/quran_reader_settings.h"

#include <optional>

namespace kaltor {

class PreferenceStore;
class PreferenceUploadHook;

class QuranReaderSettingsStore {
 public:
  // The font, size and preset are synced with the account.
  static constexpr const char* kFontIdKey = AccountSyncedKeys::kQuranReaderFontId;
  static constexpr const char* kFontSizeKey = AccountSyncedKeys::kQuranReaderFontSize;
  static constexpr const char* kColorPresetKey = AccountSyncedKeys::kQuranReaderColorPreset;
  static constexpr const char* kAutoscrollSpeedKey = "quran_reader_autoscroll_speed";
  static constexpr const char* kWaqfEnabledKey = "quran_reader_waqf_colors_enabled";
  static constexpr const char* kWaqfColorsKey = "quran_reader_waqf_sign_colors";
  static constexpr const char* kJuzModeKey = "quran_reader_juz_mode";

  // `upload` may be null (no account side).
  QuranReaderSettingsStore(PreferenceStore& prefs, PreferenceUploadHook* upload);

  // Never fails for a bad stored value; each falls back to its default. A
  // stored preset "cream" is rewritten as "ocean".
  QuranReaderSettings load();

  // Writes every key in one write of the store, all or nothing; a failed
  // save (logged) leaves every stored key as it was. After success the upload
  // hook runs.
  bool save(const QuranReaderSettings& settings);

  // The colour map from its stored JSON text; empty for anything unusable.
  static WaqfColorMap decodeWaqfColors(const QString& text);
  static QString encodeWaqfColors(const WaqfColorMap& colors);

 private:
  std::optional<double> number(const char* key) const;

  PreferenceStore& prefs_;
  PreferenceUploadHook* upload_;
};

}  // namespace kaltor
