// Every shipped Arabic text, in each face the settings offer, is drawn word by
// word in the chosen face: a word's letters always come from one face, the
// chosen one wherever it has them, and joined as that face alone joins them;
// only marks and characters that join nothing that the face lacks come from
// another face, the marks placed over their word. Checked on the glyph runs
// that are drawn, for all 114 surahs, the athkaar and the duas, and for the
// surah headers, which use the same face.
#include "arabic_text/arabic_fonts.h"
#include "arabic_text/arabic_text_item.h"
#include "content/surah_catalog.h"
#include "quran/verse_layout.h"

#include "arabic_test_fonts.h"
#include "platform/asset_store.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

bool joins(QChar c) {
  const auto type = c.joiningType();
  return type != QChar::Joining_None && type != QChar::Joining_Transparent;
}

struct Check {
  int words = 0;
  int withForeignMarks = 0;
  QStringList faults;
};

// Checks one drawn word of `text` (its runs) against the rule.
void checkWord(const QString& word, const QList<QGlyphRun>& runs, const QString& chosen, Check& check) {
  ++check.words;
  const QRawFont chosenFace = [&] {
    for (const QGlyphRun& run : runs) {
      if (run.rawFont().familyName() == chosen) return run.rawFont();
    }
    return QRawFont();
  }();
  QString lacking;
  bool lacksLetter = false;
  for (QChar c : word) {
    if (c.category() == QChar::Other_Format) continue;
    const bool has = chosenFace.isValid() ? chosenFace.supportsCharacter(c) : false;
    if (!has) {
      lacking += c;
      if (joins(c)) lacksLetter = true;
    }
  }
  const auto fault = [&](const QString& what) {
    if (check.faults.size() < 5) check.faults << what + QStringLiteral(" in \"") + word + u'"';
  };
  if (!lacksLetter) {
    // The letters come from the chosen face, joined as it joins them alone.
    if (!chosenFace.isValid()) {
      // A sign standing apart that the face lacks (Cairo has no Rub el
      // Hizb) comes whole from a face that stands in.
      const QRawFont face = QRawFont::fromFont(QFont(chosen));
      const bool standsIn = !runs.isEmpty() && std::none_of(word.cbegin(), word.cend(), [&](QChar c) {
        return face.supportsCharacter(c) || joins(c);
      });
      if (standsIn) return;
      fault(QStringLiteral("not in the chosen face"));
      return;
    }
    int foreign = 0;
    QRectF chosenInk;
    QList<quint32> chosenGlyphs;
    for (const QGlyphRun& run : runs) {
      if (run.rawFont().familyName() == chosen) {
        chosenGlyphs += run.glyphIndexes();
        chosenInk |= run.boundingRect();
      } else {
        foreign += static_cast<int>(run.glyphIndexes().size());
      }
    }
    if (foreign > lacking.size()) fault(QStringLiteral("%1 glyphs from other faces").arg(foreign));
    if (foreign < lacking.size()) fault(QStringLiteral("a character the face lacks is not drawn"));
    const bool marksOnly = std::all_of(lacking.cbegin(), lacking.cend(), [](QChar c) { return c.isMark(); });
    // (A word that starts with a mark, after the one thin space of the text,
    // has no letter to join.)
    if (marksOnly && !word.front().isMark()) {
      QString kept;
      for (QChar c : word) {
        if (!lacking.contains(c)) kept += c;
      }
      QList<quint32> sorted = chosenGlyphs;
      QList<quint32> expected = test::shapeAlone(chosen, kept, 64, QFont::Medium).first;
      std::sort(sorted.begin(), sorted.end());
      std::sort(expected.begin(), expected.end());
      if (sorted != expected) fault(QStringLiteral("not joined as the face joins it"));
    }
    if (foreign > 0 && marksOnly) {
      ++check.withForeignMarks;
      // Marks from other faces sit over the word's letters. (Characters
      // that join nothing are pieces of their own beside the letters.)
      for (const QGlyphRun& run : runs) {
        if (run.rawFont().familyName() == chosen) continue;
        const QRectF ink = run.boundingRect();
        if (ink.center().x() < chosenInk.left() - 1 || ink.center().x() > chosenInk.right() + 1) {
          fault(QStringLiteral("a mark from ") + run.rawFont().familyName() + QStringLiteral(" beside its word"));
        }
      }
    }
  } else {
    // A word the chosen face cannot spell: all its letters in one face.
    QSet<QString> families;
    for (const QGlyphRun& run : runs) families.insert(run.rawFont().familyName());
    if (families.size() != 1) fault(QStringLiteral("letters from %1 faces").arg(families.size()));
  }
}

class ArabicFacesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
  }
  QString id() const { return QString::fromLatin1(GetParam()); }
  QString chosen() const { return test::arabicFonts().family(id()); }
};

TEST_P(ArabicFacesTest, EverySurahIsDrawnWordByWordInTheChosenFace) {
  AssetStore assets(test::sourceDir());
  WordShaper shaper;
  VerseStyle style;
  style.font = test::arabicFonts().font(id(), 26);
  style.fallbackFamilies = test::arabicFonts().fallbackFamilies(id());
  style.markerFont = QFont(QStringLiteral("Inter"));
  style.markerFont.setPixelSize(12);
  Check check;
  for (const SurahInfo& surah : SurahCatalog::all()) {
    const auto text = assets.loadText(surah.assetPath);
    ASSERT_TRUE(text) << surah.assetPath.toStdString();
    VerseLayout layout;
    layout.setShaper(&shaper);
    layout.layout(VerseParagraph::compose(parseVerses(*text), 0, true, {}), style, {}, 688);
    for (int line = 0; line < layout.lineCount(); ++line) {
      for (const VerseLayout::DrawnWord& w : layout.drawnWords(line)) {
        checkWord(layout.paragraph().text.mid(w.start, w.length), w.runs, chosen(), check);
      }
    }
  }
  EXPECT_GT(check.words, 77000);
  EXPECT_TRUE(check.faults.isEmpty()) << chosen().toStdString() << ": "
                                      << check.faults.join(QStringLiteral("; ")).toStdString();
  if (id() == QLatin1String("cairo")) {
    EXPECT_GT(check.withForeignMarks, 10000);  // Cairo lacks the Quranic marks
  }
}

// The athkaar cards draw their texts through the same shapes.
TEST_P(ArabicFacesTest, EveryAthkaarTextIsDrawnWordByWordInTheChosenFace) {
  Check check;
  WordShaper shaper;
  for (const char* file : {"athkaar-morning.json", "athkaar-evening.json"}) {
    QFile f(test::sourceDir() + QStringLiteral("/assets/json/") + QLatin1String(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    const QByteArray bytes = f.readAll();
    const auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    ASSERT_TRUE(json.is_object() && json.contains("athkaar")) << file;
    for (const auto& item : json["athkaar"]) {
      const QString text = QString::fromStdString(item.value("text", std::string()));
      if (text.isEmpty()) continue;
      ArabicTextItem card;
      card.setShaper(&shaper);
      card.setFont(test::arabicFonts().font(id(), 30));
      card.setFallbackFamilies(test::arabicFonts().fallbackFamilies(id()));
      card.setWidth(400);
      card.setText(text);
      const auto drawn = card.drawnWords();
      EXPECT_GT(card.lineCount(), 0);
      for (const ArabicTextItem::DrawnWord& w : drawn) checkWord(text.mid(w.start, w.length), w.runs, chosen(), check);
    }
  }
  EXPECT_GT(check.words, 500);
  EXPECT_TRUE(check.faults.isEmpty()) << chosen().toStdString() << ": "
                                      << check.faults.join(QStringLiteral("; ")).toStdString();
}

// The surah headers are plain texts in the chosen face: that face has every
// character of every title and of the basmala, so no character of them is
// taken from another face.
TEST_P(ArabicFacesTest, HeadersNeedNoOtherFace) {
  const QFont title = test::arabicFonts().font(id(), 32, 600);
  EXPECT_TRUE(ArabicFonts::drawsText(title, basmalaText()));
  for (const SurahInfo& surah : SurahCatalog::all()) {
    EXPECT_TRUE(ArabicFonts::drawsText(title, QStringLiteral("سورة ") + surah.arabicName)) << surah.number;
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, ArabicFacesTest, ::testing::Values("me_quran", "amiri_quran", "amiri", "cairo"));

// The dua cards show their Arabic in the Quranic default face alone, which
// has every character the duas use: Qt never takes a character from another
// face there.
TEST(DuaFaceTest, TheDefaultFaceHasEveryCharacterOfTheDuas) {
  QFile f(test::sourceDir() + QStringLiteral("/assets/json/duas.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  ASSERT_TRUE(json.is_object() && json.contains("duas"));
  const QFont face = test::arabicFonts().font(test::arabicFonts().defaultId(), 22);
  int texts = 0;
  for (const auto& dua : json["duas"]) {
    const QString arabic = QString::fromStdString(dua.value("arabic", std::string()));
    if (arabic.isEmpty()) continue;
    ++texts;
    EXPECT_TRUE(ArabicFonts::drawsText(face, arabic)) << arabic.left(30).toStdString();
  }
  EXPECT_GT(texts, 20);
}

}  // namespace
}  // namespace kaltor
