/*
 * These tests run the reader settings store over a temporary preference file. Most write JSON
 * text, load it and compare the whole settings value with the expected one, or save a value and
 * read it back. Where the write to disk matters, the file's text is compared or a second
 * PreferenceStore is opened on the same path. A counting upload stands beside the store to show
 * that a successful save starts one upload and a failed save none.
 */
#include "quran/quran_reader_settings_store.h"
#include "quran/reader_color_presets.h"

#include "test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

// The expected value is compared whole, so a row that expects the defaults also proves that a bad
// key disturbs no other field.
struct LoadCase {
  const char* name;
  const char* storedJson;  // the whole preference file
  QuranReaderSettings expected;
};

// Starts from the defaults, so a row names just the fields its JSON should change.
QuranReaderSettings with(std::function<void(QuranReaderSettings&)> change) {
  QuranReaderSettings s;
  change(s);
  return s;
}

TEST(ReaderSettingsStoreTest, LoadTable) {
  // Font size is clamped to 16..42 (50 gives 42, 3 gives 16), but a speed of zero or below is
  // dropped, not clamped. One bad entry discards the whole colour map, even beside a good one.
  // 4294967296 is 2^32, one more than an unsigned 32-bit colour can hold.
  const LoadCase cases[] = {
      {"nothing stored", "{}", QuranReaderSettings{}},
      {"all stored",
       R"({"quran_reader_font_id":"amiri","quran_reader_font_size":30.5,"quran_reader_color_preset_id":"night",
           "quran_reader_autoscroll_speed":15.0,"quran_reader_waqf_colors_enabled":false,
           "quran_reader_waqf_sign_colors":"{\"\u06d6\":4287458915}","quran_reader_juz_mode":true})",
       with([](auto& s) {
         s.fontId = "amiri";
         s.fontSize = 30.5;
         s.colorPresetId = "night";
         s.autoscrollSpeed = 15.0;
         s.waqfColorsEnabled = false;
         // The map is stored as JSON text inside a JSON string, with colours as plain decimals:
         // 4287458915 is 0xFF8D6E63. Opaque colours exceed the signed 32-bit maximum, so they must
         // be read as unsigned.
         s.waqfSignColors = {{QString(QChar(0x06D6)), 0xFF8D6E63u}};
         s.juzMode = true;
       })},
      {"size above the range", R"({"quran_reader_font_size":50.0})", with([](auto& s) { s.fontSize = 42; })},
      {"size below the range", R"({"quran_reader_font_size":3.0})", with([](auto& s) { s.fontSize = 16; })},
      {"size stored as an integer", R"({"quran_reader_font_size":30})", with([](auto& s) { s.fontSize = 30; })},
      {"size of the wrong type", R"({"quran_reader_font_size":"30"})", QuranReaderSettings{}},
      {"unknown font id kept", R"({"quran_reader_font_id":"comic"})", with([](auto& s) { s.fontId = "comic"; })},
      {"speed zero", R"({"quran_reader_autoscroll_speed":0.0})", QuranReaderSettings{}},
      {"speed negative", R"({"quran_reader_autoscroll_speed":-4.0})", QuranReaderSettings{}},
      {"speed not a number", R"({"quran_reader_autoscroll_speed":"fast"})", QuranReaderSettings{}},
      {"colour map not JSON", R"({"quran_reader_waqf_sign_colors":"{oops"})", QuranReaderSettings{}},
      {"colour map an array", R"({"quran_reader_waqf_sign_colors":"[1,2]"})", QuranReaderSettings{}},
      {"colour map with one text value",
       R"({"quran_reader_waqf_sign_colors":"{\"\u06d6\":4287458915,\"\u06d7\":\"red\"}"})", QuranReaderSettings{}},
      {"colour map with a float value", R"({"quran_reader_waqf_sign_colors":"{\"\u06d6\":1.5}"})",
       QuranReaderSettings{}},
      {"colour map beyond 32 bits", R"({"quran_reader_waqf_sign_colors":"{\"\u06d6\":4294967296}"})",
       QuranReaderSettings{}},
      {"colour map not a text", R"({"quran_reader_waqf_sign_colors":{"a":1}})", QuranReaderSettings{}},
      {"bools of the wrong type", R"({"quran_reader_waqf_colors_enabled":"no","quran_reader_juz_mode":1})",
       QuranReaderSettings{}},
  };
  for (const auto& c : cases) {
    // A new file for each row, so no key from an earlier row can reach a later one.
    test::TempPrefs prefs;
    prefs.write(c.storedJson);
    QuranReaderSettingsStore store(prefs.open(), nullptr);
    EXPECT_EQ(store.load(), c.expected) << c.name;
  }
}

TEST(ReaderSettingsStoreTest, CreamIsReadAsOceanAndRewritten) {
  test::TempPrefs prefs;
  prefs.write(R"({"quran_reader_color_preset_id":"cream"})");
  PreferenceStore& store = prefs.open();
  QuranReaderSettingsStore settings(store, nullptr);
  // This load must come first: loading is what replaces the stored id, and the two checks below
  // look at its effect.
  EXPECT_EQ(settings.load().colorPresetId, QStringLiteral("ocean"));
  EXPECT_EQ(store.getString(QStringLiteral("quran_reader_color_preset_id")), QStringLiteral("ocean"));
  // Reads the file again through a new store, so the new id is known to be on disk and not just in
  // the first store's memory.
  EXPECT_EQ(PreferenceStore(store.filePath()).getString(QStringLiteral("quran_reader_color_preset_id")),
            QStringLiteral("ocean"));
}

TEST(ReaderSettingsStoreTest, PresetLookup) {
  struct Case {
    const char* id;
    const char* expected;
  };
  // An id without a preset, the empty one included, falls back to "classic"; "cream" alone is led
  // to another preset.
  const Case cases[] = {{"classic", "classic"}, {"dark", "dark"},    {"ocean", "ocean"},
                        {"cream", "ocean"},     {"nope", "classic"}, {"", "classic"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReaderColorPresets::byId(QString::fromLatin1(c.id)).id, QString::fromLatin1(c.expected)) << c.id;
  }
  ASSERT_EQ(ReaderColorPresets::all().size(), 6);
  EXPECT_EQ(ReaderColorPresets::byId("ocean").bookmarkColor, QColor(0x00695C));
}

TEST(ReaderSettingsStoreTest, SaveWritesEveryKeyAndRoundTrips) {
  test::TempPrefs prefs;
  PreferenceStore& store = prefs.open();
  test::CountingUpload upload;
  QuranReaderSettingsStore settings(store, &upload);
  QuranReaderSettings s;
  s.fontId = "cairo";
  s.fontSize = 10;  // stored clamped
  s.colorPresetId = "sepia";
  s.autoscrollSpeed = 20;
  s.waqfColorsEnabled = false;
  // Both values have the top bit set, so passing through a signed 32-bit number would spoil them;
  // 0xFFFFFFFF is also the largest colour allowed.
  s.waqfSignColors = {{QString(QChar(0x06D6)), 0xFFFFFFFFu}, {QString(QChar(0x06DA)), 0x80123456u}};
  s.juzMode = true;
  ASSERT_TRUE(settings.save(s));
  // One upload for the whole save, however many keys it wrote.
  EXPECT_EQ(upload.calls, 1);

  QuranReaderSettings expected = s;
  expected.fontSize = 16;
  // A new settings object over the same preferences, so the result cannot come from anything the
  // saving object remembers.
  EXPECT_EQ(QuranReaderSettingsStore(store, nullptr).load(), expected);
  // A second store over the same file reads the same (the write reached disk).
  PreferenceStore reopened(store.filePath());
  EXPECT_EQ(QuranReaderSettingsStore(reopened, nullptr).load(), expected);
  const auto* raw = reopened.value(QStringLiteral("quran_reader_waqf_sign_colors"));
  ASSERT_TRUE(raw && raw->is_string());
  // The second parse is needed because the value is itself JSON text. Reading the number as 64
  // bits would show a colour written as negative.
  const auto map = nlohmann::ordered_json::parse(raw->get<std::string>());
  EXPECT_EQ(map.at("\u06d6").get<std::uint64_t>(), 4294967295u);
}

TEST(ReaderSettingsStoreTest, SaveWithoutSpeedKeepsStoredSpeedAndEmptyMapRemovesKey) {
  test::TempPrefs prefs;
  prefs.write(R"({"quran_reader_autoscroll_speed":6.0,"quran_reader_waqf_sign_colors":"{\"\u06d6\":1}"})");
  PreferenceStore& store = prefs.open();
  QuranReaderSettingsStore settings(store, nullptr);
  // The defaults carry no speed and an empty colour map, and save treats the two differently: a
  // missing speed leaves the stored 6.0 alone, while an empty map deletes its key. What is loaded
  // afterwards therefore differs from what was saved.
  ASSERT_TRUE(settings.save(QuranReaderSettings{}));
  EXPECT_EQ(store.getDouble(QStringLiteral("quran_reader_autoscroll_speed")), 6.0);
  EXPECT_FALSE(store.contains(QStringLiteral("quran_reader_waqf_sign_colors")));
  EXPECT_EQ(settings.load().autoscrollSpeed, 6.0);
}

TEST(ReaderSettingsStoreTest, FailedSaveLeavesEveryStoredSettingAsItWas) {
  const char* stored =
      R"({"quran_reader_font_id":"amiri","quran_reader_font_size":30.0,"quran_reader_color_preset_id":"night",
          "quran_reader_autoscroll_speed":6.0,"quran_reader_waqf_colors_enabled":false,
          "quran_reader_waqf_sign_colors":"{\"\u06d6\":1}","quran_reader_juz_mode":true})";
  // A speed the store refuses breaks the save after the font and colour keys;
  // those must not be written either.
  struct Case {
    const char* name;
    double speed;
  };
  // JSON has no way to write these three values, so a speed like this cannot be stored as a
  // number.
  const Case cases[] = {{"speed not a number", std::nan("")},
                        {"speed infinite", std::numeric_limits<double>::infinity()},
                        {"speed minus infinite", -std::numeric_limits<double>::infinity()}};
  for (const auto& c : cases) {
    test::TempPrefs prefs;
    prefs.write(stored);
    PreferenceStore& store = prefs.open();
    test::CountingUpload upload;
    QuranReaderSettingsStore settings(store, &upload);
    const QuranReaderSettings before = settings.load();
    // Taken after load(), since loading can itself rewrite the file, as it does for "cream".
    const QByteArray fileBefore = prefs.fileText();

    QuranReaderSettings changed;  // every field differs from the stored one
    changed.fontId = "cairo";
    changed.fontSize = 20;
    changed.colorPresetId = "sepia";
    changed.autoscrollSpeed = c.speed;
    changed.waqfColorsEnabled = true;
    changed.juzMode = false;

    EXPECT_FALSE(settings.save(changed)) << c.name;
    // Loading through the same store shows that its values in memory are unchanged too; the next
    // check compares the file's text.
    EXPECT_EQ(settings.load(), before) << c.name;
    EXPECT_EQ(prefs.fileText(), fileBefore) << c.name;
    EXPECT_EQ(upload.calls, 0) << c.name;
  }
}

TEST(ReaderSettingsStoreTest, FailedSaveStartsNoUpload) {
  test::TempPrefs prefs;
  test::CountingUpload upload;
  // The default settings save without trouble on an ordinary store, so here the failure comes from
  // the store and not from a refused value.
  QuranReaderSettingsStore settings(prefs.openFailing(), &upload);
  EXPECT_FALSE(settings.save(QuranReaderSettings{}));
  EXPECT_EQ(upload.calls, 0);
}

TEST(ReaderSettingsStoreTest, CopyWithReplacesOnlyGivenFields) {
  QuranReaderSettings s;
  s.autoscrollSpeed = 6;
  s.fontId = "amiri";
  const auto a = s.copyWith(15.0);
  EXPECT_EQ(a.autoscrollSpeed, 15.0);
  EXPECT_EQ(a.fontId, QStringLiteral("amiri"));
  // An argument of nullopt means "keep", so the speed stays 6.0 and cannot be cleared this way,
  // while an explicit false does replace the flag. The 6.0 also shows that the first copy left the
  // source unchanged.
  const auto b = s.copyWith(std::nullopt, false, WaqfColorMap{{"x", 1u}});
  EXPECT_EQ(b.autoscrollSpeed, 6.0);
  EXPECT_FALSE(b.waqfColorsEnabled);
  EXPECT_EQ(b.waqfSignColors.size(), 1);
}

}  // namespace
}  // namespace kaltor
