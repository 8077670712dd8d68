// The shipped duas file, read with the real loader from the real asset
// folder, and its Quranic duas compared with the generated surah files; the
// texts it shares with the shipped athkaar files.
#include "athkaar/athkaar_content_service.h"
#include "content/surah_catalog.h"
#include "duas/duas_content.h"
#include "duas/duas_models.h"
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
    EXPECT_NE(duaCategoryIcon(c.id), kDuaCategoryFallbackIcon) << c.id.toStdString();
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

// A dua is read on its own: a shadda on its first letter, which in the
// surah files marks the word before it merging into it, is not read.
QString readAlone(QString passage) {
  if (passage.size() > 1 && passage.at(1) == QChar(0x0651)) passage.remove(1, 1);
  return passage;
}

// A Quranic dua's text is a run of whole words of the verses its source
// cites, exactly as the generated files hold them but for that one shadda;
// other duas carry no Uthmani-only letters (a sign of Quran text typed in)
// and name a collection.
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
    const QStringList cited = all.mid(first - 1, last - first + 1);
    const QStringList words = cited.join(u' ').split(u' ');
    const qsizetype length = d.arabic.count(u' ') + 1;
    qsizetype at = -1;
    for (qsizetype i = 0; at < 0 && i + length <= words.size(); ++i) {
      if (readAlone(words.mid(i, length).join(u' ')) == d.arabic) at = i;
    }
    EXPECT_GE(at, 0) << d.id << " " << d.source.toStdString();
    if (at < 0) continue;
    // The passage starts in the first cited verse and ends in the last.
    EXPECT_LT(at, cited.first().count(u' ') + 1) << d.id;
    EXPECT_GT(at + length, words.size() - cited.last().count(u' ') - 1) << d.id;
  }
  EXPECT_GE(quranic, 20);
}

// The athkaar and the duas share some texts: the same Arabic carries the
// same English in both.
TEST_F(ShippedDuas, SharedTextsHaveOneTranslation) {
  ASSERT_NE(content_, emptyDuasContent());
  const AthkaarContentMap athkaar = AthkaarContentService(&assets_).loadAll();
  int shared = 0;
  for (const AthkaarType type : {AthkaarType::morning, AthkaarType::evening}) {
    for (const AthkaarItem& item : athkaar.at(type)->items) {
      for (const Dua& d : content_->duas) {
        if (d.arabic != item.text) continue;
        ++shared;
        EXPECT_EQ(d.translation, item.translation) << "dua " << d.id << ", athkaar item " << item.order;
      }
    }
  }
  EXPECT_GT(shared, 0);
}

// Wordings that were once shipped wrong, held in every file that carries
// the text: each text holding the marker holds the established wording.
struct Wording {
  const char* marker;
  const char* established;
  bool morning, evening, duas;  // the files that carry the text
};
void PrintTo(const Wording& w, std::ostream* os) { *os << w.established; }

class ShippedWording : public ShippedDuas, public testing::WithParamInterface<Wording> {};

TEST_P(ShippedWording, EveryPlaceHoldsTheEstablishedWording) {
  ASSERT_NE(content_, emptyDuasContent());
  const AthkaarContentMap athkaar = AthkaarContentService(&assets_).loadAll();
  const QString marker = QString::fromUtf8(GetParam().marker);
  const QString established = QString::fromUtf8(GetParam().established);
  const auto check = [&](const char* file, bool carries, const QStringList& texts) {
    int found = 0;
    for (const QString& text : texts) {
      if (!text.contains(marker)) continue;
      ++found;
      EXPECT_TRUE(text.contains(established)) << file << ": " << text.toStdString();
    }
    if (carries) {
      EXPECT_GT(found, 0) << file;
    }
  };
  const auto texts = [&](AthkaarType type) {
    QStringList all;
    for (const AthkaarItem& item : athkaar.at(type)->items) all.append(item.text);
    return all;
  };
  QStringList duas;
  for (const Dua& d : content_->duas) duas.append(d.arabic);
  check("morning", GetParam().morning, texts(AthkaarType::morning));
  check("evening", GetParam().evening, texts(AthkaarType::evening));
  check("duas", GetParam().duas, duas);
}

// Sayyid al-istighfar: both confessions are "to You". The refuge from the
// grave opens with its own "Allahumma inni". No blessing formula inside the
// words of contentment. The morning's "by You we enter the morning" ends with
// the return and the evening's with the resurrection, as at-Tirmidhi gives it.
const Wording kWordings[] = {
    {"أَبُوءُ لَكَ بِنِعْمَتِكَ", "وَأَبُوءُ لَكَ بِذَنْبِي", true, true, true},
    {"مِنَ الْكُفْرِ وَالْفَقْرِ", "وَالْفَقْرِ، اللَّهُمَّ إِنِّي أَعُوذُ بِكَ مِنْ عَذَابِ الْقَبْرِ", true, true, false},
    {"رَضِيتُ بِاللَّهِ رَبًّا", "وَبِالْإِسْلَامِ دِينًا، وَبِمُحَمَّدٍ نَبِيًّا", true, true, false},
    {"اللَّهُمَّ بِكَ أَصْبَحْنَا", "وَبِكَ نَمُوتُ، وَإِلَيْكَ الْمَصِيرُ", true, false, false},
    {"اللَّهُمَّ بِكَ أَمْسَيْنَا", "وَبِكَ نَمُوتُ، وَإِلَيْكَ النُّشُورُ", false, true, false},
};
INSTANTIATE_TEST_SUITE_P(Texts, ShippedWording, testing::ValuesIn(kWordings));

}  // namespace
}  // namespace kaltor
