/*
 * Runs the bookmark store on a temporary preferences file and compares both the list it gives back
 * and the text it leaves in that file. The tests seed a list, change it through toggle, remove or
 * addIfAbsent, then read it again with load, or with read, which also tells whether the stored
 * text was usable. A counting upload stands beside the store: a completed write is followed by one
 * upload, while a refused or failed change reports itself in its result and starts none.
 */
#include "quran/quran_bookmark_store.h"

#include "test_app.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

using Key = std::pair<int, int>;

// Keeps the list's order and any duplicates but drops the names, so comparisons with it are about
// position and verse alone.
QList<Key> keysOf(const QList<QuranBookmark>& list) {
  QList<Key> keys;
  for (const auto& b : list) keys.append({b.surahNumber, b.verseNumber});
  return keys;
}

TEST(BookmarkStoreTest, ToggleAppendsAndRemovesKeepingOrder) {
  test::TempPrefs prefs;
  PreferenceStore& store = prefs.open();
  test::CountingUpload upload;
  QuranBookmarkStore bookmarks(store, &upload);
  EXPECT_TRUE(bookmarks.load().isEmpty());

  // The result is an optional: true means now bookmarked, false means removed, and nullopt means
  // the change was not made.
  EXPECT_EQ(bookmarks.toggle(2, 255, QStringLiteral("Al Baqara")), true);
  // Compares the exact text, so the key names, their order and the compact form are part of the
  // stored format.
  EXPECT_EQ(store.getString(QStringLiteral("quran_bookmarks")),
            QStringLiteral(R"([{"surahNumber":2,"verseNumber":255,"surahDisplayName":"Al Baqara"}])"));
  EXPECT_EQ(bookmarks.toggle(2, 255, QStringLiteral("Al Baqara")), false);
  EXPECT_EQ(store.getString(QStringLiteral("quran_bookmarks")), QStringLiteral("[]"));

  ASSERT_TRUE(bookmarks.save({{2, 5, QStringLiteral("Al Baqara")}, {3, 7, std::nullopt}}));
  // 3:5 lands after 3:7, because a new bookmark goes to the end and is not sorted in by verse.
  EXPECT_EQ(bookmarks.toggle(3, 5, QStringLiteral("Aal I Imraan")), true);
  EXPECT_EQ(keysOf(bookmarks.load()), (QList<Key>{{2, 5}, {3, 7}, {3, 5}}));
  EXPECT_EQ(bookmarks.toggle(3, 7, std::nullopt), false);
  EXPECT_EQ(keysOf(bookmarks.load()), (QList<Key>{{2, 5}, {3, 5}}));
  // Four toggles and one save make five writes; the loads in between add none.
  EXPECT_EQ(upload.calls, 5);
}

TEST(BookmarkStoreTest, RemoveAndAddIfAbsent) {
  test::TempPrefs prefs;
  PreferenceStore& store = prefs.open();
  test::CountingUpload upload;
  QuranBookmarkStore bookmarks(store, &upload);
  // 1:1 stands on both sides of 2:1, so a removal that stopped at the first match would leave
  // three entries instead of two.
  ASSERT_TRUE(bookmarks.save(
      {{1, 1, std::nullopt}, {2, 1, QStringLiteral("Al Baqara")}, {1, 1, std::nullopt}, {4, 4, std::nullopt}}));
  EXPECT_TRUE(bookmarks.remove(1, 1));  // every bookmark of the verse
  EXPECT_EQ(keysOf(bookmarks.load()), (QList<Key>{{2, 1}, {4, 4}}));
  const int before = upload.calls;
  EXPECT_TRUE(bookmarks.remove(9, 9));  // nothing to remove: written unchanged
  EXPECT_EQ(upload.calls, before + 1);
  EXPECT_EQ(keysOf(bookmarks.load()), (QList<Key>{{2, 1}, {4, 4}}));

  const QByteArray file = prefs.fileText();
  // The same verse under another name counts as present, and the stored name wins.
  EXPECT_TRUE(bookmarks.addIfAbsent({2, 1, QStringLiteral("Another name")}));
  EXPECT_EQ(prefs.fileText(), file);  // already there: nothing written
  EXPECT_EQ(bookmarks.load().at(0).surahDisplayName, QStringLiteral("Al Baqara"));
  EXPECT_TRUE(bookmarks.addIfAbsent({2, 1 + 1, QStringLiteral("Al Baqara")}));
  EXPECT_EQ(keysOf(bookmarks.load()), (QList<Key>{{2, 1}, {4, 4}, {2, 2}}));
}

TEST(BookmarkStoreTest, UnusableStoredTextLoadsEmptyAndIsNeverOverwrittenByAChange) {
  struct Case {
    const char* name;
    const char* file;
  };
  // Each text spoils one rule: 5.0 is refused although it equals 5, 99999999999 does not fit a
  // 32-bit int, and one bad element makes the whole list unreadable instead of being dropped.
  const Case cases[] = {
      {"not JSON", R"({"quran_bookmarks":"[{"})"},
      {"not an array", R"({"quran_bookmarks":"{\"a\":1}"})"},
      {"element not an object", R"({"quran_bookmarks":"[1]"})"},
      {"verse as float", R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5.0}]"})"},
      {"verse as text", R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":\"5\"}]"})"},
      {"surah missing", R"({"quran_bookmarks":"[{\"verseNumber\":5}]"})"},
      {"name a number", R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5,\"surahDisplayName\":3}]"})"},
      {"one good, one bad",
       R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5},{\"surahNumber\":2,\"verseNumber\":[]}]"})"},
      {"number beyond int", R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":99999999999}]"})"},
      {"stored as a list, not a text", R"({"quran_bookmarks":[1,2]})"},
  };
  for (const auto& c : cases) {
    test::TempPrefs prefs;
    prefs.write(c.file);
    test::CountingUpload upload;
    QuranBookmarkStore bookmarks(prefs.open(), &upload);
    EXPECT_TRUE(bookmarks.load().isEmpty()) << c.name;
    // An empty result from load() could also mean that nothing is stored; readable tells the two
    // apart.
    EXPECT_FALSE(bookmarks.read().readable) << c.name;
    const QByteArray before = prefs.fileText();
    // Must be nullopt and not false, since false would say that a bookmark was removed.
    EXPECT_EQ(bookmarks.toggle(2, 255, QStringLiteral("Al Baqara")), std::nullopt) << c.name;
    EXPECT_FALSE(bookmarks.remove(2, 5)) << c.name;
    EXPECT_FALSE(bookmarks.addIfAbsent({1, 1, std::nullopt})) << c.name;
    // A change that took the unreadable text for an empty list would write its own short list over
    // it.
    EXPECT_EQ(prefs.fileText(), before) << c.name;
    EXPECT_EQ(upload.calls, 0) << c.name;
  }
}

TEST(BookmarkStoreTest, ReadableForms) {
  struct Case {
    const char* name;
    const char* file;
    QList<Key> keys;
    std::optional<QString> firstName;
  };
  // A missing name and a null name both load as nullopt, and neither makes the entry unreadable.
  const Case cases[] = {
      {"absent", "{}", {}, std::nullopt},
      {"empty text", R"({"quran_bookmarks":""})", {}, std::nullopt},
      {"name missing", R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5}]"})", {{2, 5}}, std::nullopt},
      {"name null",
       R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5,\"surahDisplayName\":null}]"})",
       {{2, 5}},
       std::nullopt},
      {"name text",
       R"({"quran_bookmarks":"[{\"surahNumber\":2,\"verseNumber\":5,\"surahDisplayName\":\"X\"}]"})",
       {{2, 5}},
       QStringLiteral("X")},
  };
  for (const auto& c : cases) {
    test::TempPrefs prefs;
    prefs.write(c.file);
    QuranBookmarkStore bookmarks(prefs.open(), nullptr);
    const auto loaded = bookmarks.read();
    EXPECT_TRUE(loaded.readable) << c.name;
    EXPECT_EQ(keysOf(loaded.bookmarks), c.keys) << c.name;
    if (!loaded.bookmarks.isEmpty()) {
      EXPECT_EQ(loaded.bookmarks.first().surahDisplayName, c.firstName) << c.name;
    }
  }
}

TEST(BookmarkStoreTest, FailedWriteReportsFailureAndStartsNoUpload) {
  test::TempPrefs prefs;
  test::CountingUpload upload;
  QuranBookmarkStore bookmarks(prefs.openFailing(), &upload);
  // Adding 1:1 would normally give true, so nullopt here comes from the failed write.
  EXPECT_EQ(bookmarks.toggle(1, 1, std::nullopt), std::nullopt);
  EXPECT_EQ(upload.calls, 0);
}

}  // namespace
}  // namespace kaltor
