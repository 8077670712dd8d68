// The 114 generated surah files against the surah catalogue and the text
// format the reader expects.
#include "asset_test_support.h"

#include "content/surah_catalog.h"
#include "platform/asset_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>

#include <optional>

namespace kaltor {
namespace {

using test::readBytes;
using test::sourceAsset;
using test::sourceAssetsRoot;

// The lines of a surah file read through the asset store: split at LF, the
// empty piece after the final LF dropped.
QStringList linesOf(const SurahInfo& surah) {
  AssetStore store(sourceAssetsRoot());
  const std::optional<QString> text = store.loadText(surah.assetPath);
  if (!text) {
    ADD_FAILURE() << "cannot load " << surah.assetPath.toStdString();
    return {};
  }
  QStringList lines = text->split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) {
    lines.removeLast();
  }
  return lines;
}

// The basmala as the source writes it: verse 1 of surah 1, read from the file.
QString sourceBasmala() {
  const QStringList lines = linesOf(*SurahCatalog::byNumber(1));
  return lines.isEmpty() ? QString() : lines.first();
}

class SurahFileTest : public ::testing::TestWithParam<int> {};

TEST_P(SurahFileTest, MatchesTheCatalogueAndTheFormat) {
  const SurahInfo surah = SurahCatalog::all().at(GetParam() - 1);
  const QByteArray bytes = readBytes(sourceAsset(surah.assetPath));
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "byte-order mark";
  EXPECT_FALSE(bytes.contains('\r')) << "CR in a line end";
  EXPECT_TRUE(bytes.endsWith('\n')) << "the last verse has no LF";

  const QStringList lines = linesOf(surah);
  ASSERT_EQ(lines.size(), surah.verseCount);
  const QString basmala = sourceBasmala();
  ASSERT_FALSE(basmala.isEmpty());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    EXPECT_FALSE(line.isEmpty()) << "verse " << i + 1;
    EXPECT_EQ(line, line.trimmed()) << "white space around verse " << i + 1;
    if (surah.number != 1 || i != 0) {
      EXPECT_FALSE(line.startsWith(basmala)) << "verse " << i + 1 << " starts with the basmala";
      EXPECT_FALSE(line.startsWith(basmalaText())) << "verse " << i + 1 << " starts with the basmala";
    }
  }
  // What the reader makes of the file: one verse per line, none cut away.
  AssetStore store(sourceAssetsRoot());
  EXPECT_EQ(parseVerses(*store.loadText(surah.assetPath)).size(), surah.verseCount);
}

INSTANTIATE_TEST_SUITE_P(
    AllSurahs, SurahFileTest, ::testing::Range(1, SurahCatalog::kSurahCount + 1),
    [](const ::testing::TestParamInfo<int>& info) {
      return QString(SurahCatalog::fileNameOf(info.param)).remove(QStringLiteral(".txt")).toStdString();
    });

TEST(SurahFiles, TheFolderHoldsExactlyTheCatalogueFiles) {
  QStringList expected;
  int verses = 0;
  for (const SurahInfo& surah : SurahCatalog::all()) {
    expected.append(surah.fileName());
    verses += static_cast<int>(linesOf(surah).size());
  }
  const QStringList present =
      QDir(sourceAsset(QStringLiteral("assets/txt"))).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  EXPECT_EQ(present, expected);
  EXPECT_EQ(verses, SurahCatalog::kVerseCount);
}

// Surah 1 keeps the source's basmala as verse 1: it writes the small high
// sukun U+06E1 where the reader's basmala has U+0652, so the reader does not
// cut it off and surah 1 keeps its 7 verses.
TEST(SurahFiles, AlFaatihaOpensWithTheSourceBasmala) {
  const QString first = sourceBasmala();
  EXPECT_EQ(first.size(), basmalaText().size());
  EXPECT_NE(first, basmalaText());
  EXPECT_EQ(QString(first).replace(QChar(0x06E1), QChar(0x0652)), basmalaText());
  EXPECT_FALSE(linesOf(*SurahCatalog::byNumber(9)).first().startsWith(first));
}

// Only the three open-tanween code points are replaced; everything else is
// the source's text (the counts are those of quran-json 3.1.2).
TEST(SurahFiles, KeepsTheSourceCodePointsExceptTheOpenTanween) {
  QHash<char32_t, int> counts;
  for (const SurahInfo& surah : SurahCatalog::all()) {
    for (const QString& line : linesOf(surah)) {
      for (char32_t cp : line.toUcs4()) {
        ++counts[cp];
      }
    }
  }
  const struct {
    char32_t codePoint;
    int count;
    const char* what;
  } rows[] = {
      {0x0657, 0, "inverted damma, replaced by open fathatan"},
      {0x065E, 0, "fatha with two dots, replaced by open dammatan"},
      {0x0656, 0, "subscript alef, replaced by open kasratan"},
      {0x08F0, 2901, "open fathatan"},
      {0x08F1, 1807, "open dammatan"},
      {0x08F2, 1935, "open kasratan"},
      {0x06E1, 37147, "small high sukun, kept"},
      {0x0652, 3988, "sukun, kept"},
      {0x2009, 1, "thin space of 2:72, kept"},
      {0xFEFF, 0, "no byte-order mark inside the text"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(counts.value(row.codePoint), row.count) << row.what;
  }
  EXPECT_TRUE(linesOf(*SurahCatalog::byNumber(2)).at(71).contains(QChar(0x2009)));
}

}  // namespace
}  // namespace kaltor
