// The shipped athkaar files, read with the real loader from the real asset
// folder: the guard against a content edit that would empty a category.
#include "athkaar/athkaar_content_service.h"
#include "athkaar/athkaar_surah_entries.h"
#include "content/surah_catalog.h"
#include "platform/asset_store.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;

struct Shipped {
  const char* path;
  AthkaarType type;
};
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.path; }

class AthkaarShippedFile : public testing::TestWithParam<Shipped> {
 protected:
  AssetStore assets_{QStringLiteral(KALTOR_SOURCE_DIR)};

  Json raw() {
    const std::optional<QString> text = assets_.loadText(QString::fromLatin1(GetParam().path));
    EXPECT_TRUE(text);
    return text ? Json::parse(text->toStdString()) : Json();
  }
  // The verses of a surah as the generated file holds them, one per line.
  QStringList verses(int surah) {
    const std::optional<SurahInfo> info = SurahCatalog::byNumber(surah);
    if (!info) return {};
    const std::optional<QString> text = assets_.loadText(info->assetPath);
    return text ? text->split(u'\n', Qt::SkipEmptyParts) : QStringList();
  }
};

TEST_P(AthkaarShippedFile, LoadsWithTheRealLoader) {
  const AthkaarContentPtr content = AthkaarContentService(&assets_).loadAll().at(GetParam().type);
  ASSERT_NE(content, emptyAthkaarContent());
  EXPECT_GE(content->items.size(), 20);
  EXPECT_LE(content->items.size(), 26);
  QSet<qint64> orders;
  int repeated = 0;
  for (const AthkaarItem& item : content->items) {
    EXPECT_FALSE(orders.contains(item.order)) << "order " << item.order;
    orders.insert(item.order);
    EXPECT_GE(item.repeat, 1) << item.order;
    EXPECT_FALSE(item.text.trimmed().isEmpty()) << item.order;
    EXPECT_FALSE(item.translation.trimmed().isEmpty()) << item.order;
    if (item.repeat > 1) ++repeated;
  }
  EXPECT_GE(repeated, 5);

  // Every stored entry passes the entry test and names a known surah.
  const Json file = raw();
  ASSERT_TRUE(file.contains("surah") && file["surah"].is_array());
  EXPECT_EQ(content->surahs.size(), static_cast<qsizetype>(file["surah"].size()));
  EXPECT_EQ(resolveAthkaarSurahEntries(content->surahs).size(), content->surahs.size());
  if (GetParam().type == AthkaarType::morning) {
    EXPECT_GE(content->surahs.size(), 1);
  }
}

TEST_P(AthkaarShippedFile, EveryItemNamesItsSourceAndHasNoImage) {
  const Json file = raw();
  ASSERT_TRUE(file["athkaar"].is_array());
  for (const Json& item : file["athkaar"]) {
    EXPECT_FALSE(item.contains("image"));
    ASSERT_TRUE(item.contains("ref") && item["ref"].is_string());
    EXPECT_FALSE(item["ref"].get<std::string>().empty());
  }
}

// Quranic passages are the generated surah files' verses, joined by one
// space; a passage marked "(part)" is the end of its verse, cut at a word.
// Each names the hadith that recommends it before the verses. Other items
// carry no Uthmani-only letters (a sign of Quran text typed in).
TEST_P(AthkaarShippedFile, QuranicItemsAreTheGeneratedVerses) {
  static const QRegularExpression quranRef(QStringLiteral(R"(Quran (\d+):(\d+)(?:-(\d+))?( \(part\))?$)"));
  const Json file = raw();
  int quranic = 0;
  for (const Json& item : file["athkaar"]) {
    const QString ref = QString::fromStdString(item["ref"].get<std::string>());
    const QString text = QString::fromStdString(item["text"].get<std::string>());
    const QRegularExpressionMatch m = quranRef.match(ref);
    if (!m.hasMatch()) {
      EXPECT_FALSE(ref.contains(QStringLiteral("Quran"))) << ref.toStdString();
      EXPECT_FALSE(text.contains(QChar(0x0671)) || text.contains(QChar(0x06E1))) << ref.toStdString();
      continue;
    }
    ++quranic;
    EXPECT_GT(m.capturedStart(), 2) << "no hadith named: " << ref.toStdString();
    const int surah = m.captured(1).toInt();
    const int first = m.captured(2).toInt();
    const int last = m.captured(3).isEmpty() ? first : m.captured(3).toInt();
    const QStringList all = verses(surah);
    ASSERT_GE(first, 1);
    ASSERT_LE(last, all.size()) << ref.toStdString();
    const QString expected = all.mid(first - 1, last - first + 1).join(u' ');
    if (m.captured(4).isEmpty()) {
      EXPECT_EQ(text, expected) << ref.toStdString();
    } else {
      EXPECT_FALSE(text.isEmpty());
      EXPECT_LT(text.size(), expected.size()) << ref.toStdString();
      EXPECT_TRUE(expected.endsWith(u' ' + text)) << ref.toStdString();
    }
  }
  EXPECT_GE(quranic, 4);
}

INSTANTIATE_TEST_SUITE_P(Files, AthkaarShippedFile,
                         testing::Values(Shipped{AthkaarContentService::kMorningPath, AthkaarType::morning},
                                         Shipped{AthkaarContentService::kEveningPath, AthkaarType::evening}),
                         [](const testing::TestParamInfo<Shipped>& info) {
                           return info.param.type == AthkaarType::morning ? std::string("morning")
                                                                          : std::string("evening");
                         });

}  // namespace
}  // namespace kaltor
