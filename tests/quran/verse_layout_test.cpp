#include "quran/verse_layout.h"
#include "content/surah_catalog.h"
#include "quran/verse_text_item.h"
#include "quran/waqf_signs.h"

#include "platform/asset_store.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <limits>

namespace kaltor {
namespace {

QFont face(const QString& family, int px) {
  static const bool loaded = [] {
    for (const char* file :
         {"Amiri-Regular.ttf", "AmiriQuran.ttf", "ScheherazadeNew-Regular.woff2", "Inter-Bold.otf"}) {
      QFontDatabase::addApplicationFont(test::sourceDir() + QStringLiteral("/assets/fonts/") + QLatin1String(file));
    }
    return true;
  }();
  Q_UNUSED(loaded);
  QFont f(family);
  f.setPixelSize(px);
  return f;
}

QFont arabicFont(int px) { return face(QStringLiteral("Amiri"), px); }

// Real verses when the generated files exist, else words of placeholder
// letters with waqf signs in them.
QStringList sampleVerses() {
  if (test::realAssetsPresent()) {
    AssetStore assets(test::sourceDir());
    if (auto text = assets.loadText(QStringLiteral("assets/txt/002_al_baqara.txt"))) {
      return parseVerses(*text).mid(0, 40);
    }
  }
  QStringList verses;
  const QString word = QString(QChar(0x0628)) + QChar(0x0633) + QChar(0x0645);
  for (int i = 0; i < 40; ++i) {
    QStringList words;
    for (int w = 0; w < 3 + (i * 7) % 23; ++w) words.append(w % 5 == 4 ? word + QChar(0x06D6) : word);
    verses.append(words.join(QLatin1Char(' ')));
  }
  return verses;
}

VerseStyle style(int px) {
  VerseStyle s;
  s.font = arabicFont(px);
  s.markerFont = QFont(QStringLiteral("Inter"));
  s.markerFont.setPixelSize(12);
  s.markerFont.setBold(true);
  return s;
}

// The middle of a marker's pill.
QPointF digitCentre(const VerseLayout& layout, const VerseMarker& m) { return layout.markerPill(m).center(); }

struct LayoutCase {
  int pixelSize;
  qreal width;
};

class VerseLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VerseLayoutTest, LinesMarkersAndPositions) {
  const auto [px, width] = GetParam();
  const QStringList verses = sampleVerses();
  const auto paragraph = VerseParagraph::compose(verses, 0, true, {});
  VerseLayout layout;
  layout.layout(paragraph, style(px), {3}, width);

  ASSERT_GT(layout.lineCount(), 1);
  EXPECT_DOUBLE_EQ(layout.linePitch(), 1.9 * px);
  EXPECT_DOUBLE_EQ(layout.height(), layout.lineCount() * 1.9 * px);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QRectF ink = layout.lineInk(i);
    EXPECT_GE(ink.left(), -0.5) << "line " << i;
    EXPECT_LE(ink.right(), width + 0.5) << "line " << i;
  }
  // Right to left: the first verse starts on the first line at the right.
  EXPECT_EQ(layout.lineStartPosition(0), 0);
  EXPECT_EQ(layout.positionAt(width - 2, layout.linePitch() / 2), 0);

  // Every marker is found under the middle of its pill, with its number,
  // and its pill lies on the line of its verse's last word: a number never
  // starts a line, where its pill would sit against the next verse.
  int lineEnds = 0;
  for (const VerseMarker& m : paragraph.markers) {
    const QPointF centre = digitCentre(layout, m);
    EXPECT_EQ(layout.markerAt(centre.x(), centre.y()), m.verseNumber) << "marker " << m.verseNumber;
    const int lastLetter = m.start - 6;  // before the separator
    EXPECT_EQ(layout.lineTopOf(m.start), layout.lineTopOf(lastLetter)) << "marker " << m.verseNumber;
    const QRectF pill = layout.markerPill(m);
    EXPECT_GE(pill.left(), -0.5) << "marker " << m.verseNumber;
    EXPECT_NEAR(pill.center().y(), layout.lineTopOf(m.start) + layout.linePitch() / 2, layout.linePitch() / 3);
    if (pill.left() < 1) ++lineEnds;
  }
  EXPECT_GT(lineEnds, 0);  // the case that matters is there

  // Verses follow each other down the lines, each ending with its number.
  qreal previousTop = 0;
  for (int v = 0; v < verses.size(); ++v) {
    const qreal top = layout.lineTopOf(paragraph.verseStarts[v]);
    EXPECT_GE(top, previousTop) << v;
    EXPECT_LE(top, layout.lineTopOf(paragraph.markers[v].start)) << v;
    EXPECT_EQ(layout.positionAt(width - 1, top + 1) <= paragraph.verseStarts[v], true) << v;
    previousTop = top;
  }
  // The middle of a verse's first word is text, not a marker.
  EXPECT_EQ(layout.markerAt(width - 5, layout.linePitch() / 2), std::nullopt);
  EXPECT_EQ(layout.markerAt(width / 2, -1), std::nullopt);
  EXPECT_EQ(layout.markerAt(width / 2, layout.height() + 1), std::nullopt);

  // The verse at a height never goes back as y grows, and spans 1..count.
  EXPECT_EQ(layout.verseAtY(-10), 1);
  EXPECT_EQ(layout.verseAtY(layout.height() + 10), verses.size());
  int previous = 1;
  for (qreal y = 0; y < layout.height(); y += layout.linePitch() / 3) {
    const int v = layout.verseAtY(y);
    EXPECT_GE(v, previous) << y;
    previous = v;
  }
  EXPECT_GE(previous, verses.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VerseLayoutTest,
                         ::testing::Values(LayoutCase{26, 688}, LayoutCase{16, 343}, LayoutCase{42, 343},
                                           LayoutCase{42, 1000}));

TEST(VerseLayoutPaintTest, PaintsOnlyTheBandAndUsesMarkerColours) {
  const QStringList verses = sampleVerses().mid(0, 6);
  const auto paragraph = VerseParagraph::compose(verses, 0, false, {});
  VerseStyle s = style(26);
  s.markerColor = QColor(0, 200, 0);
  s.bookmarkColor = QColor(0, 0, 220);
  VerseLayout layout;
  layout.layout(paragraph, s, {1}, 600);
  QImage image(600, static_cast<int>(layout.height()), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  const qreal pitch = layout.linePitch();
  layout.paint(&painter, QRectF(0, 0, 600, pitch - 1));  // the first line only
  painter.end();
  auto inked = [&](int from, int to) {
    for (int y = from; y < to; ++y)
      for (int x = 0; x < 600; ++x)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(inked(0, static_cast<int>(pitch)));
  EXPECT_FALSE(inked(static_cast<int>(pitch * 2), static_cast<int>(layout.height())));
  // The marker of verse 1 (bookmarked) is drawn in the bookmark colour.
  bool blue = false;
  for (int y = 0; y < static_cast<int>(layout.height()) && !blue; ++y)
    for (int x = 0; x < 600; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 80 && c.green() < 80) {
        blue = true;
        break;
      }
    }
  EXPECT_TRUE(blue);
}

// Waqf colours are applied when painting: each sign is drawn, in its colour,
// where the uncoloured text has it (a sign shaped apart from its letter would
// move), and the lines stay as they were.
class SignColourTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SignColourTest, SignsAreColouredWhereTheTextPutsThem) {
  const QStringList verses = sampleVerses().mid(0, 8);
  VerseStyle s = style(28);
  s.font = face(QString::fromLatin1(GetParam()), 28);
  s.textColor = Qt::black;
  s.markerColor = Qt::black;
  const auto plain = VerseParagraph::compose(verses, 0, false, {});
  VerseLayout layout;
  layout.layout(plain, s, {}, 560);
  ASSERT_EQ(layout.textFont().family(), s.font.family());
  const qreal margin = layout.inkMarginY();
  const QSize size(600, static_cast<int>(layout.height() + 2 * margin));
  auto render = [&] {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(20, margin);
    layout.paint(&painter, QRectF(-20, -margin, size.width(), size.height()));
    return image;
  };
  const QImage before = render();
  WaqfColorMap red;
  for (const WaqfSign& sign : WaqfSigns::all()) red.insert(QString(sign.sign), 0xFFFF0000u);
  const QList<SignRange> signs = layout.paragraph().colouredSigns(true, red);
  ASSERT_GT(signs.size(), 3);
  const int lines = layout.lineCount();
  layout.setSigns(signs);
  const QImage after = render();
  EXPECT_EQ(layout.lineCount(), lines);

  auto inkedNear = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QPoint p(x + dx, y + dy);
        if (before.rect().contains(p) && qGray(before.pixel(p)) < 200) return true;
      }
    return false;
  };
  int redPixels = 0, astray = 0;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      const QColor c = after.pixelColor(x, y);
      if (c.red() < 180 || c.green() > 90 || c.blue() > 90) continue;
      ++redPixels;
      if (!inkedNear(x, y)) ++astray;
    }
  EXPECT_GT(redPixels, 20 * signs.size() / 4);
  EXPECT_LE(astray, redPixels / 50) << "red pixels where the plain text has no ink";
}

INSTANTIATE_TEST_SUITE_P(Faces, SignColourTest, ::testing::Values("Scheherazade New", "Amiri Quran", "Amiri"));

// The Rub el Hizb that opens a verse (written against its first letter, a
// symbol that joins nothing) is drawn in its own colour, as every other
// waqf sign, and a space away from the word it opens, on the same line.
TEST_P(SignColourTest, RubElHizbStandsApartInItsColour) {
  const QChar rub(0x06DE);
  QStringList verses;
  if (test::realAssetsPresent()) {
    AssetStore assets(test::sourceDir());
    verses = parseVerses(*assets.loadText(QStringLiteral("assets/txt/002_al_baqara.txt"))).mid(24, 3);  // 2:25-27
  } else {
    const QString word = QString(QChar(0x0625)) + QChar(0x0646) + QChar(0x0651);
    verses = {word + QStringLiteral(" ") + word, rub + word + QStringLiteral(" ") + word, word};
  }
  ASSERT_EQ(verses[1].at(0), rub);
  VerseStyle s = style(28);
  s.font = face(QString::fromLatin1(GetParam()), 28);
  s.textColor = Qt::black;
  s.markerColor = Qt::black;
  VerseLayout layout;
  layout.layout(VerseParagraph::compose(verses, 24, true, {}), s, {}, 560);
  const int at = layout.paragraph().verseStarts[1];

  // The sign and the word after it: two drawn words on one line, the
  // sign's ink clear of the word's by most of a space.
  QRectF signInk, wordInk;
  int signLine = -1, wordLine = -1;
  for (int line = 0; line < layout.lineCount(); ++line) {
    for (const VerseLayout::DrawnWord& w : layout.drawnWords(line)) {
      QRectF ink;
      for (const QGlyphRun& run : w.runs) ink |= run.boundingRect();
      if (w.start == at) {
        EXPECT_EQ(w.length, 1);
        signInk = ink;
        signLine = line;
      } else if (w.start == at + 1) {
        wordInk = ink;
        wordLine = line;
      }
    }
  }
  ASSERT_FALSE(signInk.isEmpty());
  ASSERT_FALSE(wordInk.isEmpty());
  EXPECT_EQ(signLine, wordLine);
  const qreal space = QFontMetricsF(s.font).horizontalAdvance(QLatin1Char(' '));
  EXPECT_GE(signInk.left() - wordInk.right(), space * 0.6) << "the sign touches the word it opens";

  // Painted in the table's colour (#AB47BC), not in the text's.
  const qreal margin = layout.inkMarginY();
  QImage image(QSize(600, static_cast<int>(layout.height() + 2 * margin)), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.translate(20, margin);
    layout.paint(&painter, QRectF(-20, -margin, image.width(), image.height()));
  }
  const QRect box = signInk.translated(20, margin).toAlignedRect().adjusted(-1, -1, 1, 1);
  int purple = 0, black = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (qGray(c.rgb()) > 200) continue;
      if (c.red() - c.green() > 50 && c.blue() - c.green() > 50) {
        ++purple;
      } else if (qGray(c.rgb()) < 60) {
        ++black;
      }
    }
  EXPECT_GT(purple, 20);
  EXPECT_LT(black, purple / 10) << "the sign is drawn in the text colour";
}

TEST(VerseTextItemTest, LaysOutOnlyWhenItsInputsChange) {
  VerseTextItem item;
  item.setWidth(688);
  item.setFont(arabicFont(26));
  item.setVerses(sampleVerses());
  item.setSurahNumber(2);
  item.ensureLayout();
  EXPECT_EQ(item.layoutCount(), 1);
  EXPECT_GT(item.implicitHeight(), 0);
  item.finishLayout();
  EXPECT_TRUE(item.layoutComplete());
  EXPECT_DOUBLE_EQ(item.implicitHeight(), item.verseLayout().height());

  for (int i = 0; i < 50; ++i) {  // scrolling
    item.setViewportY(i * 123.0);
    item.setViewportHeight(700);
  }
  item.ensureLayout();
  EXPECT_EQ(item.layoutCount(), 1);
  item.setViewportY(0);
  item.updateTiles();

  // Only the text, width and fonts shape the lines; colours, bookmarks and
  // waqf settings repaint the tiles they show in (a bookmark: the one tile
  // with its marker).
  enum Repaint { None, OneTile, AllTiles };
  struct Change {
    const char* name;
    std::function<void()> apply;
    bool relayout;
    Repaint repaint;
  };
  const Change changes[] = {
      {"same bookmarks", [&] { item.setBookmarkedVerses({}); }, false, None},
      {"bookmarks", [&] { item.setBookmarkedVerses({5}); }, false, OneTile},
      {"bookmark off again", [&] { item.setBookmarkedVerses({}); }, false, OneTile},
      {"bookmark below the made tiles", [&] { item.setBookmarkedVerses({39}); }, false, None},
      {"same width", [&] { item.setWidth(688); }, false, None},
      {"marker colour", [&] { item.setMarkerColor(Qt::red); }, false, AllTiles},
      {"text colour", [&] { item.setTextColor(Qt::darkGray); }, false, AllTiles},
      {"waqf off", [&] { item.setWaqfColorsEnabled(false); }, false, AllTiles},
      {"waqf colours",
       [&] {
         item.setWaqfSignColors({{QString(QChar(0x06D6)), 0xFF112233u}});
       },
       false, AllTiles},
      {"same waqf colours",
       [&] {
         item.setWaqfSignColors({{QString(QChar(0x06D6)), 0xFF112233u}});
       },
       false, None},
      {"surah number", [&] { item.setSurahNumber(3); }, false, None},
      {"width", [&] { item.setWidth(500); }, true, AllTiles},
      {"font size", [&] { item.setFont(arabicFont(30)); }, true, AllTiles},
      {"stand-in faces", [&] { item.setFallbackFamilies({QStringLiteral("Amiri Quran")}); }, true, AllTiles},
      {"verse offset", [&] { item.setVerseNumberOffset(141); }, true, AllTiles},
  };
  const int shapedBefore = WordShaper::shared().shapedWordCount();
  for (const auto& c : changes) {
    const int before = item.layoutCount();
    const int painted = item.tilePaintCount();
    c.apply();
    item.updateTiles();  // what the next frame does
    item.verseAtY(10);   // any query lays out when needed
    EXPECT_EQ(item.layoutCount(), before + (c.relayout ? 1 : 0)) << c.name;
    const int repainted = item.tilePaintCount() - painted;
    switch (c.repaint) {
      case None:
        EXPECT_EQ(repainted, 0) << c.name;
        break;
      case OneTile:
        EXPECT_EQ(repainted, 1) << c.name;
        break;
      case AllTiles:
        EXPECT_GE(repainted, 2) << c.name;
        break;
    }
  }
  // New widths, sizes and colours lay the kept shapes out again: no word was
  // shaped again, only the first words of the new stand-in chain.
  EXPECT_LE(WordShaper::shared().shapedWordCount() - shapedBefore, item.verseLayout().paragraph().text.size());
}

// A size change on an open paragraph shapes no word: the shapes are kept in
// font units and serve every size.
TEST(VerseTextItemTest, SizeChangeShapesNothingAgain) {
  VerseTextItem item;
  item.setWidth(688);
  item.setFont(arabicFont(26));
  item.setVerses(sampleVerses());
  item.ensureLayout();
  const int words = WordShaper::shared().shapedWordCount();
  for (int px : {16, 30, 42, 26}) {
    item.setFont(arabicFont(px));
    item.ensureLayout();
    EXPECT_DOUBLE_EQ(item.verseLayout().linePitch(), 1.9 * px);
  }
  item.setWidth(343);
  item.ensureLayout();
  EXPECT_EQ(item.layoutCount(), 6);
  EXPECT_EQ(WordShaper::shared().shapedWordCount(), words);
}

TEST(VerseTextItemTest, TapOnMarkerReportsSurahAndPrintedNumber) {
  VerseTextItem item;
  item.setWidth(600);
  item.setFont(arabicFont(26));
  item.setVerses(sampleVerses().mid(0, 5));
  item.setSurahNumber(3);
  item.setVerseNumberOffset(141);
  item.ensureLayout();
  QSignalSpy spy(&item, &VerseTextItem::markerTapped);
  const auto& paragraph = item.verseLayout().paragraph();
  const QPointF centre = digitCentre(item.verseLayout(), paragraph.markers[2]);
  EXPECT_TRUE(item.tapAt(centre.x(), centre.y()));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
  EXPECT_EQ(spy.at(0).at(1).toInt(), 144);
  EXPECT_FALSE(item.tapAt(item.width() - 2, item.verseLayout().linePitch() / 2));
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace kaltor
