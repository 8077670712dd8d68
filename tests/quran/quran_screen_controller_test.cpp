#include "quran/quran_screen_controller.h"

#include "platform/asset_store.h"
#include "platform/haptics.h"
#include "test_app.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

struct Screen {
  test::TempPrefs prefs;
  AssetStore assets;
  test::CountingUpload upload;
  RecordingHaptics haptics;
  QuranScreenController c;
  PreferenceStore* store = nullptr;
  explicit Screen(const QString& root = test::sourceDir(), const QByteArray& stored = "{}") : assets(root) {
    prefs.write(stored);
    store = &prefs.open();
    c.setServices({store, &assets, &upload, &haptics});
  }
  QVariantMap section(int i) const { return c.sections().at(i).toMap(); }
};

#define REQUIRE_ASSETS() \
  if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet"

TEST(QuranScreenTest, RequestOpensTheSurahPageWhateverTheJuzMode) {
  REQUIRE_ASSETS();
  struct Case {
    const char* request;
    int surah;
    int target;  // 0: none
  };
  const Case cases[] = {
      {"036_yaseen.txt;12", 36, 12},  {"036_yaseen", 36, 0},           {" 002_al_baqara.txt ; 255 ", 2, 255},
      {"036_yaseen.txt;abc", 36, 0},  {"999_nothing.txt;3", 0, 0},     {"036_Yaseen.txt", 0, 0},
  };
  for (const auto& c : cases) {
    Screen s(test::sourceDir(), R"({"quran_reader_juz_mode":true})");
    ASSERT_TRUE(s.c.juzMode());
    EXPECT_EQ(s.c.openRequest(QString::fromLatin1(c.request)), c.surah != 0) << c.request;
    EXPECT_EQ(s.c.selectedSurah(), c.surah) << c.request;
    EXPECT_EQ(s.c.juzNumber(), 0) << c.request;
    EXPECT_EQ(s.c.hasTarget(), c.target != 0) << c.request;
    EXPECT_EQ(s.c.targetVerse(), c.target) << c.request;
  }
}

TEST(QuranScreenTest, JuzModeOpensTheJuzThatHoldsTheVerse) {
  REQUIRE_ASSETS();
  struct Case {
    int surah, verse;
    int juz;
    int sections;
    int targetSection, targetVerse;  // -1, 0: none
    int verseCount;
  };
  const Case cases[] = {
      {2, 0, 1, 2, -1, 0, 148},    {2, 200, 2, 1, 0, 59, 111},  {9, 0, 10, 2, -1, 0, 127},
      {114, 0, 30, 37, -1, 0, 564}, {2, 142, 2, 1, 0, 1, 111},  {1, 5, 1, 2, 0, 5, 148},
  };
  for (const auto& c : cases) {
    Screen s(test::sourceDir(), R"({"quran_reader_juz_mode":true})");
    s.c.openSurah(c.surah, c.verse);
    EXPECT_EQ(s.c.juzNumber(), c.juz) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.c.sections().size(), c.sections) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.c.targetSection(), c.targetSection) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.c.targetVerse(), c.targetVerse) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.c.verseCount(), c.verseCount) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.c.title(), QStringLiteral("Juz %1").arg(c.juz));
  }
}

TEST(QuranScreenTest, JuzSectionsHeadersAndNextCards) {
  REQUIRE_ASSETS();
  Screen s(test::sourceDir(), R"({"quran_reader_juz_mode":true})");
  s.c.openSurah(2);
  ASSERT_EQ(s.c.sections().size(), 2);
  EXPECT_EQ(s.section(1)["countText"].toString(), QStringLiteral("286 verses"));  // the catalogue's count
  EXPECT_EQ(s.section(1)["verses"].toStringList().size(), 141);
  EXPECT_TRUE(s.section(1)["showBasmala"].toBool());
  QVariantMap next = s.c.nextCard();
  EXPECT_EQ(next["label"].toString(), QStringLiteral("Next Juz"));
  EXPECT_EQ(next["surahNumber"].toInt(), 2);
  EXPECT_EQ(next["initialVerse"].toInt(), 142);
  s.c.openSurah(2, 142);
  EXPECT_EQ(s.c.juzNumber(), 2);
  EXPECT_EQ(s.section(0)["verseNumberOffset"].toInt(), 141);
  EXPECT_FALSE(s.section(0)["showBasmala"].toBool());  // starts mid-surah
  EXPECT_TRUE(s.section(0)["isTarget"].toBool());
  EXPECT_EQ(s.c.nextCard()["initialVerse"].toInt(), 253);
  s.c.openSurah(9);
  EXPECT_FALSE(s.section(1)["showBasmala"].toBool());  // surah 9 from verse 1
  s.c.openSurah(114);
  EXPECT_TRUE(s.c.nextCard().isEmpty());  // juz 30
}

TEST(QuranScreenTest, SurahPage) {
  REQUIRE_ASSETS();
  Screen s;
  s.c.openSurah(2, 200);
  EXPECT_EQ(s.c.juzNumber(), 0);
  EXPECT_EQ(s.c.title(), QStringLiteral("Al Baqara (Surah 2)"));
  EXPECT_EQ(s.c.verseCount(), 286);
  EXPECT_EQ(s.c.targetVerse(), 200);
  EXPECT_EQ(s.c.nextCard()["label"].toString(), QStringLiteral("Next surah"));
  EXPECT_EQ(s.c.nextCard()["surahNumber"].toInt(), 3);
  s.c.initialVerseShown();
  EXPECT_FALSE(s.c.initialVerse());
  s.c.openSurah(9);
  EXPECT_FALSE(s.section(0)["showBasmala"].toBool());
  EXPECT_EQ(s.section(0)["title"].toString(), QStringLiteral("سورة التوبة"));
  s.c.openSurah(114);
  EXPECT_TRUE(s.c.nextCard().isEmpty());
  s.c.closeSurah();
  EXPECT_EQ(s.c.selectedSurah(), 0);
}

TEST(QuranScreenTest, MissingFilesShowTheErrors) {
  Screen s(test::fixturesDir());  // holds only a placeholder surah 2
  s.c.openSurah(1);
  EXPECT_EQ(s.c.errorText(), QStringLiteral("Unable to load surah."));
  EXPECT_TRUE(s.c.nextCard().isEmpty());
  s.c.openSurah(2);
  EXPECT_EQ(s.c.errorText(), QString());
  EXPECT_EQ(s.c.verseCount(), 2);
  ASSERT_TRUE(s.c.applyReaderSettings("me_quran", 26, "classic", 6, true));
  s.c.openSurah(2);
  EXPECT_EQ(s.c.errorText(), QStringLiteral("Unable to load Juz."));
}

TEST(QuranScreenTest, IndexFilterAndJuzHeaders) {
  Screen s(test::fixturesDir());
  QVariantList items = s.c.indexItems();
  QList<int> headers;
  int surahs = 0;
  for (const QVariant& v : items) {
    const QVariantMap m = v.toMap();
    if (m["header"].toBool()) {
      headers.append(m["juz"].toInt());
    } else {
      ++surahs;
    }
  }
  EXPECT_EQ(surahs, 114);
  EXPECT_EQ(headers.size(), 28);
  EXPECT_FALSE(headers.contains(2));
  EXPECT_FALSE(headers.contains(5));
  EXPECT_EQ(items.first().toMap()["juz"].toInt(), 1);
  EXPECT_EQ(items.at(1).toMap()["number"].toInt(), 1);
  EXPECT_EQ(items.at(2).toMap()["number"].toInt(), 2);
  EXPECT_TRUE(items.at(2).toMap()["dividerAbove"].toBool());

  struct Case {
    const char* query;
    QList<int> numbers;
  };
  const Case cases[] = {
      {"baq", {2}},
      {"  BAQ ", {2}},
      {"2", {2, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 42, 52, 62, 72, 82, 92, 102, 112}},
      {"115", {}},
      {"al f", {1, 25, 48, 89, 105, 113}},
  };
  for (const auto& c : cases) {
    s.c.setSearchText(QString::fromLatin1(c.query));
    QList<int> numbers;
    for (const QVariant& v : s.c.indexItems()) {
      EXPECT_FALSE(v.toMap()["header"].toBool()) << c.query;
      numbers.append(v.toMap()["number"].toInt());
    }
    EXPECT_EQ(numbers, c.numbers) << c.query;
    EXPECT_EQ(s.c.noMatch(), c.numbers.isEmpty()) << c.query;
  }
  s.c.setSearchText(QString());
  EXPECT_EQ(s.c.indexItems().size(), 142);
}

TEST(QuranScreenTest, BookmarksThroughTheScreen) {
  Screen s(test::fixturesDir(),
           R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5},{\"surahNumber\":200,\"verseNumber\":1}]"})");
  ASSERT_EQ(s.c.bookmarkCount(), 2);
  QVariantMap first = s.c.bookmarks().at(0).toMap();
  EXPECT_EQ(first["title"].toString(), QStringLiteral("Al Baqara"));  // catalogue name
  EXPECT_EQ(first["arabicName"].toString(), QStringLiteral("البقرة"));
  QVariantMap unknown = s.c.bookmarks().at(1).toMap();
  EXPECT_EQ(unknown["title"].toString(), QStringLiteral("Surah 200"));
  EXPECT_FALSE(unknown["inCatalog"].toBool());

  s.c.toggleBookmark(3, 5);  // a section of surah 3 on a juz page
  ASSERT_EQ(s.c.bookmarkCount(), 3);
  EXPECT_EQ(s.c.bookmarks().at(2).toMap()["title"].toString(), QStringLiteral("Aal I Imraan"));
  EXPECT_EQ(s.c.bookmarkedVersesOf(2), QList<int>{5});
  EXPECT_EQ(s.c.bookmarkedVersesOf(3), QList<int>{5});
  EXPECT_TRUE(s.c.isBookmarked(3, 5));
  s.c.toggleBookmark(3, 5);
  s.c.removeBookmark(2, 5);
  s.c.removeBookmark(200, 1);
  EXPECT_EQ(s.c.bookmarkCount(), 0);
  EXPECT_EQ(s.upload.count, 4);
}

TEST(QuranScreenTest, CurrentVerseBookmarkButtonText) {
  Screen s(test::fixturesDir());
  struct Step {
    int surah, verse;
    const char* text;
    bool after;
  };
  const Step steps[] = {{2, 7, "Bookmarked verse 7", true},
                        {2, 7, "Removed bookmark (v.7)", false},
                        {3, 7, "Bookmarked verse 7", true}};
  for (const auto& step : steps) {
    s.haptics.clear();
    EXPECT_EQ(s.c.toggleCurrentVerseBookmark(step.surah, step.verse), QString::fromLatin1(step.text));
    EXPECT_EQ(s.c.isBookmarked(step.surah, step.verse), step.after);
    // Each tap of the button gives one light pulse.
    EXPECT_EQ(s.haptics.pulses(), QList<Haptics::Pulse>{Haptics::Pulse::tap}) << step.text;
  }
  EXPECT_FALSE(s.c.isBookmarked(2, 7));
  // A verse marker in the text toggles without a pulse.
  s.haptics.clear();
  s.c.toggleBookmark(2, 9);
  EXPECT_TRUE(s.c.isBookmarked(2, 9));
  EXPECT_TRUE(s.haptics.pulses().isEmpty());
}

// The button's text follows what the store did: a refused change is never
// reported as saved.
TEST(QuranScreenTest, CurrentVerseBookmarkButtonReportsAFailedSave) {
  struct Case {
    const char* name;
    const char* stored;
    bool breakWrites;  // the file's path becomes a folder after the start
    int verse;
    const char* text;
    bool bookmarkedAfter;
  };
  const Case cases[] = {
      // A stored list that cannot be read is never overwritten.
      {"unreadableList", R"({"quran_bookmarks":"not a list"})", false, 1, "Could not bookmark verse 1", false},
      {"writeFailsOnAdd", "{}", true, 7, "Could not bookmark verse 7", false},
      {"writeFailsOnRemove", R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":7}]"})", true, 7,
       "Could not remove bookmark (v.7)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s(test::fixturesDir(), c.stored);
    if (c.breakWrites) {
      ASSERT_TRUE(QFile::remove(s.store->filePath()));
      ASSERT_TRUE(QDir().mkdir(s.store->filePath()));
    }
    const QByteArray storedBefore = QByteArray(c.stored);
    EXPECT_EQ(s.c.toggleCurrentVerseBookmark(2, c.verse), QString::fromLatin1(c.text));
    EXPECT_EQ(s.c.isBookmarked(2, c.verse), c.bookmarkedAfter);
    EXPECT_EQ(s.upload.count, 0);
    EXPECT_EQ(s.haptics.pulses(), QList<Haptics::Pulse>{Haptics::Pulse::tap});
    if (!c.breakWrites) {
      EXPECT_EQ(s.prefs.fileText(), storedBefore);
    }
  }
}

TEST(QuranScreenTest, SettingsChanges) {
  Screen s(test::fixturesDir(), R"({"quran_reader_autoscroll_speed":6.0})");
  EXPECT_EQ(s.c.autoscrollSpeed(), 6.0);
  EXPECT_TRUE(s.c.saveAutoscrollSpeed(15));
  EXPECT_EQ(s.c.autoscrollSpeed(), 15.0);
  EXPECT_EQ(PreferenceStore(s.store->filePath()).getDouble("quran_reader_autoscroll_speed"), 15.0);

  ASSERT_TRUE(s.c.applyWaqfSettings(false, {{QString(QChar(0x06D6)), 4287458915LL}}));
  ASSERT_TRUE(s.c.applyReaderSettings("amiri", 30, "ocean", 20, false));
  EXPECT_EQ(s.c.fontId(), QStringLiteral("amiri"));
  EXPECT_FALSE(s.c.waqfColorsEnabled());  // kept by "Apply"
  EXPECT_EQ(s.c.waqfSignColors().value(QString(QChar(0x06D6))).toLongLong(), 4287458915LL);
  EXPECT_EQ(s.c.backgroundColor(), QColor(0xE3F2FD));

  test::TempPrefs failing;
  AssetStore assets(test::fixturesDir());
  QuranScreenController c;
  c.setServices({&failing.openFailing(), &assets, nullptr});
  EXPECT_FALSE(c.applyReaderSettings("amiri", 30, "ocean", 20, false));
  EXPECT_EQ(c.fontId(), QStringLiteral("me_quran"));  // not taken when the save fails
}

}  // namespace
}  // namespace kaltor
