#include "verse_layout.h"

#include <QPainter>
#include <QGlyphRun>
#include <QPainterPath>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace kaltor {
namespace {

qreal pixelSizeOf(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  if (font.pointSizeF() > 0) return font.pointSizeF() * 96.0 / 72.0;
  return 16;
}

QColor withAlpha(QColor c, qreal alpha) {
  c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
  return c;
}

}  // namespace

VerseLayout::VerseLayout() = default;
VerseLayout::~VerseLayout() = default;

int VerseLayout::lineCount() const { return layout_ ? layout_->lineCount() : 0; }

void VerseLayout::layout(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses,
                         qreal width) {
  begin(paragraph, style, bookmarkedVerses, width);
  finish();
}

namespace {

// The laid-out text: the paragraph with the spaces that lead up to each
// verse number (the separator's and the marker's own) made non-breaking, so
// a number always ends the line of its verse instead of starting the next
// line, where its pill would sit against the next verse's first word. Same
// length, so every offset stays valid.
QString withNumbersKeptOnTheirVerse(const VerseParagraph& paragraph) {
  QString text = paragraph.text;
  const auto keep = [&text](int i) {
    if (i >= 0 && i < text.size() && text[i] == QLatin1Char(' ')) text[i] = QChar::Nbsp;
  };
  for (const VerseMarker& m : paragraph.markers) {
    for (int i = m.start - 5; i < m.start; ++i) keep(i);  // separator before the number
    for (int i = m.start; i < m.start + 4; ++i) keep(i);  // the marker's leading spaces
  }
  return text;
}

}  // namespace

void VerseLayout::begin(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses,
                        qreal width) {
  paragraph_ = paragraph;
  style_ = style;
  bookmarked_ = bookmarkedVerses;
  width_ = std::max<qreal>(0, width);
  linePitch_ = style.lineHeightFactor * pixelSizeOf(style.font);
  layout_ = std::make_unique<QTextLayout>(withNumbersKeptOnTheirVerse(paragraph_), style_.font);
  layout_->setCacheEnabled(true);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignJustify);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_->setTextOption(option);

  QList<QTextLayout::FormatRange> formats;
  formats.reserve(paragraph_.signs.size() + paragraph_.markers.size());
  // Each sign is coloured in its own one-unit range; the base letter keeps
  // the plain format so that the word's joining is untouched.
  for (const SignRange& sign : paragraph_.signs) {
    QTextLayout::FormatRange range;
    range.start = sign.start;
    range.length = 1;
    range.format.setForeground(sign.color);
    range.format.setFontWeight(QFont::Bold);
    formats.append(range);
  }
  for (const VerseMarker& marker : paragraph_.markers) {
    const bool marked = bookmarked_.contains(marker.verseNumber);
    QTextLayout::FormatRange range;
    range.start = marker.start;
    range.length = marker.length;
    range.format.setFont(style_.markerFont);
    range.format.setForeground(marked ? style_.bookmarkColor : style_.markerColor);
    formats.append(range);
  }
  layout_->setFormats(formats);
  layout_->beginLayout();
  complete_ = false;
  if (paragraph_.text.isEmpty()) finish();
}

bool VerseLayout::addLine() {
  if (complete_) return false;
  QTextLine line = layout_->createLine();
  if (!line.isValid()) {
    layout_->endLayout();
    complete_ = true;
    return false;
  }
  line.setLineWidth(width_);
  const qreal top = line.lineNumber() * linePitch_;
  line.setPosition(QPointF(0, top + (linePitch_ - line.height()) / 2));
  return true;
}

int VerseLayout::consumed() const {
  const int n = lineCount();
  if (n == 0) return 0;
  const QTextLine last = layout_->lineAt(n - 1);
  return last.textStart() + last.textLength();
}

void VerseLayout::extendToY(qreal y) {
  while (!complete_ && lineCount() * linePitch_ <= y) addLine();
}

void VerseLayout::extendToPosition(int position) {
  while (!complete_ && consumed() <= position) addLine();
}

void VerseLayout::extendBy(int count) {
  for (int i = 0; i < count && addLine(); ++i) {
  }
}

void VerseLayout::finish() {
  while (addLine()) {
  }
}

qreal VerseLayout::estimatedHeight() const {
  if (complete_) return height();
  const int done = consumed();
  if (done <= 0) return height();
  return height() * static_cast<qreal>(paragraph_.text.size()) / done;
}

int VerseLayout::lineAt(qreal y) const {
  const int count = lineCount();
  if (count == 0) return -1;
  const int i = static_cast<int>(std::floor(y / linePitch_));
  return std::clamp(i, 0, count - 1);
}

int VerseLayout::positionAt(qreal x, qreal y) const {
  const int i = lineAt(y);
  if (i < 0) return -1;
  return layout_->lineAt(i).xToCursor(x, QTextLine::CursorOnCharacter);
}

std::optional<int> VerseLayout::markerAt(qreal x, qreal y) const {
  if (y < 0 || y >= height()) return std::nullopt;
  const int i = lineAt(y);
  if (i < 0) return std::nullopt;
  // The character under x first; inside the left-to-right digits of a marker
  // at a line's end xToCursor can name a neighbour, so the markers of the
  // line are then matched by their drawn extent.
  const QTextLine line = layout_->lineAt(i);
  const int position = line.xToCursor(x, QTextLine::CursorOnCharacter);
  const auto& markers = paragraph_.markers;
  const QRectF band(0, i * linePitch_, width_, linePitch_);
  auto hit = [&](const VerseMarker& m) {
    const QRectF pill = markerRect(m, i);
    // The pill widened a little, over the line's whole height.
    return !pill.isEmpty() && QRectF(pill.left() - 6, band.top(), pill.width() + 12, band.height()).contains(x, y);
  };
  auto it = std::upper_bound(markers.begin(), markers.end(), position,
                             [](int pos, const VerseMarker& m) { return pos < m.start; });
  if (it != markers.begin() && position < std::prev(it)->start + std::prev(it)->length && hit(*std::prev(it))) {
    return std::prev(it)->verseNumber;
  }
  const int lineStart = line.textStart();
  const int lineEnd = lineStart + line.textLength();
  it = std::upper_bound(markers.begin(), markers.end(), lineStart,
                        [](int pos, const VerseMarker& m) { return pos < m.start + m.length; });
  for (; it != markers.end() && it->start < lineEnd; ++it) {
    if (hit(*it)) return it->verseNumber;
  }
  return std::nullopt;
}

qreal VerseLayout::lineTopOf(int position) const {
  if (!layout_ || lineCount() == 0) return 0;
  const QTextLine line = layout_->lineForTextPosition(std::clamp<int>(position, 0, paragraph_.text.size()));
  if (!line.isValid()) return (lineCount() - 1) * linePitch_;
  return line.lineNumber() * linePitch_;
}

int VerseLayout::verseAtY(qreal y) const {
  const int count = paragraph_.verseCount();
  if (count == 0 || lineCount() == 0) return 1;
  if (y < 0) return 1;
  if (y > height()) return count;
  return std::clamp(paragraph_.verseAt(positionAt(width_ / 2, y)), 1, count);
}

QRectF VerseLayout::markerRect(const VerseMarker& marker, int lineIndex) const {
  // The pill behind the number: the drawn extent of the digits (between the
  // two marks), widened a little; empty when the digits are on another line.
  const QTextLine line = layout_->lineAt(lineIndex);
  const int from = std::max(marker.start + 5, line.textStart());
  const int to = std::min(marker.start + marker.length - 5, line.textStart() + line.textLength());
  if (from >= to) return {};
  QRectF glyphs;
  for (const QGlyphRun& run : line.glyphRuns(from, to - from)) glyphs |= run.boundingRect();
  if (glyphs.isEmpty()) {
    qreal x0 = line.cursorToX(from), x1 = line.cursorToX(to);
    if (x0 > x1) std::swap(x0, x1);
    glyphs = QRectF(x0, 0, x1 - x0, 1);
  }
  const qreal px = pixelSizeOf(style_.markerFont);
  const qreal h = px * 1.8;
  QRectF rect(glyphs.left() - px * 0.6, lineIndex * linePitch_ + (linePitch_ - h) / 2, glyphs.width() + px * 1.2, h);
  if (rect.width() < rect.height()) rect.adjust(-(h - rect.width()) / 2, 0, (h - rect.width()) / 2, 0);
  return rect;
}

void VerseLayout::paint(QPainter* painter, const QRectF& band) const {
  if (!layout_ || lineCount() == 0) return;
  const int first = lineAt(band.top());
  const int last = lineAt(band.bottom());
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  const auto& markers = paragraph_.markers;
  for (int i = first; i <= last; ++i) {
    const QTextLine line = layout_->lineAt(i);
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    auto it = std::upper_bound(markers.begin(), markers.end(), lineStart,
                               [](int pos, const VerseMarker& m) { return pos < m.start + m.length; });
    for (; it != markers.end() && it->start < lineEnd; ++it) {
      const QRectF rect = markerRect(*it, i);
      if (rect.isEmpty()) continue;
      const bool marked = bookmarked_.contains(it->verseNumber);
      painter->setBrush(marked ? withAlpha(style_.bookmarkColor, 0.30) : withAlpha(style_.markerColor, 0.15));
      painter->drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    }
  }
  painter->setPen(style_.textColor);
  painter->setBrush(Qt::NoBrush);
  for (int i = first; i <= last; ++i) layout_->lineAt(i).draw(painter, QPointF(0, 0));
  painter->restore();
}

}  // namespace kaltor
