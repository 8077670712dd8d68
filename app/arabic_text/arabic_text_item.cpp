/*
 * Lays out a text as right-aligned lines of separately shaped words and paints them as glyph runs.
 * Setters that affect the layout mark it dirty; ensureLayout then cuts the text into words, has
 * the shaper shape them, sets them into lines and derives the implicit height. drawnWords turns
 * that stored layout into positioned glyph runs, which paint draws. Before the component is
 * complete the setters only mark, so the initial property values are laid out together in
 * componentComplete.
 */
#include "arabic_text/arabic_text_item.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kaltor {

ArabicTextItem::ArabicTextItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  font_.setPixelSize(26);
}

void ArabicTextItem::invalidate() {
  dirty_ = true;
  if (isComponentComplete()) ensureLayout();
  update();
}

void ArabicTextItem::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  invalidate();
  emit textChanged();
}

void ArabicTextItem::setFont(const QFont& font) {
  if (font_ == font) return;
  font_ = font;
  invalidate();
  emit fontChanged();
}

void ArabicTextItem::setFallbackFamilies(const QStringList& families) {
  if (fallbackFamilies_ == families) return;
  fallbackFamilies_ = families;
  invalidate();
  emit fontChanged();
}

void ArabicTextItem::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  update();
  emit colorChanged();
}

void ArabicTextItem::setLineHeightFactor(qreal factor) {
  if (qFuzzyCompare(lineHeightFactor_, factor)) return;
  lineHeightFactor_ = factor;
  invalidate();
  emit fontChanged();
}

void ArabicTextItem::setShaper(WordShaper* shaper) {
  shaper_ = shaper;
  invalidate();
}

void ArabicTextItem::componentComplete() {
  QQuickPaintedItem::componentComplete();
  ensureLayout();
}

void ArabicTextItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // The 1 is added because qFuzzyCompare is unreliable near zero; laidOutWidth_ starts at -1, so
  // the first real width counts as different. A height change alone, such as one caused by
  // setImplicitHeight, does not lay out again.
  if (!qFuzzyCompare(newGeometry.width() + 1, laidOutWidth_ + 1)) invalidate();
}

qreal ArabicTextItem::pixelSize() const {
  if (font_.pixelSize() > 0) return font_.pixelSize();
  if (font_.pointSizeF() > 0) return font_.pointSizeF() * 96.0 / 72.0;
  return 16;
}

void ArabicTextItem::ensureLayout() {
  if (!dirty_) return;
  // Cleared before the work, so a call that comes back here through setImplicitHeight or laidOut
  // returns at once unless something changed meanwhile.
  dirty_ = false;
  laidOutWidth_ = width();
  WordShaper& shaper = shaper_ ? *shaper_ : WordShaper::shared();
  fonts_.setChain(shaper.chain(QStringList{font_.family()} + fallbackFamilies_, font_.weight()));
  const FaceChain& chain = *fonts_.chain();
  words_.clear();
  setting_ = {};
  top_ = 0;
  qreal height = 0;
  if (chain.isValid() && !text_.isEmpty()) {
    const qreal px = pixelSize();
    const qreal pitch = px * lineHeightFactor_;
    unitScale_ = px / chain.unitsPerEm[0];
    // Centres ascent plus descent in the line's band: with a pitch of 40, ascent 20 and descent 10
    // pixels the baseline lies at 25, leaving 5 above and 5 below.
    baseline_ = (pitch + (chain.faces[0].ascent() - chain.faces[0].descent()) * unitScale_) / 2;
    const qreal space = chain.spaceAdvance * unitScale_;
    QStringList texts;
    QList<LineItem> items;
    qreal gap = 0;
    for (int i = 0; i < text_.size();) {
      const QChar c = text_.at(i);
      // A format character ends a word without adding room, so the words on its two sides touch.
      // Successive spaces add up, and those after the last word are dropped.
      if (c.isSpace() || c.category() == QChar::Other_Format) {
        if (c.isSpace()) gap += space;
        ++i;
        continue;
      }
      int end = i;
      while (end < text_.size() && !text_.at(end).isSpace() && text_.at(end).category() != QChar::Other_Format) ++end;
      words_.append({i, end - i, nullptr});
      texts.append(text_.mid(i, end - i));
      LineItem item;
      item.gapBefore = gap;
      items.append(item);
      gap = 0;
      i = end;
    }
    const QList<const ShapedWord*> shapes = shaper.shape(chain, texts);
    for (int k = 0; k < words_.size(); ++k) {
      words_[k].shape = shapes[k];
      items[k].advance = shapes[k]->advance * unitScale_;
      items[k].inkLeft = shapes[k]->ink.isEmpty() ? 0 : shapes[k]->ink.left() * unitScale_;
      // A word without ink is measured by its box, from 0 to its advance.
      items[k].inkRight = shapes[k]->ink.isEmpty() ? items[k].advance : shapes[k]->ink.right() * unitScale_;
    }
    setting_ = setRightToLeftLines(items, std::max<qreal>(0, width()), LineAlignment::right);
    // Room for the ink above the first line's band and below the last's.
    qreal above = 0, below = 0;
    for (int k = 0; k < words_.size(); ++k) {
      const QRectF& ink = words_[k].shape->ink;
      if (ink.isEmpty()) continue;
      const int line = setting_.lineOf(k);
      const qreal scale = setting_.scale.value(line, 1);
      // Ink coordinates run downwards from the baseline: with the baseline at 25 and an ink top of
      // -30, 5 pixels stick out above the band.
      if (line == 0) above = std::max(above, -(baseline_ + ink.top() * unitScale_ * scale));
      if (line == lineCount() - 1) below = std::max(below, baseline_ + ink.bottom() * unitScale_ * scale - pitch);
    }
    top_ = std::ceil(above);
    height = top_ + lineCount() * pitch + std::ceil(below);
  }
  setImplicitHeight(height);
  emit laidOut();
}

QList<ArabicTextItem::DrawnWord> ArabicTextItem::drawnWords() {
  ensureLayout();
  QList<DrawnWord> out;
  if (!fonts_.chain() || !fonts_.chain()->isValid()) return out;
  const qreal px = pixelSize();
  const qreal pitch = px * lineHeightFactor_;
  for (int k = 0; k < words_.size(); ++k) {
    const int line = setting_.lineOf(k);
    const qreal scale = setting_.scale.value(line, 1);
    GlyphBatch batch;
    // x already includes the line's scale; the glyph offsets and the font size must shrink by the
    // same factor, while the baseline stays where a full-size line has it.
    batch.addWord(*words_[k].shape, QPointF(setting_.x[k], top_ + line * pitch + baseline_), unitScale_ * scale);
    out.append({words_[k].start, words_[k].length, batch.runs(fonts_, px * scale)});
  }
  return out;
}

void ArabicTextItem::paint(QPainter* painter) {
  painter->setPen(color_);
  for (const DrawnWord& word : drawnWords()) {
    for (const QGlyphRun& run : word.runs) painter->drawGlyphRun(QPointF(0, 0), run);
  }
}

}  // namespace kaltor
