// Lays out one verse paragraph: right to left, every line but the last
// justified edge to edge (ink and number pills included), lines at a fixed
// height; answers position queries and paints any horizontal band of it.
// Each word is shaped once by the shared word shaper, in font units, so a
// new width or size only breaks and places the kept shapes again. Colours,
// bookmark highlights and waqf-sign colours are applied when painting, so
// changing them keeps the lines.
#pragma once

#include "quran/verse_paragraph.h"

#include "arabic_text/rtl_line_setter.h"
#include "arabic_text/shaped_text.h"
#include "arabic_text/word_shaper.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class QPainter;

namespace kaltor {

struct VerseStyle {
  QFont font;  // verse text: the chosen face and size
  // The faces that may stand in for `font`'s where it lacks a character
  // (a mark, or a character that joins nothing), in order.
  QStringList fallbackFamilies;
  QFont markerFont;  // verse-number markers
  QColor textColor = Qt::black;
  QColor markerColor = Qt::darkGreen;
  QColor bookmarkColor = Qt::blue;
  qreal lineHeightFactor = 1.9;  // line pitch = factor x font pixel size
};

class VerseLayout {
 public:
  VerseLayout();
  ~VerseLayout();

  // Another shaper than the shared one (tests, benchmarks); it must outlive
  // the layout.
  void setShaper(WordShaper* shaper) { shaper_ = shaper; }

  // Makes every line of the paragraph (shaping the words no shape is kept
  // for).
  void layout(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses, qreal width);

  // Paint-time settings: none of them changes the lines.
  void setColors(const QColor& text, const QColor& marker, const QColor& bookmark);
  void setBookmarkedVerses(const QSet<int>& verses) { bookmarked_ = verses; }
  // The coloured signs (positions into the paragraph's text); none when the
  // colouring is off. The text must be the laid-out paragraph's.
  void setSigns(const QList<SignRange>& signs);
  const QFont& textFont() const { return style_.font; }
  // The pill behind a marker's number (paragraph coordinates).
  QRectF markerPill(const VerseMarker& marker) const;
  // Room to leave beside the column and above the first line (below the
  // last) when painting: high marks may reach above their line.
  qreal inkMarginX() const { return 2; }
  qreal inkMarginY() const { return inkMarginY_; }

  const VerseParagraph& paragraph() const { return paragraph_; }
  bool isEmpty() const { return paragraph_.text.isEmpty(); }
  qreal width() const { return width_; }
  qreal height() const { return lineCount() * linePitch_; }
  qreal linePitch() const { return linePitch_; }
  int lineCount() const { return static_cast<int>(setting_.lineStart.size()); }

  // The line whose band holds y, clamped to the lines; -1 without lines.
  int lineAt(qreal y) const;
  // The text position where the item under the point (or nearest to it on
  // its line) begins; -1 without lines.
  int positionAt(qreal x, qreal y) const;
  // The text position where a line begins.
  int lineStartPosition(int line) const;
  // The number printed in the marker under the point, if any.
  std::optional<int> markerAt(qreal x, qreal y) const;
  // Top of the line that holds the text position.
  qreal lineTopOf(int position) const;
  // The 1-based verse (within this paragraph) of the character under the
  // point at half the width and height y; 1 above, count below the text.
  int verseAtY(qreal y) const;
  // The ink of a line as laid out (glyphs and pills), paragraph coordinates.
  QRectF lineInk(int line) const;
  // Where a verse (1-based within the paragraph) lies: on each of its lines
  // in turn, the stretch its words and its number take.
  struct LineSpan {
    int line = 0;
    qreal left = 0;
    qreal right = 0;
  };
  QList<LineSpan> verseSpans(int verse) const;
  // The box of the word or number that holds a text position, paragraph
  // coordinates; empty without lines.
  QRectF itemBox(int position) const;

  // One word as it is drawn: its text range and its glyph runs (paragraph
  // coordinates, at the drawn size).
  struct DrawnWord {
    int start = 0;
    int length = 0;
    QList<QGlyphRun> runs;
  };
  QList<DrawnWord> drawnWords(int line) const;

  // Paints the lines whose ink may reach into `band` (paragraph
  // coordinates); the painter's origin is the paragraph's top left.
  void paint(QPainter* painter, const QRectF& band) const;
  // Paints the lines first..last alone.
  void paintLines(QPainter* painter, int first, int last) const;

 private:
  struct Item {
    int start = 0;
    int length = 0;
    const ShapedWord* word = nullptr;  // none: a marker
    int marker = -1;                   // index into the paragraph's markers
  };
  qreal baselineOf(int line) const { return line * linePitch_ + baseline_; }
  qreal scaleOf(int line) const { return setting_.scale.value(line, 1); }
  int lineEnd(int line) const;
  int itemAt(int position) const;
  QRectF pillRect(int item) const;
  qreal itemWidth(int item) const;
  QRawFont markerFontAt(qreal pixelSize) const;
  void paintLine(QPainter* painter, int line) const;

  WordShaper* shaper_ = nullptr;
  std::shared_ptr<const FaceChain> chain_;
  ChainFonts fonts_;
  VerseParagraph paragraph_;
  VerseStyle style_;
  QSet<int> bookmarked_;
  QHash<int, QColor> signColours_;  // by text position
  QList<Item> items_;
  LineSetting setting_;
  qreal width_ = 0;
  qreal linePitch_ = 0;
  qreal pixelSize_ = 0;
  qreal unitScale_ = 0;  // pixels per font unit of the chosen face
  qreal baseline_ = 0;   // from a line's top
  qreal inkMarginY_ = 0;
  // Markers: the marker face and its digits' glyphs.
  QRawFont markerRaw_;
  qreal digitsTop_ = 0, digitsBottom_ = 0;  // ink of the digits, from the baseline
  mutable QHash<qint64, QRawFont> markerFonts_;
};

}  // namespace kaltor
