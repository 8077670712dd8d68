// Lays out one verse paragraph with QTextLayout (right to left, justified,
// lines placed at a fixed height) and answers position queries and paints
// any horizontal band of it. Lines are made once per layout, either all at
// once (layout()) or in steps from the top (begin() and the extend calls),
// since the cost grows with the lines made; painting and queries only use
// the lines made so far and never lay out again.
#pragma once

#include "verse_paragraph.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSet>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

namespace kaltor {

struct VerseStyle {
  QFont font;                    // verse text
  QFont markerFont;              // verse-number markers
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
  void layout(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses,
              qreal width);
  // Starts a new layout with no lines made yet.
  void begin(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses,
             qreal width);
  // Makes lines until they reach height y, hold the text position, or `count`
  // more exist; each stops early at the end of the text.
  void extendToY(qreal y);
  void extendToPosition(int position);
  void extendBy(int count);
  void finish();
  bool isComplete() const { return complete_; }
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

  // Paints the lines that intersect `band` (paragraph coordinates); the
  // painter's origin is the paragraph's top left.
  void paint(QPainter* painter, const QRectF& band) const;

 private:
  QRectF markerRect(const VerseMarker& marker, int lineIndex) const;
  bool addLine();
  int consumed() const;

  VerseParagraph paragraph_;
  VerseStyle style_;
  QSet<int> bookmarked_;
  std::unique_ptr<QTextLayout> layout_;
  qreal width_ = 0;
  qreal linePitch_ = 0;
  bool complete_ = true;
};

}  // namespace kaltor
