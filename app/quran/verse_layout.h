// Lays out one verse paragraph with QTextLayout (right to left, justified,
// lines placed at a fixed height) and answers position queries and paints
// any horizontal band of it. Lines are made once per layout, either all at
// once (layout()) or in steps from the top (begin() and the extend calls),
// since the cost grows with the lines made; painting and queries only use
// the lines made so far and never lay out again.
// Only the fonts, the text and the width shape the lines. Colours, bookmark
// highlights and waqf-sign colours are applied when painting, so changing
// them keeps the lines.
#pragma once

#include "verse_paragraph.h"

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QRectF>
#include <QSet>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

namespace kaltor {

struct VerseStyle {
  QFont font;  // verse text
  // Used for the whole text when `font`'s face cannot draw all of it (no
  // family: none), so that no word is drawn in pieces from two faces.
  QFont fallbackFont{QString()};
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

  // begin() followed by finish().
  void layout(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses, qreal width);
  // Starts a new layout with no lines made yet.
  void begin(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses, qreal width);
  // Makes lines until they reach height y, hold the text position, or `count`
  // more exist; each stops early at the end of the text.
  void extendToY(qreal y);
  void extendToPosition(int position);
  void extendBy(int count);
  void finish();
  bool isComplete() const { return complete_; }

  // Paint-time settings: none of them changes the lines.
  void setColors(const QColor& text, const QColor& marker, const QColor& bookmark);
  void setBookmarkedVerses(const QSet<int>& verses) { bookmarked_ = verses; }
  // The coloured signs (positions into the paragraph's text); none when the
  // colouring is off. The text must be the laid-out paragraph's.
  void setSigns(const QList<SignRange>& signs) { paragraph_.signs = signs; }
  // The font the verse text is laid out in: the style's font, or its
  // fallback when the style's font cannot draw the text.
  const QFont& textFont() const { return textFont_; }
  // The rectangle of the marker's pill (paragraph coordinates): centred on
  // the drawn digits; empty when its digits are not on a made line.
  QRectF markerPill(const VerseMarker& marker) const;
  // How far the marker's digits are drawn to the left of where the lines
  // put them (0 or less): at a line's end the separator after a number hangs
  // past the line like any trailing space, which would leave the number
  // closer to its verse than elsewhere; it is moved left by that width, into
  // the room of its leading spaces.
  qreal markerShift(const VerseMarker& marker) const;
  // Room to leave beside the column and above the first line (below the
  // last) when painting: marks and signs may be drawn past the line's ends,
  // and some faces place high signs well above their line.
  qreal inkMarginX() const;
  qreal inkMarginY() const;
  // Exact once complete; before that the made lines scaled to the whole text.
  qreal estimatedHeight() const;

  const VerseParagraph& paragraph() const { return paragraph_; }
  const QTextLayout* textLayout() const { return layout_.get(); }
  bool isEmpty() const { return paragraph_.text.isEmpty(); }
  qreal width() const { return width_; }
  qreal height() const { return lineCount() * linePitch_; }
  qreal linePitch() const { return linePitch_; }
  int lineCount() const;

  // The line whose band holds y, clamped to the lines; -1 without lines.
  int lineAt(qreal y) const;
  // The text position of the character under the point; -1 without lines.
  int positionAt(qreal x, qreal y) const;
  // The number printed in the marker under the point, if any.
  std::optional<int> markerAt(qreal x, qreal y) const;
  // Top of the line that holds the text position.
  qreal lineTopOf(int position) const;
  // The 1-based verse (within this paragraph) of the character under the
  // point at half the width and height y; 1 above, count below the text.
  int verseAtY(qreal y) const;

  // Paints the lines whose ink may reach into `band` (paragraph
  // coordinates); the painter's origin is the paragraph's top left.
  void paint(QPainter* painter, const QRectF& band) const;

 private:
  QRectF markerRect(const VerseMarker& marker, int lineIndex) const;
  // The ink of the digits as laid out, and the shift they are drawn with.
  QRectF digitsInk(const VerseMarker& marker, int lineIndex) const;
  qreal markerShift(const VerseMarker& marker, int lineIndex) const;
  void paintLine(QPainter* painter, int lineIndex) const;
  bool addLine();
  int consumed() const;

  VerseParagraph paragraph_;
  VerseStyle style_;
  QFont textFont_;
  QRawFont boldRaw_;  // the text face in bold, for coloured signs
  QSet<int> bookmarked_;
  std::unique_ptr<QTextLayout> layout_;
  qreal width_ = 0;
  qreal linePitch_ = 0;
  bool complete_ = true;
};

}  // namespace kaltor
