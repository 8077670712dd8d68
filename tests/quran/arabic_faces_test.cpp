// Every shipped Arabic text, laid out in each face the settings offer, is
// drawn with glyphs of one face only: the chosen face when it can draw the
// whole text, else the face the text falls back to. A glyph taken from any
// other face would cut the shaping of its word there and leave its letters
// unjoined.
#include "content/surah_catalog.h"
#include "quran/verse_layout.h"
#include "shell/arabic_fonts.h"

#include "platform/asset_store.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTextLine>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

ArabicFonts& fonts() {
  test::app();
  static ArabicFonts* instance = [] {
    const QDir dir(test::sourceDir() + QStringLiteral("/assets/fonts"));
    for (const QString& file :
         dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")})) {
      QFontDatabase::addApplicationFont(dir.filePath(file));
    }
    auto* f = new ArabicFonts(nullptr);
    f->loadManifest(dir.filePath(QStringLiteral("manifest.json")));
    return f;
  }();
  return *instance;
}

// The words (runs of characters that are neither white space nor invisible
// format characters) of text[from, to).
QList<std::pair<int, int>> wordsIn(const QString& text, int from, int to) {
  QList<std::pair<int, int>> words;
  int start = -1;
  for (int i = from; i <= to; ++i) {
    const bool gap = i == to || text.at(i).isSpace() || text.at(i).category() == QChar::Other_Format;
    if (gap && start >= 0) {
      words.append({start, i - start});
      start = -1;
    } else if (!gap && start < 0) {
      start = i;
    }
  }
  return words;
}

// The families of the glyphs that draw text[from, to) on the line, checked
// word by word where the line as a whole mixes faces (white space a face
// lacks may come from another face; it cuts no word).
QStringList foreignFamilies(const QTextLine& line, const QString& text, int from, int to, const QString& family) {
  QStringList foreign;
  if (from >= to) return foreign;
  bool mixed = false;
  for (const QGlyphRun& run : line.glyphRuns(from, to - from)) mixed = mixed || run.rawFont().familyName() != family;
  if (!mixed) return foreign;
  for (const auto& [start, length] : wordsIn(text, from, to)) {
    for (const QGlyphRun& run : line.glyphRuns(start, length)) {
      if (run.rawFont().familyName() != family) {
        foreign << run.rawFont().familyName() + QStringLiteral(" in \"") + text.mid(start, length) + u'"';
      }
    }
  }
  return foreign;
}

class ArabicFacesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
  }
  QString id() const { return QString::fromLatin1(GetParam()); }
};

TEST_P(ArabicFacesTest, EverySurahIsDrawnInOneFace) {
  AssetStore assets(test::sourceDir());
  const QFont chosen = fonts().font(id(), 26);
  const QFont fallback = fonts().font(fonts().defaultId(), 26);
  VerseStyle style;
  style.font = chosen;
  style.fallbackFont = fallback;
  style.markerFont = QFont(QStringLiteral("Inter"));
  style.markerFont.setPixelSize(12);
  int fellBack = 0;
  for (const SurahInfo& surah : SurahCatalog::all()) {
    const auto text = assets.loadText(surah.assetPath);
    ASSERT_TRUE(text) << surah.assetPath.toStdString();
    VerseLayout layout;
    layout.layout(VerseParagraph::compose(parseVerses(*text), 0, true, {}), style, {}, 688);
    const QString family = layout.textFont().family();
    // The chosen face whenever it can draw the text.
    if (ArabicFonts::drawsText(chosen, *text)) {
      EXPECT_EQ(family, chosen.family()) << surah.number;
    } else {
      EXPECT_EQ(family, fallback.family()) << surah.number;
      ++fellBack;
    }
    const VerseParagraph& p = layout.paragraph();
    QStringList foreign;
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.textLayout()->lineAt(i);
      const int lineEnd = line.textStart() + line.textLength();
      int from = line.textStart();
      for (const VerseMarker& m : p.markers) {  // the verse text, not the numbers
        if (m.start + m.length <= from) continue;
        if (m.start >= lineEnd) break;
        foreign << foreignFamilies(line, p.text, from, std::min(m.start, lineEnd), family);
        from = m.start + m.length;
      }
      foreign << foreignFamilies(line, p.text, std::min(from, lineEnd), lineEnd, family);
    }
    EXPECT_TRUE(foreign.isEmpty()) << "surah " << surah.number << " in " << family.toStdString() << ": "
                                   << foreign.mid(0, 3).join(QStringLiteral(", ")).toStdString();
  }
  if (id() == QLatin1String("cairo")) {
    EXPECT_GT(fellBack, 100);  // Cairo lacks the Quranic marks
  }
}

TEST_P(ArabicFacesTest, EveryAthkaarTextIsDrawnInOneFace) {
  int texts = 0;
  for (const char* file : {"athkaar-morning.json", "athkaar-evening.json"}) {
    QFile f(test::sourceDir() + QStringLiteral("/assets/json/") + QLatin1String(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    const QByteArray bytes = f.readAll();
    const auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    ASSERT_TRUE(json.is_object() && json.contains("athkaar")) << file;
    for (const auto& item : json["athkaar"]) {
      const QString text = QString::fromStdString(item.value("text", std::string()));
      if (text.isEmpty()) continue;
      ++texts;
      // What the athkaar card shows: one face for the whole text.
      const QFont font = fonts().fontForText(id(), 30, text);
      if (ArabicFonts::drawsText(fonts().font(id(), 30), text)) {
        EXPECT_EQ(font.family(), fonts().family(id())) << text.left(30).toStdString();
      }
      EXPECT_TRUE(ArabicFonts::drawsText(font, text)) << text.left(30).toStdString();
      QTextLayout layout(text, font);
      QTextOption option;
      option.setTextDirection(Qt::RightToLeft);
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      QStringList foreign;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(400);
        foreign << foreignFamilies(line, text, line.textStart(), line.textStart() + line.textLength(), font.family());
      }
      layout.endLayout();
      EXPECT_TRUE(foreign.isEmpty()) << font.family().toStdString() << ": "
                                     << foreign.mid(0, 3).join(QStringLiteral(", ")).toStdString();
    }
  }
  EXPECT_GT(texts, 20);
}

INSTANTIATE_TEST_SUITE_P(Faces, ArabicFacesTest, ::testing::Values("me_quran", "amiri_quran", "amiri", "cairo"));

}  // namespace
}  // namespace kaltor
