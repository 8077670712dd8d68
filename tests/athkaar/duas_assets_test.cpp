// The shipped duas file, read with the real loader from the real asset
// folder, and its Quranic duas compared with the generated surah files.
#include "athkaar/duas_content.h"
#include "athkaar/duas_models.h"
#include "content/surah_catalog.h"
#include "platform/asset_store.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

class ShippedDuas : public testing::Test {
 protected:
  AssetStore assets_{QStringLiteral(KALTOR_SOURCE_DIR)};
  DuasContentPtr content_ = DuasContentService(&assets_).load();

  QStringList verses(int surah) {
    const std::optional<SurahInfo> info = SurahCatalog::byNumber(surah);
    if (!info) return {};
    const std::optional<QString> text = assets_.loadText(info->assetPath);
    return text ? text->split(u'\n', Qt::SkipEmptyParts) : QStringList();
  }
};

TEST_F(ShippedDuas, LoadWithTheRealLoader) {
  ASSERT_NE(content_, emptyDuasContent());
  EXPECT_GE(content_->duas.size(), 60);
  EXPECT_LE(content_->duas.size(), 80);

  // The eleven categories the screen has icons for, none without one.
  const QStringList expected{"praises", "salutations", "forgiveness", "protection", "guidance", "quran",
                             "sunnah",  "hereafter",   "wellbeing",   "family",     "character"};
  QStringList ids;
  for (const DuaCategory& c : content_->categories) {
    ids.append(c.id);
    EXPECT_FALSE(c.name.trimmed().isEmpty()) << c.id.toStdString();
    EXPECT_NE(duaCategoryIcon(c.id), QStringLiteral("label")) << c.id.toStdString();
  }
  EXPECT_EQ(ids, expected);

  // Ids 1..N, each once; every category reference known; every text present.
  QSet<qint64> seen;
  QHash<QString, int> perCategory;
  for (const Dua& d : content_->duas) {
    EXPECT_FALSE(seen.contains(d.id)) << d.id;
    seen.insert(d.id);
    EXPECT_GE(d.id, 1);
    EXPECT_LE(d.id, content_->duas.size());
    for (const QString* text : {&d.title, &d.arabic, &d.transliteration, &d.translation, &d.source}) {
      EXPECT_FALSE(text->trimmed().isEmpty()) << d.id;
    }
    EXPECT_FALSE(d.categories.isEmpty()) << d.id;
    for (const QString& c : d.categories) {
      EXPECT_TRUE(ids.contains(c)) << d.id << " " << c.toStdString();
      ++perCategory[c];
    }
  }
  for (const QString& c : ids) EXPECT_GE(perCategory.value(c), 4) << c.toStdString();
}

// A Quranic dua's text is a run of whole words of the verses its source
// cites, exactly as the generated files hold them; other duas carry no
// Uthmani-only letters (a sign of Quran text typed in) and name a collection.
TEST_F(ShippedDuas, QuranicDuasAreTheGeneratedVerses) {
  ASSERT_NE(content_, emptyDuasContent());
  static const QRegularExpression quranRef(QStringLiteral(R"(^Quran (\d+):(\d+)(?:-(\d+))?$)"));
  int quranic = 0;
  for (const Dua& d : content_->duas) {
    const QRegularExpressionMatch m = quranRef.match(d.source);
    const bool inQuranCategory = d.categories.contains(QStringLiteral("quran"));
    if (!m.hasMatch()) {
      EXPECT_FALSE(d.source.contains(QStringLiteral("Quran"))) << d.id;
      EXPECT_FALSE(inQuranCategory) << d.id;
      EXPECT_FALSE(d.arabic.contains(QChar(0x0671)) || d.arabic.contains(QChar(0x06E1))) << d.id;
      continue;
    }
    ++quranic;
    EXPECT_TRUE(inQuranCategory) << d.id;
    const int surah = m.captured(1).toInt();
    const int first = m.captured(2).toInt();
    const int last = m.captured(3).isEmpty() ? first : m.captured(3).toInt();
    const QStringList all = verses(surah);
    ASSERT_GE(first, 1) << d.id;
    ASSERT_LE(first, last) << d.id;
    ASSERT_LE(last, all.size()) << d.id;
    const QString passage = all.mid(first - 1, last - first + 1).join(u' ');
    EXPECT_TRUE((u' ' + passage + u' ').contains(u' ' + d.arabic + u' ')) << d.id << " " << d.source.toStdString();
    // The passage starts in the first cited verse and ends in the last.
    EXPECT_TRUE(all.at(first - 1).contains(d.arabic.section(u' ', 0, 0))) << d.id;
    EXPECT_TRUE(all.at(last - 1).contains(d.arabic.section(u' ', -1))) << d.id;
  }
  EXPECT_GE(quranic, 20);
}

}  // namespace
}  // namespace kaltor
