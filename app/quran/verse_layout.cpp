#include "verse_layout.h"

#include "shell/arabic_fonts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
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

// The laid-out text: the paragraph with the spaces around each verse number
// (the separator's before it and the marker's own on both sides) made
// non-breaking. A number then always ends the line of its verse instead of
// starting the next line, where its pill would sit against the next verse's
// first word; and a line breaks only after the separator that follows a
// number, so a number at a line's end keeps all its spaces between it and
// its verse. Same length, so every offset stays valid.
QString withNumbersKeptOnTheirVerse(const VerseParagraph& paragraph) {
  QString text = paragraph.text;
  const auto keep = [&text](int i) {
    if (i >= 0 && i < text.size() && text[i] == QLatin1Char(' ')) text[i] = QChar::Nbsp;
  };
  for (const VerseMarker& m : paragraph.markers) {
    for (int i = m.start - 5; i < m.start; ++i) keep(i);                        // separator before the number
    for (int i = m.start; i < m.start + 4; ++i) keep(i);                        // the marker's leading spaces
    for (int i = m.start + m.length - 4; i < m.start + m.length; ++i) keep(i);  // and its trailing ones
  }
  return text;
}

// The verse text of the paragraph, without the markers (drawn in the marker
// font).
QString verseTextOf(const VerseParagraph& paragraph) {
  QString out;
  out.reserve(paragraph.text.size());
  int from = 0;
  for (const VerseMarker& m : paragraph.markers) {
    out += QStringView(paragraph.text).mid(from, m.start - from);
    from = m.start + m.length;
  }
  out += QStringView(paragraph.text).mid(from);
  return out;
}

}  // namespace

void VerseLayout::begin(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses,
                        qreal width) {
  paragraph_ = paragraph;
  style_ = style;
  bookmarked_ = bookmarkedVerses;
  width_ = std::max<qreal>(0, width);
  linePitch_ = style.lineHeightFactor * pixelSizeOf(style.font);
  textFont_ = style.font;
  if (!style.fallbackFont.family().isEmpty() && !paragraph_.text.isEmpty()) {
    textFont_ = ArabicFonts::firstDrawing({style.font, style.fallbackFont}, verseTextOf(paragraph_));
  }
  QFont bold = textFont_;
  bold.setWeight(QFont::Bold);
  boldRaw_ = QRawFont::fromFont(bold);
  layout_ = std::make_unique<QTextLayout>(withNumbersKeptOnTheirVerse(paragraph_), textFont_);
  layout_->setCacheEnabled(true);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignJustify);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_->setTextOption(option);

  // Only the markers have a format of their own (their font). Signs keep the
  // text's format: a range of their own would shape them apart from their
  // letter and move them; they are coloured when painting.
  QList<QTextLayout::FormatRange> formats;
  formats.reserve(paragraph_.markers.size());
  for (const VerseMarker& marker : paragraph_.markers) {
    QTextLayout::FormatRange range;
    range.start = marker.start;
    range.length = marker.length;
    range.format.setFont(style_.markerFont);
    formats.append(range);
  }
  layout_->setFormats(formats);
  layout_->beginLayout();
  complete_ = false;
  if (paragraph_.text.isEmpty()) finish();
}

void VerseLayout::setColors(const QColor& text, const QColor& marker, const QColor& bookmark) {
  style_.textColor = text;
  style_.markerColor = marker;
  style_.bookmarkColor = bookmark;
}

qreal VerseLayout::inkMarginX() const { return std::ceil(pixelSizeOf(textFont_)); }

qreal VerseLayout::inkMarginY() const {
  const QFontMetricsF metrics(textFont_);
  return std::ceil(std::max(pixelSizeOf(textFont_), metrics.ascent() + metrics.descent() - linePitch_ / 2));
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

QRectF VerseLayout::markerPill(const VerseMarker& marker) const {
  if (!layout_ || lineCount() == 0) return {};
  const int digits = marker.start + 5;
  if (digits >= consumed()) return {};
  const QTextLine line = layout_->lineForTextPosition(digits);
  if (!line.isValid()) return {};
  return markerRect(marker, line.lineNumber());
}

qreal VerseLayout::markerShift(const VerseMarker& marker) const {
  if (!layout_ || lineCount() == 0 || marker.start + 5 >= consumed()) return 0;
  const QTextLine line = layout_->lineForTextPosition(marker.start + 5);
  return line.isValid() ? markerShift(marker, line.lineNumber()) : 0;
}

QRectF VerseLayout::digitsInk(const VerseMarker& marker, int lineIndex) const {
  const QTextLine line = layout_->lineAt(lineIndex);
  const int from = std::max(marker.start + 5, line.textStart());
  const int to = std::min(marker.start + marker.length - 5, line.textStart() + line.textLength());
  if (from >= to) return {};
  QRectF ink;
  for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype g = 0; g < glyphs.size(); ++g) {
      const QRectF box = font.boundingRect(glyphs[g]).translated(positions[g]);
      if (!box.isEmpty()) ink |= box;
    }
  }
  if (ink.isEmpty()) {
    qreal x0 = line.cursorToX(from), x1 = line.cursorToX(to);
    if (x0 > x1) std::swap(x0, x1);
    const qreal capHeight = QFontMetricsF(style_.markerFont).capHeight();
    ink = QRectF(x0, line.y() + line.ascent() - capHeight, x1 - x0, capHeight);
  }
  return ink;
}

qreal VerseLayout::markerShift(const VerseMarker& marker, int lineIndex) const {
  const QTextLine line = layout_->lineAt(lineIndex);
  const int lineEnd = line.textStart() + line.textLength();
  const int separatorEnd = marker.start + marker.length + 5;
  // Only where the line ends in the separator after this number.
  if (lineEnd > separatorEnd || lineEnd < marker.start + marker.length) return 0;
  const QRectF ink = digitsInk(marker, lineIndex);
  if (ink.isEmpty()) return 0;
  const qreal hung = QFontMetricsF(textFont_).horizontalAdvance(QStringLiteral("   "));
  const qreal px = pixelSizeOf(style_.markerFont);
  const qreal pillLeft = ink.center().x() - std::max(px * 1.8, ink.width() + px * 1.2) / 2;
  return -std::clamp<qreal>(pillLeft, 0, hung);
}

QRectF VerseLayout::markerRect(const VerseMarker& marker, int lineIndex) const {
  // The pill behind the number, centred on the ink of the digits (between
  // the two marks); empty when the digits are on another line.
  const QRectF ink = digitsInk(marker, lineIndex);
  if (ink.isEmpty()) return {};
  const qreal px = pixelSizeOf(style_.markerFont);
  const qreal h = px * 1.8;
  const qreal w = std::max(h, ink.width() + px * 1.2);
  return {ink.center().x() - w / 2 + markerShift(marker, lineIndex), ink.center().y() - h / 2, w, h};
}

namespace {

// Glyph `index` of a run as a run of its own, in `font`.
QGlyphRun singleGlyph(const QRawFont& font, quint32 glyph, const QPointF& position) {
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes({glyph});
  run.setPositions({position});
  return run;
}

bool samePoint(const QPointF& a, const QPointF& b) {
  return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

}  // namespace

void VerseLayout::paintLine(QPainter* painter, int lineIndex) const {
  const QTextLine line = layout_->lineAt(lineIndex);
  const int lineStart = line.textStart();
  const int lineEnd = lineStart + line.textLength();
  const auto& markers = paragraph_.markers;
  const auto& signs = paragraph_.signs;
  auto marker = std::upper_bound(markers.begin(), markers.end(), lineStart,
                                 [](int pos, const VerseMarker& m) { return pos < m.start + m.length; });
  auto sign = std::lower_bound(signs.begin(), signs.end(), lineStart,
                               [](const SignRange& s, int pos) { return s.start < pos; });

  // Text between markers in the text colour, except the coloured signs: each
  // is drawn alone in its colour and in bold, where the shaping put it.
  const auto paintText = [&](int from, int to) {
    if (from >= to) return;
    struct Coloured {
      QGlyphRun run;
      quint32 glyph;
      QPointF position;
      QColor color;
    };
    QList<Coloured> coloured;
    for (; sign != signs.end() && sign->start < to; ++sign) {
      if (sign->start < from) continue;
      const QString ch = paragraph_.text.mid(sign->start, 1);
      for (const QGlyphRun& cluster : line.glyphRuns(sign->start, 1)) {
        const QRawFont font = cluster.rawFont();
        const QList<quint32> nominal = font.glyphIndexesForString(ch);
        if (nominal.isEmpty() || nominal.first() == 0) continue;
        const QList<quint32> glyphs = cluster.glyphIndexes();
        const QList<QPointF> positions = cluster.positions();
        for (qsizetype g = glyphs.size() - 1; g >= 0; --g) {
          if (glyphs[g] != nominal.first()) continue;
          QRawFont paintFont = font;
          quint32 paintGlyph = glyphs[g];
          if (boldRaw_.isValid() && boldRaw_.familyName() == font.familyName()) {
            const QList<quint32> bold = boldRaw_.glyphIndexesForString(ch);
            if (!bold.isEmpty() && bold.first() != 0) {
              paintFont = boldRaw_;
              paintGlyph = bold.first();
            }
          }
          coloured.append({singleGlyph(paintFont, paintGlyph, positions[g]), glyphs[g], positions[g], sign->color});
          break;
        }
      }
    }
    painter->setPen(style_.textColor);
    for (QGlyphRun run : line.glyphRuns(from, to - from)) {
      if (!coloured.isEmpty()) {
        QList<quint32> glyphs = run.glyphIndexes();
        QList<QPointF> positions = run.positions();
        bool dropped = false;
        for (qsizetype g = glyphs.size() - 1; g >= 0; --g) {
          for (const Coloured& c : coloured) {
            if (glyphs[g] == c.glyph && samePoint(positions[g], c.position)) {
              glyphs.removeAt(g);
              positions.removeAt(g);
              dropped = true;
              break;
            }
          }
        }
        if (dropped) {
          if (glyphs.isEmpty()) continue;
          run.setGlyphIndexes(glyphs);
          run.setPositions(positions);
        }
      }
      painter->drawGlyphRun(QPointF(0, 0), run);
    }
    for (const Coloured& c : coloured) {
      painter->setPen(c.color);
      painter->drawGlyphRun(QPointF(0, 0), c.run);
    }
  };

  int from = lineStart;
  for (; marker != markers.end() && marker->start < lineEnd; ++marker) {
    paintText(from, std::max(from, marker->start));
    const int mFrom = std::max(marker->start, lineStart);
    const int mTo = std::min(marker->start + marker->length, lineEnd);
    painter->setPen(bookmarked_.contains(marker->verseNumber) ? style_.bookmarkColor : style_.markerColor);
    if (mFrom < mTo) {
      const QPointF shift(markerShift(*marker, lineIndex), 0);
      for (const QGlyphRun& run : line.glyphRuns(mFrom, mTo - mFrom)) painter->drawGlyphRun(shift, run);
    }
    from = std::max(from, mTo);
  }
  paintText(from, lineEnd);
}

void VerseLayout::paint(QPainter* painter, const QRectF& band) const {
  if (!layout_ || lineCount() == 0) return;
  // A line's marks may reach into the bands of its neighbours.
  const int first = lineAt(band.top() - linePitch_);
  const int last = lineAt(band.bottom() + linePitch_);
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
      painter->setPen(Qt::NoPen);
      painter->setBrush(marked ? withAlpha(style_.bookmarkColor, 0.30) : withAlpha(style_.markerColor, 0.15));
      painter->drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    }
  }
  painter->setBrush(Qt::NoBrush);
  for (int i = first; i <= last; ++i) paintLine(painter, i);
  painter->restore();
}

}  // namespace kaltor
