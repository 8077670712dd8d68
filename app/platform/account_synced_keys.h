// The preference keys whose values the signed-in account keeps: the Quran
// reader's font, size and colour preset, the athkaar font and size, the Quran
// bookmarks and the dua collections. Each store writes its synced values
// under these names, and the account side (the upload and download of
// AthkaarPreferencesSync, the values LocalAccountData keeps per account)
// reads and writes the same names, so a key renamed here is renamed for all
// of them and a value never stops syncing unnoticed.
#pragma once

#include <array>

namespace kaltor {

struct AccountSyncedKeys {
  static constexpr const char* kQuranReaderFontId = "quran_reader_font_id";
  static constexpr const char* kQuranReaderFontSize = "quran_reader_font_size";
  static constexpr const char* kQuranReaderColorPreset = "quran_reader_color_preset_id";
  static constexpr const char* kAthkaarFontId = "athkaar_font_id";
  static constexpr const char* kAthkaarFontSize = "athkaar_font_size";
  static constexpr const char* kQuranBookmarks = "quran_bookmarks";
  static constexpr const char* kDuaCollections = "dua_collections";

  // Every synced key, in the order above.
  static constexpr std::array<const char*, 7> kAll = {kQuranReaderFontId, kQuranReaderFontSize, kQuranReaderColorPreset,
                                                      kAthkaarFontId,     kAthkaarFontSize,     kQuranBookmarks,
                                                      kDuaCollections};
};

}  // namespace kaltor
