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
#include <nlohmann/json.hpp>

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
// surah files marks the word before it merging into it, is not read; nor is
// a pause mark on its last word where it stops inside a verse, which tells
// the reader of the verse how to go on.
bool isPauseMark(QChar c) { return c.unicode() >= 0x06D6 && c.unicode() <= 0x06DC; }

QString readAlone(QString passage, bool stopsInsideVerse) {
  if (passage.size() > 1 && passage.at(1) == QChar(0x0651)) passage.remove(1, 1);
  while (stopsInsideVerse && !passage.isEmpty() && isPauseMark(passage.back())) passage.chop(1);
  return passage;
}

// A Quranic dua's text is a run of whole words of the verses its source
// cites, exactly as the generated files hold them but for those two marks;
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
      if (readAlone(words.mid(i, length).join(u' '), i + length < words.size()) == d.arabic) at = i;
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
// the text: each text whose Arabic holds the marker holds the established
// wording in the part the row names, and no longer the withdrawn one.
enum class Part { arabic, translation, source, title };

struct Wording {
  const char* marker;  // found in the Arabic
  Part part;           // where the established wording is held
  const char* established;
  const char* withdrawn;        // a wording that must be gone from that part, or nullptr
  bool morning, evening, duas;  // the files that carry the text
};
void PrintTo(const Wording& w, std::ostream* os) { *os << w.established; }

// One shipped text and what goes with it; athkaar items have no title.
struct ShippedText {
  QString arabic, translation, source, title;

  const QString& part(Part p) const {
    switch (p) {
      case Part::arabic:
        return arabic;
      case Part::translation:
        return translation;
      case Part::source:
        return source;
      case Part::title:
        return title;
    }
    return arabic;
  }
};

class ShippedWording : public ShippedDuas, public testing::WithParamInterface<Wording> {
 protected:
  // The athkaar file as shipped: the loader keeps no source line.
  QList<ShippedText> athkaar(const char* path) {
    const std::optional<QString> text = assets_.loadText(QString::fromLatin1(path));
    EXPECT_TRUE(text) << path;
    QList<ShippedText> all;
    if (!text) return all;
    const nlohmann::json file = nlohmann::json::parse(text->toStdString());
    for (const nlohmann::json& item : file.at("athkaar")) {
      const auto member = [&](const char* key) { return QString::fromStdString(item.value(key, std::string())); };
      all.append({member("text"), member("translation"), member("ref"), QString()});
    }
    return all;
  }
};

TEST_P(ShippedWording, EveryPlaceHoldsTheEstablishedWording) {
  ASSERT_NE(content_, emptyDuasContent());
  const Wording& w = GetParam();
  const QString marker = QString::fromUtf8(w.marker);
  const QString established = QString::fromUtf8(w.established);
  const QString withdrawn = w.withdrawn ? QString::fromUtf8(w.withdrawn) : QString();
  // Words and their English are the same wherever the words are shipped; a
  // source line or a title belongs to one file's entry (the athkaar name the
  // source of a count that a dua, said without one, does not).
  const bool everywhere = w.part == Part::arabic || w.part == Part::translation;
  const auto check = [&](const char* file, bool carries, const QList<ShippedText>& texts) {
    if (!carries && !everywhere) return;
    int found = 0;
    for (const ShippedText& t : texts) {
      if (!t.arabic.contains(marker)) continue;
      ++found;
      const QString& held = t.part(w.part);
      EXPECT_TRUE(held.contains(established)) << file << ": " << held.toStdString();
      if (!withdrawn.isEmpty()) {
        EXPECT_FALSE(held.contains(withdrawn)) << file << ": " << held.toStdString();
      }
    }
    if (carries) {
      EXPECT_GT(found, 0) << file;
    }
  };
  QList<ShippedText> duas;
  for (const Dua& d : content_->duas) duas.append({d.arabic, d.translation, d.source, d.title});
  check("morning", w.morning, athkaar(AthkaarContentService::kMorningPath));
  check("evening", w.evening, athkaar(AthkaarContentService::kEveningPath));
  check("duas", w.duas, duas);
}

// Sayyid al-istighfar: both confessions are "to You". The refuge from the
// grave opens with its own "Allahumma inni". No blessing formula inside the
// words of contentment. The morning's "by You we enter the morning" ends with
// the return and the evening's with the resurrection, as at-Tirmidhi gives it.
// Ibn 'Umar's supplication opens with well-being alone, as Abu Dawud has it.
// A dua cut from inside a report starts where its English does; one cut from
// inside a verse ends without the verse's pause mark. The sources name the
// report that gives a count, the number of an-Nasa'i's wording and the
// narration with the evening; the blessing's count is not cited as its
// words. One English for one Arabic phrase; titles that say what is asked.
const Wording kWordings[] = {
    {"أَبُوءُ لَكَ بِنِعْمَتِكَ", Part::arabic, "وَأَبُوءُ لَكَ بِذَنْبِي", nullptr, true, true, true},
    {"مِنَ الْكُفْرِ وَالْفَقْرِ", Part::arabic, "وَالْفَقْرِ، اللَّهُمَّ إِنِّي أَعُوذُ بِكَ مِنْ عَذَابِ الْقَبْرِ", nullptr, true, true, false},
    {"رَضِيتُ بِاللَّهِ رَبًّا", Part::arabic, "وَبِالْإِسْلَامِ دِينًا، وَبِمُحَمَّدٍ نَبِيًّا", nullptr, true, true, false},
    {"اللَّهُمَّ بِكَ أَصْبَحْنَا", Part::arabic, "وَبِكَ نَمُوتُ، وَإِلَيْكَ الْمَصِيرُ", nullptr, true, false, false},
    {"اللَّهُمَّ بِكَ أَمْسَيْنَا", Part::arabic, "وَبِكَ نَمُوتُ، وَإِلَيْكَ النُّشُورُ", nullptr, false, true, false},
    {"أَنْ أُغْتَالَ مِنْ تَحْتِي", Part::arabic,
     "اللَّهُمَّ إِنِّي أَسْأَلُكَ الْعَافِيَةَ فِي الدُّنْيَا وَالْآخِرَةِ، اللَّهُمَّ إِنِّي أَسْأَلُكَ الْعَفْوَ وَالْعَافِيَةَ فِي دِينِي", nullptr, true, true, true},
    {"أَنْ أُغْتَالَ مِنْ تَحْتِي", Part::translation,
     "O Allah, I ask You for well-being in this world and the Hereafter. O Allah, I ask You for pardon and well-being "
     "in my religion",
     nullptr, true, true, true},
    {"لِأَحْسَنِ الْأَخْلَاقِ", Part::arabic, "اهْدِنِي لِأَحْسَنِ الْأَخْلَاقِ", "وَاهْدِنِي", false, false, true},
    {"وَلِمَن دَخَلَ بَيۡتِيَ", Part::arabic, "وَٱلۡمُؤۡمِنَٰتِ", "وَٱلۡمُؤۡمِنَٰتِۖ", false, false, true},
    {"رَضِيتُ بِاللَّهِ رَبًّا", Part::source, "three times: Musnad Ahmad 18967, 18968 (ar-Risala ed.)", "Ibn Majah", true, true,
     false},
    {"أَعُوذُ بِكَلِمَاتِ اللَّهِ التَّامَّاتِ", Part::source, "Sahih Muslim 2709; three times: Sunan at-Tirmidhi 3604", nullptr, false,
     true, false},
    {"صَلِّ وَسَلِّمْ عَلَى نَبِيِّنَا", Part::source,
     "Ten times, morning and evening: At-Tabarani, cited in Majma' az-Zawa'id 10/120", nullptr, true, true, false},
    {"صَلِّ وَسَلِّمْ عَلَى نَبِيِّنَا", Part::source, "Sahih Muslim 408", "Majma'", false, false, true},
    {"أَوْ بِأَحَدٍ مِنْ خَلْقِكَ", Part::source, "wording of An-Nasa'i, 'Amal al-Yawm wal-Layla 7", nullptr, true, true, false},
    {"أَصْبَحْنَا عَلَى فِطْرَةِ الْإِسْلَامِ", Part::source, "Musnad Ahmad 15360 (ar-Risala ed.)", nullptr, true, false, false},
    {"أَمْسَيْنَا عَلَى فِطْرَةِ الْإِسْلَامِ", Part::source, "Musnad Ahmad 15363 (ar-Risala ed.)", "15360", false, true, false},
    {"وَإِلَيْكَ الْمَصِيرُ", Part::translation, "and to You is the journey's end", "final return", true, false, false},
    {"وَإِلَيۡكَ ٱلۡمَصِيرُ", Part::translation, "and to You is the journey's end", "final return", false, true, true},
    {"لَا يَغْفِرُ الذُّنُوبَ إِلَّا أَنْتَ", Part::translation, "none forgives sins but You", "no one forgives", true, true, true},
    {"وَجَمِيعِ سَخَطِكَ", Part::translation, "and from all Your displeasure", "all that displeases You", false, false, true},
    {"وَالْعَفَافَ وَالْغِنَى", Part::title, "Guidance, piety, chastity and freedom from need", nullptr, false, false, true},
    {"لَا تَذَرۡنِي فَرۡدࣰا", Part::title, "Do not leave me without an heir", nullptr, false, false, true},
    {"ذُرِّيَّةࣰ طَيِّبَةً", Part::title, "Pure offspring from You", nullptr, false, false, true},
    {"هَبۡ لِي مِنَ ٱلصَّـٰلِحِينَ", Part::title, "A child among the righteous", nullptr, false, false, true},
    {"لِسَانَ صِدۡقࣲ", Part::title, "Wisdom, an honourable mention and the Garden", nullptr, false, false, true},
};
INSTANTIATE_TEST_SUITE_P(Texts, ShippedWording, testing::ValuesIn(kWordings));

}  // namespace
}  // namespace kaltor
