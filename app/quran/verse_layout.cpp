/*
 * Turns a paragraph into words and number pills placed on justified right-to-left lines, tells
 * where verses and points lie, and paints the result. layout() comes first: it splits the text
 * into items_, has the words shaped, and keeps the line starts and x positions in setting_. An
 * item has the same index in items_ and in setting_.x, so hit tests, boxes and painting walk the
 * same numbers. Each line has a scale that applies to its glyphs and pills alike, so widths depend
 * on the line. Colours and signs are looked up while painting and can change without a new layout.
 */
#include "quran/verse_layout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kaltor {
namespace {

// A QFont holds either a pixel or a point size and reports the other as -1. 12 pt gives 12 * 96 /
// 72 = 16 px, which is also the size used when neither is set.
qreal pixelSizeOf(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  if (font.pointSizeF() > 0) return font.pointSizeF() * 96.0 / 72.0;
  return 16;
}

QColor withAlpha(QColor c, qreal alpha) {
  c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
  return c;
}

// Format characters split words just as spaces do, but addWords gives them no width.
bool isGap(QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; }

// ARABIC START OF RUB EL HIZB: a symbol that opens a verse, written against
// the verse's first letter without joining it.
bool opensApart(QChar c) { return c.unicode() == 0x06DE; }

}  // namespace

VerseLayout::VerseLayout() = default;
VerseLayout::~VerseLayout() = default;

void VerseLayout::layout(const VerseParagraph& paragraph, const VerseStyle& style, const QSet<int>& bookmarkedVerses,
                         qreal width) {
  paragraph_ = paragraph;
  style_ = style;
  bookmarked_ = bookmarkedVerses;
  width_ = std::max<qreal>(0, width);
  pixelSize_ = pixelSizeOf(style.font);
  linePitch_ = style.lineHeightFactor * pixelSize_;
  // Emptied before the early return below, so an empty text or an invalid chain keeps no items or
  // lines of the previous layout.
  items_.clear();
  setting_ = {};
  // The cache is keyed by size alone, so fonts of the former marker face have to go.
  markerFonts_.clear();
  inkMarginY_ = 0;
  setSigns(paragraph_.signs);
  WordShaper& shaper = shaper_ ? *shaper_ : WordShaper::shared();
  chain_ = shaper.chain(QStringList{style.font.family()} + style.fallbackFamilies, style.font.weight());
  fonts_.setChain(chain_);
  if (paragraph_.text.isEmpty() || !chain_->isValid()) return;
  // Takes the shaper's font units to pixels: at 24 px with 2048 units per em, an advance of 1024
  // becomes 12 px.
  unitScale_ = pixelSize_ / chain_->unitsPerEm[0];
  const QRawFont& face = chain_->faces[0];
  // Centres the face's ascent and descent in the line: with a pitch of 40, an ascent of 20 and a
  // descent of 8 the baseline is at (40 + 12) / 2 = 26, which leaves 6 px free above and below.
  baseline_ = (linePitch_ + (face.ascent() - face.descent()) * unitScale_) / 2;

  // The markers' face and the ink of its digits.
  QFont markerFont = style.markerFont;
  // Unhinted advances grow evenly with the size, which pillRect() relies on when it multiplies
  // them by a line's scale.
  markerFont.setHintingPreference(QFont::PreferNoHinting);
  markerRaw_ = QRawFont::fromFont(markerFont);
  const qreal markerPx = pixelSizeOf(style.markerFont);
  QRectF digitsInk;
  for (quint32 g : markerRaw_.glyphIndexesForString(QStringLiteral("0123456789"))) {
    digitsInk |= markerRaw_.boundingRect(g);
  }
  // Taken over all ten digits, so pills on one line sit at the same height whatever their number.
  // Values above the baseline are negative.
  digitsTop_ = digitsInk.top();
  digitsBottom_ = digitsInk.bottom();
  const QList<quint32> markerSpaceGlyph = markerRaw_.glyphIndexesForString(QStringLiteral(" "));
  const qreal markerSpace = markerRaw_.advancesForGlyphIndexes(markerSpaceGlyph).value(0).x();
  const qreal textSpace = chain_->spaceAdvance * unitScale_;
  // Between a verse and its number, and the number and the next verse: the
  // separator's three spaces and the marker's four, less the pill's rim.
  const qreal markerGap = std::max(textSpace, 3 * textSpace + 4 * markerSpace - 0.6 * markerPx);

  // Items: the words and the markers, in text order.
  QStringList words;
  QList<LineItem> lineItems;
  qreal gap = 0;
  bool afterMarker = false;
  const QString& text = paragraph_.text;
  const auto addWords = [&](int from, int to) {
    int i = from;
    while (i < to) {
      if (isGap(text.at(i))) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) {
          // Gaps add up until the next word takes them, so two spaces in a row set it twice as far
          // away.
          gap += textSpace;
        } else if (c.isSpace()) {
          const int f = chain_->faceFor(c.unicode());
          // Other kinds of space take their advance from the face that has them; where no face
          // does, or the advance is zero, half a plain space stands in.
          const QList<quint32> g = f >= 0 ? chain_->faces[f].glyphIndexesForString(QString(c)) : QList<quint32>{};
          const qreal advance = g.isEmpty() ? 0 : chain_->faces[f].advancesForGlyphIndexes(g).value(0).x();
          // Each face has its own units per em, so unitScale_, which belongs to the first face,
          // would be wrong here.
          gap += advance > 0 ? advance * pixelSize_ / chain_->unitsPerEm[f] : textSpace / 2;
        }
        ++i;
        continue;
      }
      int end = i;
      while (end < to && !isGap(text.at(end))) ++end;
      // A sign that opens a verse and joins nothing (the Rub el Hizb, written
      // against the first letter) stands apart from the word, a space away
      // and on the same line; the word keeps its joining.
      const bool signApart = end - i > 1 && opensApart(text.at(i));
      // A marker index of -1 means a word; its shaped form is filled in once all the words have
      // been shaped together.
      items_.append({i, signApart ? 1 : end - i, nullptr, -1});
      words.append(text.mid(i, signApart ? 1 : end - i));
      LineItem item;
      // After a number the text's own spaces are dropped in favour of markerGap, so verses start
      // at an even distance however the separator is written.
      item.gapBefore = afterMarker ? markerGap : gap;
      lineItems.append(item);
      if (signApart) {
        items_.append({i + 1, end - i - 1, nullptr, -1});
        words.append(text.mid(i + 1, end - i - 1));
        LineItem rest;
        rest.gapBefore = textSpace;
        rest.breakBefore = false;
        lineItems.append(rest);
      }
      gap = 0;
      afterMarker = false;
      i = end;
    }
  };
  int position = 0;
  const auto& markers = paragraph_.markers;
  for (int m = 0; m < markers.size(); ++m) {
    addWords(position, markers[m].start);
    const QString digits = QString::number(markers[m].verseNumber);
    const QList<qreal> digitsAdvance = [&] {
      QList<qreal> out;
      for (const QPointF& a : markerRaw_.advancesForGlyphIndexes(markerRaw_.glyphIndexesForString(digits)))
        out.append(a.x());
      return out;
    }();
    qreal digitsWidth = 0;
    for (qreal a : digitsAdvance) digitsWidth += a;
    // The pill is at least as wide as it is high. With a 10 px marker font, digits 5 px wide give
    // max(18, 17) = 18 and digits 15 px wide give max(18, 27) = 27. pillRect() repeats this
    // formula, so the two must change together or the drawn pill no longer fits its place on the
    // line.
    const qreal pillWidth = std::max(markerPx * 1.8, digitsWidth + markerPx * 1.2);
    items_.append({markers[m].start, markers[m].length, nullptr, m});
    LineItem item;
    item.advance = pillWidth;
    item.inkLeft = 0;
    item.inkRight = pillWidth;
    item.gapBefore = markerGap;
    item.breakBefore = false;  // a number ends the line of its verse
    lineItems.append(item);
    gap = 0;
    afterMarker = true;
    position = markers[m].start + markers[m].length;
  }
  addWords(position, static_cast<int>(text.size()));

  const QList<const ShapedWord*> shaped = shaper.shape(*chain_, words);
  // The shaped list holds words only, so it has its own counter, which stands still at a marker.
  // Markers keep a null word, and later code tells them apart by it.
  for (int i = 0, w = 0; i < items_.size(); ++i) {
    if (items_[i].marker >= 0) continue;
    const ShapedWord* word = shaped[w++];
    items_[i].word = word;
    LineItem& item = lineItems[i];
    item.advance = word->advance * unitScale_;
    // A word without ink is given its whole advance as extent, because an empty rectangle would
    // tell the line setter nothing about its edges.
    if (word->ink.isEmpty()) {
      item.inkLeft = 0;
      item.inkRight = item.advance;
    } else {
      item.inkLeft = word->ink.left() * unitScale_;
      item.inkRight = word->ink.right() * unitScale_;
    }
  }
  setting_ = setRightToLeftLines(lineItems, width_, LineAlignment::justified);

  // How far ink reaches past the lines' bands.
  for (int line = 0; line < lineCount(); ++line) {
    const QRectF ink = lineInk(line);
    if (ink.isEmpty()) continue;
    inkMarginY_ = std::max({inkMarginY_, line * linePitch_ - ink.top(), ink.bottom() - (line + 1) * linePitch_});
  }
  inkMarginY_ = std::ceil(inkMarginY_);
}

void VerseLayout::setColors(const QColor& text, const QColor& marker, const QColor& bookmark) {
  style_.textColor = text;
  style_.markerColor = marker;
  style_.bookmarkColor = bookmark;
}

// Rebuilds the lookup that paintLine() uses, keyed by start position; of two signs with the same
// start the later colour wins.
void VerseLayout::setSigns(const QList<SignRange>& signs) {
  paragraph_.signs = signs;
  signColours_.clear();
  for (const SignRange& s : signs) signColours_.insert(s.start, s.color);
}

int VerseLayout::lineEnd(int line) const {
  return line + 1 < lineCount() ? setting_.lineStart[line + 1] : static_cast<int>(items_.size());
}

// Gives the last item that starts at or before the position: with starts 0, 5 and 9, position 7
// gives item 1, and a position inside a gap goes to the item before it. The result is also 0
// before the first start and for an empty list, so it does not prove that an item exists.
int VerseLayout::itemAt(int position) const {
  const auto it = std::upper_bound(items_.begin(), items_.end(), position,
                                   [](int pos, const Item& item) { return pos < item.start; });
  return std::max(0, static_cast<int>(it - items_.begin()) - 1);
}

int VerseLayout::lineAt(qreal y) const {
  const int count = lineCount();
  if (count == 0) return -1;
  return std::clamp(static_cast<int>(std::floor(y / linePitch_)), 0, count - 1);
}

int VerseLayout::lineStartPosition(int line) const {
  if (line < 0 || line >= lineCount()) return -1;
  return items_[setting_.lineStart[line]].start;
}

// Picks the item of the line that lies nearest in x, with distance 0 inside an item and the
// earlier item kept on a tie. The result is where that item starts in the text, not the character
// under the point.
int VerseLayout::positionAt(qreal x, qreal y) const {
  const int line = lineAt(y);
  if (line < 0) return -1;
  const qreal scale = scaleOf(line);
  int best = setting_.lineStart[line];
  qreal bestDistance = std::numeric_limits<qreal>::max();
  for (int k = setting_.lineStart[line]; k < lineEnd(line); ++k) {
    const qreal left = setting_.x[k];
    // A word's advance is unscaled while a pill's width already has the line's scale, so the
    // latter is divided out before the sum is scaled once.
    const qreal right =
        left + (items_[k].word ? items_[k].word->advance * unitScale_ : pillRect(k).width() / scale) * scale;
    const qreal distance = x < left ? left - x : x > right ? x - right : 0;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = k;
    }
  }
  return items_[best].start;
}

QRectF VerseLayout::pillRect(int k) const {
  const int line = setting_.lineOf(k);
  const qreal scale = scaleOf(line);
  const qreal markerPx = pixelSizeOf(style_.markerFont);
  const qreal h = markerPx * 1.8 * scale;
  const QString digits = QString::number(paragraph_.markers[items_[k].marker].verseNumber);
  qreal digitsWidth = 0;
  for (const QPointF& a : markerRaw_.advancesForGlyphIndexes(markerRaw_.glyphIndexesForString(digits)))
    digitsWidth += a.x();
  const qreal w = std::max(markerPx * 1.8, digitsWidth + markerPx * 1.2) * scale;
  const qreal centreY = baselineOf(line) + (digitsTop_ + digitsBottom_) / 2 * scale;
  return {setting_.x[k], centreY - h / 2, w, h};
}

QRectF VerseLayout::markerPill(const VerseMarker& marker) const {
  // Checks both the start and the kind of item, so a position where no marker begins gives an
  // empty rectangle.
  for (int k = itemAt(marker.start); k < items_.size() && items_[k].start <= marker.start; ++k) {
    if (items_[k].marker >= 0 && items_[k].start == marker.start) return pillRect(k);
  }
  return {};
}

std::optional<int> VerseLayout::markerAt(qreal x, qreal y) const {
  // lineAt() clamps to the outer lines, so without this check a point above or below the text
  // could hit one of their pills.
  if (y < 0 || y >= height()) return std::nullopt;
  const int line = lineAt(y);
  if (line < 0) return std::nullopt;
  for (int k = setting_.lineStart[line]; k < lineEnd(line); ++k) {
    if (items_[k].marker < 0) continue;
    const QRectF pill = pillRect(k);
    // The pill widened a little, over the line's whole height.
    if (QRectF(pill.left() - 6, line * linePitch_, pill.width() + 12, linePitch_).contains(x, y)) {
      return paragraph_.markers[items_[k].marker].verseNumber;
    }
  }
  return std::nullopt;
}

qreal VerseLayout::lineTopOf(int position) const {
  if (lineCount() == 0) return 0;
  return setting_.lineOf(itemAt(position)) * linePitch_;
}

// Takes the verse at the middle of the line's width, so on a line shared by two verses the one at
// the centre counts. Above the text, or with no verses or lines, the answer is 1; below it, the
// last verse.
int VerseLayout::verseAtY(qreal y) const {
  const int count = paragraph_.verseCount();
  if (count == 0 || lineCount() == 0) return 1;
  if (y < 0) return 1;
  if (y > height()) return count;
  return std::clamp(paragraph_.verseAt(positionAt(width_ / 2, y)), 1, count);
}

QRectF VerseLayout::lineInk(int line) const {
  QRectF ink;
  if (line < 0 || line >= lineCount()) return ink;
  const qreal scale = scaleOf(line);
  const qreal baseline = baselineOf(line);
  for (int k = setting_.lineStart[line]; k < lineEnd(line); ++k) {
    if (items_[k].word) {
      const QRectF& w = items_[k].word->ink;
      if (w.isEmpty()) continue;
      // Ink is stored in font units relative to the word's origin on the baseline, so both scales
      // apply to its offset as well as its size.
      const qreal s = unitScale_ * scale;
      ink |= QRectF(setting_.x[k] + w.x() * s, baseline + w.y() * s, w.width() * s, w.height() * s);
    } else {
      ink |= pillRect(k);
    }
  }
  return ink;
}

qreal VerseLayout::itemWidth(int k) const {
  if (items_[k].word) return items_[k].word->advance * unitScale_ * scaleOf(setting_.lineOf(k));
  return pillRect(k).width();
}

// Gives one span for each line the verse touches, in line order. A verse ends where the next entry
// of verseStarts begins, so a number with no entry after it gives no spans.
QList<VerseLayout::LineSpan> VerseLayout::verseSpans(int verse) const {
  QList<LineSpan> spans;
  const QList<int>& starts = paragraph_.verseStarts;
  if (verse < 1 || verse >= starts.size() || lineCount() == 0) return spans;
  const int end = starts[verse];
  for (int k = itemAt(starts[verse - 1]); k < items_.size() && items_[k].start < end; ++k) {
    const int line = setting_.lineOf(k);
    const qreal left = setting_.x[k];
    const qreal right = left + itemWidth(k);
    if (spans.isEmpty() || spans.last().line != line) {
      spans.append({line, left, right});
    } else {
      // Later items usually lie further left, so a span grows from its right edge; both sides are
      // compared so that the order does not matter.
      spans.last().left = std::min(spans.last().left, left);
      spans.last().right = std::max(spans.last().right, right);
    }
  }
  return spans;
}

QRectF VerseLayout::itemBox(int position) const {
  if (lineCount() == 0 || items_.isEmpty()) return {};
  const int k = itemAt(position);
  return {setting_.x[k], setting_.lineOf(k) * linePitch_, itemWidth(k), linePitch_};
}

QRawFont VerseLayout::markerFontAt(qreal pixelSize) const {
  // Sizes are told apart in steps of 1/64 px, so 12.5 px has the key 800, and lines whose scales
  // differ by less share one font.
  const qint64 key = std::llround(pixelSize * 64);
  if (auto it = markerFonts_.constFind(key); it != markerFonts_.constEnd()) return *it;
  QRawFont raw = markerRaw_;
  raw.setPixelSize(pixelSize);
  markerFonts_.insert(key, raw);
  return raw;
}

QList<VerseLayout::DrawnWord> VerseLayout::drawnWords(int line) const {
  QList<DrawnWord> out;
  if (line < 0 || line >= lineCount()) return out;
  const qreal scale = scaleOf(line);
  const qreal s = unitScale_ * scale;
  const qreal baseline = baselineOf(line);
  for (int k = setting_.lineStart[line]; k < lineEnd(line); ++k) {
    const ShapedWord* word = items_[k].word;
    // Pills are left out, so the result can have fewer entries than the line has items.
    if (!word) continue;
    GlyphBatch batch;
    batch.addWord(*word, QPointF(setting_.x[k], baseline), s);
    out.append({items_[k].start, items_[k].length, batch.runs(fonts_, pixelSize_ * scale)});
  }
  return out;
}

// Draws the digits while walking the items, then the plain glyphs in runs by face, then the
// coloured signs. It paints no pill backgrounds; paintLines() has to put them down first.
void VerseLayout::paintLine(QPainter* painter, int line) const {
  const qreal scale = scaleOf(line);
  const qreal s = unitScale_ * scale;
  const qreal baseline = baselineOf(line);
  const qreal px = pixelSize_ * scale;
  // The line's glyphs by face in the text colour; coloured signs alone, in
  // bold where the face has a bold.
  GlyphBatch batch;
  struct Sign {
    int face;
    quint32 glyph;
    QChar code;
    QPointF position;
    QColor colour;
  };
  QList<Sign> signs;
  for (int k = setting_.lineStart[line]; k < lineEnd(line); ++k) {
    const Item& item = items_[k];
    if (!item.word) {
      const VerseMarker& marker = paragraph_.markers[item.marker];
      const QString digits = QString::number(marker.verseNumber);
      const QRectF pill = pillRect(k);
      const QRawFont raw = markerFontAt(pixelSizeOf(style_.markerFont) * scale);
      const QList<quint32> glyphs = raw.glyphIndexesForString(digits);
      const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
      qreal width = 0;
      for (const QPointF& a : advances) width += a.x();
      QList<QPointF> positions;
      // Centres the digits in the pill and lays them left to right, as numbers run inside
      // right-to-left text.
      qreal x = pill.center().x() - width / 2;
      for (const QPointF& a : advances) {
        positions.append(QPointF(x, baseline));
        x += a.x();
      }
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter->setPen(bookmarked_.contains(marker.verseNumber) ? style_.bookmarkColor : style_.markerColor);
      painter->drawGlyphRun(QPointF(0, 0), run);
      continue;
    }
    // A sign standing as a word of its own (it is no mark, so its glyphs
    // name no character) is drawn whole in its colour.
    const bool lone = item.length == 1 && signColours_.contains(item.start);
    for (const ShapedGlyph& g : item.word->glyphs) {
      const QPointF position(setting_.x[k] + g.x * s, baseline + g.y * s);
      if ((g.charIndex != ShapedGlyph::kNoChar || lone) && !signColours_.isEmpty()) {
        // charIndex counts from the start of the word: in a word that starts at 40, a sign at text
        // position 42 has charIndex 2.
        const int at = item.start + (lone ? 0 : g.charIndex);
        if (auto it = signColours_.constFind(at); it != signColours_.constEnd()) {
          signs.append({g.face, g.glyph, paragraph_.text.at(at), position, *it});
          // Keeps the glyph out of the batch, which would otherwise draw it a second time in the
          // text colour.
          continue;
        }
      }
      batch.add(g.face, g.glyph, position);
    }
  }
  painter->setPen(style_.textColor);
  for (const QGlyphRun& run : batch.runs(fonts_, px)) painter->drawGlyphRun(QPointF(0, 0), run);
  for (const Sign& sign : signs) {
    // Glyph numbers differ between the regular and the bold face, so the bold glyph is looked up
    // again by its character. When there is no bold, or it lacks the character (glyph 0), the
    // regular face is used with the glyph from shaping.
    QRawFont raw = fonts_.at(sign.face, px, true);
    quint32 glyph = sign.glyph;
    if (raw.isValid()) {
      const QList<quint32> bold = raw.glyphIndexesForString(QString(sign.code));
      if (!bold.isEmpty() && bold.first() != 0) {
        glyph = bold.first();
      } else {
        raw = fonts_.at(sign.face, px);
      }
    } else {
      raw = fonts_.at(sign.face, px);
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({sign.position});
    painter->setPen(sign.colour);
    painter->drawGlyphRun(QPointF(0, 0), run);
  }
}

void VerseLayout::paint(QPainter* painter, const QRectF& band) const {
  if (lineCount() == 0) return;
  // A line's marks may reach into the bands of its neighbours.
  paintLines(painter, lineAt(band.top() - linePitch_ - inkMarginY_), lineAt(band.bottom() + inkMarginY_));
}

void VerseLayout::paintLines(QPainter* painter, int first, int last) const {
  // Limits the range to lines that exist; one that lies wholly outside, or any range in an empty
  // layout, ends with first above last and draws nothing.
  first = std::max(first, 0);
  last = std::min(last, lineCount() - 1);
  if (first > last) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  // The pills of the whole range go down before any glyph, so a pill cannot cover marks that reach
  // in from a neighbouring line.
  for (int line = first; line <= last; ++line) {
    for (int k = setting_.lineStart[line]; k < lineEnd(line); ++k) {
      if (items_[k].marker < 0) continue;
      const QRectF rect = pillRect(k);
      const bool marked = bookmarked_.contains(paragraph_.markers[items_[k].marker].verseNumber);
      painter->setPen(Qt::NoPen);
      painter->setBrush(marked ? withAlpha(style_.bookmarkColor, 0.30) : withAlpha(style_.markerColor, 0.15));
      painter->drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    }
  }
  painter->setBrush(Qt::NoBrush);
  for (int line = first; line <= last; ++line) paintLine(painter, line);
  painter->restore();
}

}  // namespace kaltor
