/*
 * Drives the controller of the Quran screen directly, without QML, and reads its page, index,
 * bookmarks and settings back as plain values and rows. Screen joins the controller to temporary
 * preferences, a folder of assets, an upload counter and recorded haptics; a test then opens a
 * surah or changes something and checks what the models show. The stored juz mode decides whether
 * openSurah shows one surah or the sections of a juz, while openRequest goes to the surah either
 * way. Tests that need the real verses skip when these are not generated; the others run on the
 * fixtures folder.
 */
#include "quran/quran_screen_controller.h"

#include "model_checks.h"
#include "platform/asset_store.h"
#include "platform/haptics.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace kaltor {
namespace {

// The rows of a list model as maps of their role names.
QVariantList rowsOf(const QAbstractItemModel& model) {
  QVariantList rows;
  // The role names become the keys, so a test reads a row by the same names a QML delegate uses.
  // The result is a snapshot: it has to be taken again after a change.
  const auto roles = model.roleNames();
  for (int row = 0; row < model.rowCount(); ++row) {
    QVariantMap map;
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it) {
      map.insert(QString::fromLatin1(it.value()), model.index(row, 0).data(it.key()));
    }
    rows.append(map);
  }
  return rows;
}

// An invalid card becomes an empty map, so isEmpty() is how the tests ask for "no next card".
QVariantMap cardOf(const QuranNextCard& card) {
  if (!card.valid) return {};
  return {{QStringLiteral("label"), card.label},
          {QStringLiteral("surahNumber"), card.surahNumber},
          {QStringLiteral("displayName"), card.displayName},
          {QStringLiteral("arabicName"), card.arabicName},
          {QStringLiteral("initialVerse"), card.initialVerse}};
}

// The order of the members matters. The controller comes after the objects it is given, so it is
// destroyed before them, and the model checks come after the controller because they take pointers
// to its models. The constructor's body runs last, so the checks are already attached when
// setServices brings in the stored data.
struct Screen {
  test::TempPrefs prefs;
  AssetStore assets;
  test::CountingUpload upload;
  RecordingHaptics haptics;
  QuranScreenController c;
  PreferenceStore* store = nullptr;
  // Every list of the screen held to Qt's rules through what the tests do.
  test::ModelChecks indexChecks{c.index()};
  // The index is a filter over a source model, and each of the two has to keep the model rules by
  // itself.
  test::ModelChecks surahRowChecks{c.index()->sourceModel()};
  test::ModelChecks bookmarkChecks{c.bookmarks()};
  test::ModelChecks sectionChecks{c.page()->sectionModel()};
  explicit Screen(const QString& root = test::sourceDir(), const QByteArray& stored = "{}") : assets(root) {
    // The text is the whole preferences file and must be in place before open(), so that the
    // controller starts from it.
    prefs.write(stored);
    store = &prefs.open();
    c.setServices({store, &assets, &upload, &haptics});
  }
  QuranPage& page() { return *c.page(); }
  QuranReaderSettingsState& settings() { return *c.settings(); }
  QuranBookmarkModel& bookmarks() { return *c.bookmarks(); }
  QVariantList sections() { return rowsOf(*page().sectionModel()); }
  // Reads the whole model again on each call, so the value is current; the index must be within
  // the list.
  QVariantMap section(int i) { return sections().at(i).toMap(); }
  QVariantMap nextCard() { return cardOf(page().nextCard()); }
  QVariantList indexItems() { return rowsOf(*c.index()); }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and the test would run on.
#define REQUIRE_ASSETS() \
  if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet"

TEST(QuranScreenTest, RequestOpensTheSurahPageWhateverTheJuzMode) {
  REQUIRE_ASSETS();
  struct Case {
    const char* request;
    int surah;
    int target;  // 0: none
  };
  // The file name matches with or without ".txt" and with spaces around it, but not in another
  // letter case. A verse that is not a number is dropped and the surah still opens, while an
  // unknown name opens nothing, even with a valid verse after it.
  const Case cases[] = {
      {"036_yaseen.txt;12", 36, 12}, {"036_yaseen", 36, 0},       {" 002_al_baqara.txt ; 255 ", 2, 255},
      {"036_yaseen.txt;abc", 36, 0}, {"999_nothing.txt;3", 0, 0}, {"036_Yaseen.txt", 0, 0},
  };
  for (const auto& c : cases) {
    Screen s(test::sourceDir(), R"({"quran_reader_juz_mode":true})");
    ASSERT_TRUE(s.settings().juzMode());
    EXPECT_EQ(s.c.openRequest(QString::fromLatin1(c.request)), c.surah != 0) << c.request;
    EXPECT_EQ(s.page().selectedSurah(), c.surah) << c.request;
    // Juz number 0 marks a plain surah page, here in spite of the stored juz mode.
    EXPECT_EQ(s.page().juzNumber(), 0) << c.request;
    EXPECT_EQ(s.page().hasTarget(), c.target != 0) << c.request;
    EXPECT_EQ(s.page().targetVerse(), c.target) << c.request;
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
  // Juz 2 runs from 2:142 to 2:252, so it has 111 verses and verse 200 becomes 200 - 141 = 59 in
  // its section. Juz 1 holds the 7 verses of surah 1 and 141 of surah 2, 148 in all. Juz 30 has
  // one section for each surah from 78 to 114, which makes 37. Without a verse there is no target,
  // even when the surah is not the first section of its juz, as with surah 9.
  const Case cases[] = {
      {2, 0, 1, 2, -1, 0, 148},     {2, 200, 2, 1, 0, 59, 111}, {9, 0, 10, 2, -1, 0, 127},
      {114, 0, 30, 37, -1, 0, 564}, {2, 142, 2, 1, 0, 1, 111},  {1, 5, 1, 2, 0, 5, 148},
  };
  for (const auto& c : cases) {
    Screen s(test::sourceDir(), R"({"quran_reader_juz_mode":true})");
    s.c.openSurah(c.surah, c.verse);
    EXPECT_EQ(s.page().juzNumber(), c.juz) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.sections().size(), c.sections) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.page().targetSection(), c.targetSection) << c.surah << ":" << c.verse;
    // On a juz page the target is counted from the start of its section, not by its number in the
    // surah.
    EXPECT_EQ(s.page().targetVerse(), c.targetVerse) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.page().verseCount(), c.verseCount) << c.surah << ":" << c.verse;
    EXPECT_EQ(s.page().title(), QStringLiteral("Juz %1").arg(c.juz));
  }
}

TEST(QuranScreenTest, JuzSectionsHeadersAndNextCards) {
  REQUIRE_ASSETS();
  Screen s(test::sourceDir(), R"({"quran_reader_juz_mode":true})");
  // No verse is given, so this opens the juz in which surah 2 begins: section 0 is surah 1 and
  // section 1 is surah 2.
  s.c.openSurah(2);
  ASSERT_EQ(s.sections().size(), 2);
  EXPECT_EQ(s.section(1)["countText"].toString(), QStringLiteral("286 verses"));  // the catalogue's count
  // The section holds verses 1 to 141, the part of the surah that lies in juz 1, although its
  // count text speaks of the whole surah.
  EXPECT_EQ(s.section(1)["verses"].toStringList().size(), 141);
  EXPECT_TRUE(s.section(1)["showBasmala"].toBool());
  QVariantMap next = s.nextCard();
  EXPECT_EQ(next["label"].toString(), QStringLiteral("Next Juz"));
  // The next juz is named by the surah and verse it starts with, and 2:142 is still in surah 2.
  EXPECT_EQ(next["surahNumber"].toInt(), 2);
  EXPECT_EQ(next["initialVerse"].toInt(), 142);
  s.c.openSurah(2, 142);
  EXPECT_EQ(s.page().juzNumber(), 2);
  // The offset is added to the place in the section: the first verse shown is 141 + 1 = 142.
  EXPECT_EQ(s.section(0)["verseNumberOffset"].toInt(), 141);
  EXPECT_FALSE(s.section(0)["showBasmala"].toBool());  // starts mid-surah
  EXPECT_TRUE(s.section(0)["isTarget"].toBool());
  EXPECT_EQ(s.nextCard()["initialVerse"].toInt(), 253);
  s.c.openSurah(9);
  // Starting at verse 1 is not enough for the basmala: surah 9 is the one surah without it.
  EXPECT_FALSE(s.section(1)["showBasmala"].toBool());  // surah 9 from verse 1
  s.c.openSurah(114);
  EXPECT_TRUE(s.nextCard().isEmpty());  // juz 30
}

TEST(QuranScreenTest, SurahPage) {
  REQUIRE_ASSETS();
  // Nothing is stored, so juz mode is off and openSurah shows the surah alone.
  Screen s;
  s.c.openSurah(2, 200);
  EXPECT_EQ(s.page().juzNumber(), 0);
  EXPECT_EQ(s.page().title(), QStringLiteral("Al Baqara (Surah 2)"));
  EXPECT_EQ(s.page().verseCount(), 286);
  // The section starts at verse 1 here, so the target keeps its number in the surah.
  EXPECT_EQ(s.page().targetVerse(), 200);
  EXPECT_EQ(s.nextCard()["label"].toString(), QStringLiteral("Next surah"));
  EXPECT_EQ(s.nextCard()["surahNumber"].toInt(), 3);
  s.page().initialVerseShown();
  EXPECT_FALSE(s.page().initialVerse());
  s.c.openSurah(9);
  EXPECT_FALSE(s.section(0)["showBasmala"].toBool());
  EXPECT_EQ(s.section(0)["title"].toString(), QStringLiteral("سورة التوبة"));
  s.c.openSurah(114);
  // Surah 114 is the last one, so no card follows it.
  EXPECT_TRUE(s.nextCard().isEmpty());
  s.c.closeSurah();
  EXPECT_EQ(s.page().selectedSurah(), 0);
}

TEST(QuranScreenTest, MissingFilesShowTheErrors) {
  Screen s(test::fixturesDir());  // holds only a placeholder surah 2
  s.c.openSurah(1);
  EXPECT_EQ(s.page().errorText(), QStringLiteral("Unable to load surah."));
  EXPECT_TRUE(s.nextCard().isEmpty());
  // A page that loads must also clear the error left by the one before it.
  s.c.openSurah(2);
  EXPECT_EQ(s.page().errorText(), QString());
  EXPECT_EQ(s.page().verseCount(), 2);
  // The last argument turns juz mode on, so the same openSurah(2) now asks for a juz.
  ASSERT_TRUE(s.settings().applyReaderSettings("me_quran", 26, "classic", 6, true));
  // Juz 1 also needs surah 1, whose file is not in this folder, so the page fails although surah 2
  // alone could be loaded.
  s.c.openSurah(2);
  EXPECT_EQ(s.page().errorText(), QStringLiteral("Unable to load Juz."));
}

TEST(QuranScreenTest, IndexFilterAndJuzHeaders) {
  // The index comes from the catalogue and needs no verse files, so this test runs without the
  // generated assets.
  Screen s(test::fixturesDir());
  QVariantList items = s.indexItems();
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
  // A juz gets a header when a surah begins in it. None begins in juz 2 or juz 5, which lie inside
  // surahs 2 and 4, so 30 - 2 = 28 remain.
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
  // Text is trimmed and compared without regard to case. Digits match anywhere in the surah's
  // number, so "2" finds 12 and 102 as well as 20 to 29, and "115" finds nothing because the
  // numbers end at 114.
  const Case cases[] = {
      {"baq", {2}},
      {"  BAQ ", {2}},
      {"2", {2, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 42, 52, 62, 72, 82, 92, 102, 112}},
      {"115", {}},
      {"al f", {1, 25, 48, 89, 105, 113}},
  };
  for (const auto& c : cases) {
    s.c.index()->setSearchText(QString::fromLatin1(c.query));
    QList<int> numbers;
    for (const QVariant& v : s.indexItems()) {
      // Juz headers are hidden during a search, so each row left is a surah.
      EXPECT_FALSE(v.toMap()["header"].toBool()) << c.query;
      numbers.append(v.toMap()["number"].toInt());
    }
    EXPECT_EQ(numbers, c.numbers) << c.query;
    EXPECT_EQ(s.c.index()->noMatch(), c.numbers.isEmpty()) << c.query;
  }
  s.c.index()->setSearchText(QString());
  // With the search cleared, the 114 surahs and 28 headers are back.
  EXPECT_EQ(s.indexItems().size(), 142);
}

TEST(QuranScreenTest, BookmarksThroughTheScreen) {
  Screen s(test::fixturesDir(),
           R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5},{\"surahNumber\":200,\"verseNumber\":1}]"})");
  ASSERT_EQ(s.bookmarks().count(), 2);
  QVariantMap first = rowsOf(s.bookmarks()).at(0).toMap();
  EXPECT_EQ(first["title"].toString(), QStringLiteral("Al Baqara"));  // catalogue name
  EXPECT_EQ(first["arabicName"].toString(), QStringLiteral("البقرة"));
  // A surah number outside the catalogue keeps its row and gets a title made from the number, so
  // the user can still see and remove it.
  QVariantMap unknown = rowsOf(s.bookmarks()).at(1).toMap();
  EXPECT_EQ(unknown["title"].toString(), QStringLiteral("Surah 200"));
  EXPECT_FALSE(unknown["inCatalog"].toBool());

  s.bookmarks().toggle(3, 5);  // a section of surah 3 on a juz page
  ASSERT_EQ(s.bookmarks().count(), 3);
  EXPECT_EQ(rowsOf(s.bookmarks()).at(2).toMap()["title"].toString(), QStringLiteral("Aal I Imraan"));
  EXPECT_EQ(s.bookmarks().versesOf(2), QList<int>{5});
  EXPECT_EQ(s.bookmarks().versesOf(3), QList<int>{5});
  EXPECT_TRUE(s.bookmarks().isBookmarked(3, 5));
  s.bookmarks().toggle(3, 5);
  s.bookmarks().remove(2, 5);
  s.bookmarks().remove(200, 1);
  EXPECT_EQ(s.bookmarks().count(), 0);
  // Two toggles and two removals each wrote once; loading the stored list started no upload.
  EXPECT_EQ(s.upload.calls, 4);
}

TEST(QuranScreenTest, CurrentVerseBookmarkButtonText) {
  Screen s(test::fixturesDir());
  struct Step {
    int surah, verse;
    const char* text;
    bool after;
  };
  // The steps run on one screen and build on each other: the second tap undoes the first, and
  // verse 7 of surah 3 is a different bookmark from verse 7 of surah 2.
  const Step steps[] = {
      {2, 7, "Bookmarked verse 7", true}, {2, 7, "Removed bookmark (v.7)", false}, {3, 7, "Bookmarked verse 7", true}};
  for (const auto& step : steps) {
    // Forgets the pulses of earlier steps, so the list below belongs to this tap alone.
    s.haptics.clear();
    EXPECT_EQ(s.bookmarks().toggleCurrentVerse(step.surah, step.verse), QString::fromLatin1(step.text));
    EXPECT_EQ(s.bookmarks().isBookmarked(step.surah, step.verse), step.after);
    // Each tap of the button gives one light pulse.
    EXPECT_EQ(s.haptics.pulses(), QList<Haptics::Pulse>{Haptics::Pulse::tap}) << step.text;
  }
  EXPECT_FALSE(s.bookmarks().isBookmarked(2, 7));
  // A verse marker in the text toggles without a pulse.
  s.haptics.clear();
  s.bookmarks().toggle(2, 9);
  EXPECT_TRUE(s.bookmarks().isBookmarked(2, 9));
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
  // The text depends on what the tap tried to do: an unmarked verse reports a failed add, a marked
  // one a failed removal. After a failed removal the verse stays marked, because the model keeps
  // what the store still holds.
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
      // Runs after the screen has loaded its list, so reading worked and the later save fails: a
      // file cannot be written where a folder of the same name stands.
      ASSERT_TRUE(QFile::remove(s.store->filePath()));
      ASSERT_TRUE(QDir().mkdir(s.store->filePath()));
    }
    const QByteArray storedBefore = QByteArray(c.stored);
    EXPECT_EQ(s.bookmarks().toggleCurrentVerse(2, c.verse), QString::fromLatin1(c.text));
    EXPECT_EQ(s.bookmarks().isBookmarked(2, c.verse), c.bookmarkedAfter);
    EXPECT_EQ(s.upload.calls, 0);
    // The pulse answers the tap, not its outcome, so it comes even when nothing was saved.
    EXPECT_EQ(s.haptics.pulses(), QList<Haptics::Pulse>{Haptics::Pulse::tap});
    // With broken writes the path is now a folder, and there is no text to compare.
    if (!c.breakWrites) {
      EXPECT_EQ(s.prefs.fileText(), storedBefore);
    }
  }
}

TEST(QuranScreenTest, SettingsChanges) {
  Screen s(test::fixturesDir(), R"({"quran_reader_autoscroll_speed":6.0})");
  EXPECT_EQ(s.settings().autoscrollSpeed(), 6.0);
  EXPECT_TRUE(s.settings().saveAutoscrollSpeed(15));
  EXPECT_EQ(s.settings().autoscrollSpeed(), 15.0);
  // A second store opened on the same file shows that the speed reached the disk and not just the
  // memory of the first.
  EXPECT_EQ(PreferenceStore(s.store->filePath()).getDouble("quran_reader_autoscroll_speed"), 15.0);

  // The colour value is larger than 2147483647, the top of a 32-bit int, so it is passed and read
  // back as a 64-bit number.
  ASSERT_TRUE(s.settings().applyWaqfSettings(false, {{QString(QChar(0x06D6)), 4287458915LL}}));
  ASSERT_TRUE(s.settings().applyReaderSettings("amiri", 30, "ocean", 20, false));
  EXPECT_EQ(s.settings().fontId(), QStringLiteral("amiri"));
  EXPECT_FALSE(s.settings().waqfColorsEnabled());  // kept by "Apply"
  EXPECT_EQ(s.settings().waqfSignColors().value(QString(QChar(0x06D6))).toLongLong(), 4287458915LL);
  EXPECT_EQ(s.settings().backgroundColor(), QColor(0xE3F2FD));

  // A second controller is needed, as the one in Screen has a store that can save.
  test::TempPrefs failing;
  AssetStore assets(test::fixturesDir());
  QuranScreenController c;
  c.setServices({&failing.openFailing(), &assets, nullptr});
  EXPECT_FALSE(c.settings()->applyReaderSettings("amiri", 30, "ocean", 20, false));
  EXPECT_EQ(c.settings()->fontId(), QStringLiteral("me_quran"));  // not taken when the save fails
}

// A keystroke of the search only hides and shows rows of the index made
// once: no reset, and the rows that stay keep their place in the source.
TEST(QuranScreenTest, SearchFiltersTheIndexWithoutResettingIt) {
  Screen s(test::fixturesDir());
  SurahIndexFilter& index = *s.c.index();
  // The spies start after the screen is built, so resets during the first fill do not count.
  QSignalSpy resets(&index, &QAbstractItemModel::modelReset);
  QSignalSpy sourceResets(index.sourceModel(), &QAbstractItemModel::modelReset);
  QSignalSpy counts(&index, &SurahIndexFilter::countChanged);
  struct Step {
    const char* text;
    int rows;
    bool searching;
  };
  // Narrowing to nothing and then widening again from "211" to "21" has to bring the row back
  // without a reset. Spaces alone are no search and show the full 142 rows.
  const Step steps[] = {{"2", 21, true},   {"21", 1, true},   {"211", 0, true}, {"21", 1, true},
                        {" BAQ", 1, true}, {" ", 142, false}, {"", 142, false}};
  for (const Step& step : steps) {
    index.setSearchText(QString::fromLatin1(step.text));
    EXPECT_EQ(index.rowCount(), step.rows) << step.text;
    EXPECT_EQ(index.count(), step.rows) << step.text;
    EXPECT_EQ(index.searching(), step.searching) << step.text;
    EXPECT_EQ(index.noMatch(), step.searching && step.rows == 0) << step.text;
  }
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(sourceResets.count(), 0);
  // The row count changes five times along the steps: 142 to 21, 1, 0, 1 and back to 142. The
  // check is a minimum, because a single step may announce more than one change.
  EXPECT_GE(counts.count(), 5);
  // The same text again changes nothing.
  counts.clear();
  index.setSearchText(QString());
  EXPECT_EQ(counts.count(), 0);
}

// A toggle adds or removes one row; the marks of a surah's paragraph and of
// the floating button follow the model without being asked.
TEST(QuranScreenTest, BookmarkRowsAndMarksFollowTheStore) {
  Screen s(test::fixturesDir(), R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5}]"})");
  QuranBookmarkModel& model = s.bookmarks();
  // One type serves both uses: with a surah alone it lists the marked verses, and with a verse set
  // as well it tells whether that one is marked.
  QuranBookmarkMarks paragraph;
  paragraph.setModel(&model);
  paragraph.setSurahNumber(2);
  QuranBookmarkMarks button;
  button.setModel(&model);
  button.setSurahNumber(2);
  button.setVerse(7);
  EXPECT_EQ(paragraph.verses(), QList<int>{5});
  EXPECT_FALSE(button.marked());
  // Connected after the marks are set up, so the counts below come from the changes that follow.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy versesChanged(&paragraph, &QuranBookmarkMarks::versesChanged);
  QSignalSpy markedChanged(&button, &QuranBookmarkMarks::markedChanged);

  model.toggle(2, 7);
  ASSERT_EQ(inserts.count(), 1);
  // Argument 1 of rowsInserted is the first new row, after the parent index; rowsRemoved has the
  // same layout.
  EXPECT_EQ(inserts.at(0).at(1).toInt(), 1);  // appended after the first
  EXPECT_EQ(paragraph.verses(), (QList<int>{5, 7}));
  EXPECT_TRUE(button.marked());
  model.toggle(3, 1);  // another surah: the paragraph of surah 2 stays
  // The one signal came from toggling 2:7; a mark in surah 3 must not make this paragraph draw
  // again.
  EXPECT_EQ(versesChanged.count(), 1);
  model.remove(2, 5);
  ASSERT_EQ(removes.count(), 1);
  EXPECT_EQ(removes.at(0).at(1).toInt(), 0);
  EXPECT_EQ(paragraph.verses(), QList<int>{7});
  // The button moves to 2:5, which was removed just before, so its mark has to go out although the
  // model itself did not change.
  button.setVerse(5);
  EXPECT_FALSE(button.marked());
  // The mark went on with the toggle of 2:7 and off with the move to verse 5.
  EXPECT_EQ(markedChanged.count(), 2);
  EXPECT_EQ(resets.count(), 0);
  // Loading the same list again touches no row.
  model.reload();
  // The three are the two inserted rows, 2:7 and 3:1, and the one removed, 2:5, so the reload
  // added nothing.
  EXPECT_EQ(inserts.count() + removes.count() + resets.count(), 3);
  EXPECT_EQ(rowsOf(model).at(0).toMap()["verseNumber"].toInt(), 7);
}

}  // namespace
}  // namespace kaltor
