/*
 * Checks the surah table and everything derived from it: names and lookups by file name, the
 * division into 30 juz, the parsing of requests and of surah text, and loading through an asset
 * store. Expected values are mostly written out by hand, while the coverage test compares
 * juzRanges, juzOf and the table with each other. Loading runs first on small fixture files, where
 * missing files matter, and then on the real texts if they are present.
 */
#include "content/surah_catalog.h"

#include "platform/asset_store.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>

namespace kaltor {
namespace {

TEST(SurahCatalogTest, TableHas114SurahsAnd6236Verses) {
  const auto all = SurahCatalog::all();
  ASSERT_EQ(all.size(), 114);
  int verses = 0;
  // Entry i must hold surah i + 1, and its path must start with that number padded to three
  // digits, such as "assets/txt/001_" for the first.
  for (int i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].number, i + 1);
    EXPECT_TRUE(all[i].assetPath.startsWith(QStringLiteral("assets/txt/%1_").arg(i + 1, 3, 10, QLatin1Char('0'))))
        << all[i].assetPath.toStdString();
    EXPECT_FALSE(all[i].arabicName.isEmpty());
    verses += all[i].verseCount;
  }
  EXPECT_EQ(verses, SurahCatalog::kVerseCount);
}

struct DisplayNameCase {
  int number;
  const char* fileName;
  const char* displayName;
};

// The name is cut at underscores after ".txt" is dropped, the leading part goes if others follow,
// and each part gets one capital with the rest in lower case. "007_AL_a__raaf.txt" has an empty
// part between two underscores, hence the two spaces in "Al A  Raaf". If nothing is left, the
// number is used instead.
TEST(SurahCatalogTest, DisplayNamesComeFromTheFileName) {
  const DisplayNameCase cases[] = {
      {1, "001_al_faatiha.txt", "Al Faatiha"},
      {3, "003_aal_i_imraan.txt", "Aal I Imraan"},
      {36, "036_yaseen.txt", "Yaseen"},
      {13, "013_ar_ra_d.txt", "Ar Ra D"},
      {7, "007_AL_a__raaf.txt", "Al A  Raaf"},      // empty part stays empty
      {5, "single.txt", "Single"},                  // one part: nothing dropped
      {200, ".txt", "Surah 200"},                   // nothing left
      {200, "200_extra_surah.txt", "Extra Surah"},  // no table row
  };
  for (const auto& c : cases) {
    const SurahInfo info = SurahInfo::fromFileName(c.number, QString::fromLatin1(c.fileName));
    EXPECT_EQ(info.displayName, QString::fromLatin1(c.displayName)) << c.fileName;
    EXPECT_EQ(info.assetPath, QStringLiteral("assets/txt/") + QString::fromLatin1(c.fileName));
  }
  // A number outside the table still yields an info with a name and path, but with no Arabic name
  // and a verse count of 0.
  const SurahInfo outside = SurahInfo::fromFileName(200, QStringLiteral("200_x.txt"));
  EXPECT_EQ(outside.arabicName, QString());
  EXPECT_EQ(outside.verseCount, 0);
}

TEST(SurahCatalogTest, ByFileNameIsExactAndAddsTxt) {
  struct Case {
    const char* name;
    int number;  // 0: none
  };
  // The suffix is added only when absent; case and spaces are not adjusted, so callers must trim
  // first. A doubled ".txt" isn't reduced and finds nothing.
  const Case cases[] = {
      {"002_al_baqara.txt", 2},
      {"002_al_baqara", 2},
      {"114_an_naas", 114},
      {"002_Al_baqara.txt", 0},
      {" 002_al_baqara.txt", 0},
      {"002_al_baqara.txt ", 0},
      {"", 0},
      {"002_al_baqara.txt.txt", 0},
  };
  for (const auto& c : cases) {
    const auto info = SurahCatalog::byFileName(QString::fromLatin1(c.name));
    EXPECT_EQ(info ? info->number : 0, c.number) << c.name;
  }
  const auto baqara = SurahCatalog::byFileName(QStringLiteral("002_al_baqara"));
  // Must be an ASSERT, since the lines below dereference the optional.
  ASSERT_TRUE(baqara);
  EXPECT_EQ(baqara->displayName, QStringLiteral("Al Baqara"));
  EXPECT_EQ(baqara->arabicName, QStringLiteral("البقرة"));
  EXPECT_EQ(baqara->verseCount, 286);
  EXPECT_EQ(baqara->assetPath, QStringLiteral("assets/txt/002_al_baqara.txt"));
  EXPECT_EQ(*baqara, *SurahCatalog::byFileName(QStringLiteral("002_al_baqara.txt")));
}

TEST(SurahCatalogTest, JuzOf) {
  struct Case {
    int surah, verse, juz;
  };
  // Out-of-range input gives a juz rather than an error: surahs below 1 give 1, those above 114
  // give 30, and verse 999 of surah 2 gives 3, the juz of that surah's last verses. Pairs such as
  // 2:252 and 2:253 sit on either side of a boundary.
  const Case cases[] = {
      {2, 141, 1},  {2, 142, 2},  {114, 6, 30}, {9, 1, 10},  {1, 1, 1},    {0, 5, 1},    {-3, 1, 1},
      {115, 1, 30}, {500, 9, 30}, {2, 252, 2},  {2, 253, 3}, {18, 74, 15}, {18, 75, 16}, {78, 1, 30},
      {77, 50, 29}, {2, 999, 3},  {3, 92, 3},   {3, 93, 4},  {1, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SurahCatalog::juzOf(c.surah, c.verse), c.juz) << c.surah << ":" << c.verse;
  }
  // A whole surah counts under the juz of its first verse: surah 2 gives 1, although its verses
  // from 142 on belong to later juz.
  EXPECT_EQ(SurahCatalog::juzOfSurah(15), 14);
  EXPECT_EQ(SurahCatalog::juzOfSurah(2), 1);
  EXPECT_EQ(SurahCatalog::juzOfSurah(114), 30);
}

TEST(SurahCatalogTest, JuzRanges) {
  struct Case {
    int juz;
    QList<JuzRange> ranges;
  };
  // Each range is surah, first verse and last verse, both ends included. A juz may start and end
  // inside a surah, as juz 2 does with 2:142 to 2:252. Numbers outside 1 to 30 give an empty list.
  const Case cases[] = {
      {1, {{1, 1, 7}, {2, 1, 141}}},
      {2, {{2, 142, 252}}},
      {11, {{9, 93, 129}, {10, 1, 109}, {11, 1, 5}}},
      {13, {{12, 53, 111}, {13, 1, 43}, {14, 1, 52}}},
      {14, {{15, 1, 99}, {16, 1, 128}}},
      {26, {{46, 1, 35}, {47, 1, 38}, {48, 1, 29}, {49, 1, 18}, {50, 1, 45}, {51, 1, 30}}},
      {0, {}},
      {31, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SurahCatalog::juzRanges(c.juz), c.ranges) << "juz " << c.juz;
  const auto last = SurahCatalog::juzRanges(30);
  // Surahs 78 to 114 are all whole in juz 30, one range each: 114 - 78 + 1 = 37.
  ASSERT_EQ(last.size(), 37);
  EXPECT_EQ(last.first(), (JuzRange{78, 1, 40}));
  EXPECT_EQ(last.last(), (JuzRange{114, 1, 6}));
}

TEST(SurahCatalogTest, ThirtyJuzCoverEveryVerseExactlyOnce) {
  std::set<std::pair<int, int>> seen;
  int total = 0;
  for (int juz = 1; juz <= 30; ++juz) {
    for (const JuzRange& r : SurahCatalog::juzRanges(juz)) {
      ASSERT_LE(r.firstVerse, r.lastVerse);
      for (int v = r.firstVerse; v <= r.lastVerse; ++v) {
        // insert() reports false for a pair already present, so an overlap between two ranges
        // fails here with the verse named.
        EXPECT_TRUE(seen.insert({r.surah, v}).second) << r.surah << ":" << v;
        // Ties the two directions together: juzOf must lead back to the juz whose range produced
        // the verse.
        EXPECT_EQ(SurahCatalog::juzOf(r.surah, v), juz) << r.surah << ":" << v;
        ++total;
      }
    }
  }
  EXPECT_EQ(total, 6236);
  for (const SurahInfo& s : SurahCatalog::all()) {
    // Looks for gaps. Together with the total and the absence of duplicates, this also rules out
    // ranges that run past the end of a surah.
    for (int v = 1; v <= s.verseCount; ++v) EXPECT_TRUE(seen.count({s.number, v})) << s.number << ":" << v;
  }
}

TEST(SurahCatalogTest, ParseSurahRequest) {
  struct Case {
    QString request;
    QString name;
    std::optional<int> verse;
  };
  // The name is what stands before the first semicolon, trimmed. The verse must be a whole number
  // after trimming; "12a" or "5;7" gives no verse but keeps the name. An empty name is passed
  // through, as ";9" shows, so callers must handle it.
  const Case cases[] = {
      {QStringLiteral("036_yaseen.txt"), QStringLiteral("036_yaseen.txt"), std::nullopt},
      {QStringLiteral("  036_yaseen  "), QStringLiteral("036_yaseen"), std::nullopt},
      {QStringLiteral("002_al_baqara.txt;255"), QStringLiteral("002_al_baqara.txt"), 255},
      {QStringLiteral("  002_al_baqara.txt ;  255 "), QStringLiteral("002_al_baqara.txt"), 255},
      {QStringLiteral("002_al_baqara.txt;"), QStringLiteral("002_al_baqara.txt"), std::nullopt},
      {QStringLiteral("002_al_baqara.txt;abc"), QStringLiteral("002_al_baqara.txt"), std::nullopt},
      {QStringLiteral("002_al_baqara.txt;12a"), QStringLiteral("002_al_baqara.txt"), std::nullopt},
      {QStringLiteral("002_al_baqara.txt;5;7"), QStringLiteral("002_al_baqara.txt"), std::nullopt},
      {QStringLiteral(";9"), QString(), 9},
      {QString(), QString(), std::nullopt},
  };
  for (const auto& c : cases) {
    const SurahRequest r = parseSurahRequest(c.request);
    EXPECT_EQ(r.fileName, c.name) << c.request.toStdString();
    EXPECT_EQ(r.verse, c.verse) << c.request.toStdString();
  }
}

// Sizes and indexes count UTF-16 units. The order of the two marks at 10 and 11 matters because a
// text with them swapped is not recognised as the basmala, as the reordered fixture below shows.
TEST(SurahCatalogTest, BasmalaIsThe38UnitsWithShaddaFirst) {
  const QString& b = basmalaText();
  EXPECT_EQ(b.size(), 38);
  EXPECT_EQ(b.at(10).unicode(), 0x0651);
  EXPECT_EQ(b.at(11).unicode(), 0x064E);
}

TEST(SurahCatalogTest, ParseVersesOfFixtureFiles) {
  struct Case {
    const char* file;
    QStringList verses;
  };
  const QString reordered = [] {
    // Works on a copy, so the shared basmala text stays as it is for the other rows.
    QString t = basmalaText();
    t.replace(QString(QChar(0x0651)) + QChar(0x064E), QString(QChar(0x064E)) + QChar(0x0651));
    return t;
  }();
  // A basmala is removed only at the start; after "alpha" it counts as a verse. Empty input gives
  // an empty list, not a failure.
  const Case cases[] = {
      {"plain.txt", {"alpha", "beta", "gamma"}},
      {"basmala_alone.txt", {"alpha", "beta"}},
      {"basmala_alone_spaces.txt", {"alpha"}},
      {"basmala_prefix.txt", {"alpha", "beta"}},
      {"basmala_not_first.txt", {"alpha", basmalaText()}},
      {"crlf.txt", {"alpha", "beta", "gamma"}},
      {"blank_lines.txt", {"alpha", "beta"}},
      {"reordered_basmala.txt", {reordered, "alpha"}},
      {"empty.txt", {}},
  };
  for (const auto& c : cases) {
    QFile f(test::fixturesDir() + QLatin1Char('/') + QLatin1String(c.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
    EXPECT_EQ(parseVerses(QString::fromUtf8(f.readAll())), c.verses) << c.file;
  }
}

TEST(SurahCatalogTest, SurahTextAndJuzSectionsFailForMissingFiles) {
  // The fixture directory stands in for the asset root, so the same relative paths work. It has
  // surah 2 but not surah 1.
  AssetStore assets(test::fixturesDir());
  EXPECT_FALSE(SurahCatalog::loadSurahText(assets, QStringLiteral("assets/txt/001_al_faatiha.txt")));
  const auto text = SurahCatalog::loadSurahText(assets, QStringLiteral("assets/txt/002_al_baqara.txt"));
  ASSERT_TRUE(text);
  EXPECT_EQ(parseVerses(*text), (QStringList{"alpha", "beta"}));
  // Juz 1 needs surahs 1 and 2; having only the second gives no result at all rather than a
  // partial list.
  EXPECT_FALSE(SurahCatalog::loadJuzSections(assets, 1));  // surah 1 is missing
  EXPECT_FALSE(SurahCatalog::loadJuzSections(assets, 0));
}

TEST(SurahCatalogTest, RealSurahFilesMatchTheCatalogue) {
  // Skipping keeps the suite usable before the texts are generated.
  if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
  AssetStore assets(test::sourceDir());
  for (const SurahInfo& s : SurahCatalog::all()) {
    const auto text = SurahCatalog::loadSurahText(assets, s.assetPath);
    ASSERT_TRUE(text) << s.assetPath.toStdString();
    // The juz ranges rest on the table's verse counts, so a text that splits into a different
    // number of verses would no longer line up with them.
    EXPECT_EQ(parseVerses(*text).size(), s.verseCount) << s.number;
  }
  const auto juz30 = SurahCatalog::loadJuzSections(assets, 30);
  ASSERT_TRUE(juz30);
  EXPECT_EQ(juz30->size(), 37);
  EXPECT_EQ(juz30->first().surah.number, 78);
}

}  // namespace
}  // namespace kaltor
