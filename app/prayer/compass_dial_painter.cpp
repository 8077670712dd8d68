/*
 * Paints the compass dial in layers: a soft glow, two circles, the ticks, then the labels on top.
 * The selected part decides which layers run, so the glow and the dial can be separate items.
 * glowOpacity() lets the view fade a glow painted once at full strength to the level that the
 * combined painting would show.
 */
#include "prayer/compass_dial_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "prayer/paint_helpers.h"
#include "prayer/painter_geometry.h"

namespace kaltor {

namespace {
// Alpha of the glow for a pulse value s: 0.08 at s = 0 and 0.14 at s = 1.
double dialGlowAlpha(double s) { return 0.08 + 0.06 * s; }
}  // namespace

double CompassDialPainter::glowOpacity(double glowPhase) const {
  // The Glow part is painted at s = 1, so the item's opacity has to be the ratio to that peak. At
  // s = 0 this gives 0.08 / 0.14, about 0.57, and 0.57 * 0.14 is again 0.08.
  return dialGlowAlpha(geometry::pulse(glowPhase)) / dialGlowAlpha(1.0);
}

void CompassDialPainter::setAccentColor(const QColor& v) {
  if (v == accent_) return;
  accent_ = v;
  emit changed();
  update();
}
void CompassDialPainter::setGlowPhase(double v) {
  if (v == glowPhase_) return;
  glowPhase_ = v;
  emit changed();
}
void CompassDialPainter::setAligned(bool v) {
  if (v == aligned_) return;
  aligned_ = v;
  emit changed();
  update();
}

namespace {
// Centres the text on a point by drawing it in a box of its measured size. The letter spacing is
// set before measuring so that the width includes it.
void centredText(QPainter* p, const QString& text, QPointF at, const QColor& color, int size, int weight,
                 double spacing) {
  QFont font;
  font.setPixelSize(size);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  const QFontMetricsF metrics(font);
  const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
  p->setFont(font);
  p->setPen(color);
  p->drawText(QRectF(at.x() - box.width() / 2, at.y() - box.height() / 2, box.width(), box.height()), Qt::AlignCenter,
              text);
}
}  // namespace

void CompassDialPainter::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  p->setRenderHint(QPainter::TextAntialiasing);
  const QSizeF size(width(), height());
  const QPointF c(width() / 2, height() / 2);
  const double r = geometry::dialRadius(size);
  // The Glow part ignores the phase and paints at the peak; its pulse comes from the item's
  // opacity.
  const double s = part_ == Part::Glow ? 1.0 : geometry::pulse(glowPhase_);
  if (part_ != Part::Dial) paint::softCircle(*p, c, r, paint::withOpacity(accent_, dialGlowAlpha(s)), 8);
  if (part_ == Part::Glow) return;
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(paint::withOpacity(accent_, 0.6), 2.5));
  p->drawEllipse(c, r, r);
  p->setPen(QPen(paint::withOpacity(accent_, 0.15), 1));
  p->drawEllipse(c, 0.82 * r, 0.82 * r);

  for (const geometry::DialTick& tick : geometry::dialTicks(size)) {
    const bool north = tick.kind == geometry::DialTick::Kind::north;
    // Cardinal ticks keep the alpha of the tick colour itself, the lesser ones take theirs from
    // the geometry, and north has its own colour.
    const QColor colour =
        north
            ? north_
            : paint::withOpacity(tick_, tick.kind == geometry::DialTick::Kind::cardinal ? tick_.alphaF() : tick.alpha);
    p->setPen(QPen(colour, tick.width, Qt::SolidLine, Qt::RoundCap));
    p->drawLine(tick.line);
    // Two wider translucent strokes over the north tick, 10 and then 6 wide, give it a halo.
    if (north) {
      p->setPen(QPen(paint::withOpacity(north_, 0.2), 10, Qt::SolidLine, Qt::RoundCap));
      p->drawLine(tick.line);
      p->setPen(QPen(paint::withOpacity(north_, 0.4), 6, Qt::SolidLine, Qt::RoundCap));
      p->drawLine(tick.line);
    }
  }

  const struct {
    const char* text;
    double angle;
  } cardinals[] = {{"N", 0}, {"E", 90}, {"S", 180}, {"W", 270}};
  for (const auto& label : cardinals) {
    const QPointF at = geometry::pointOnRay(c, label.angle, r - 28);
    // The exact comparison works because the angles are the literals of the table above.
    if (label.angle == 0) {
      centredText(p, QStringLiteral("N"), at, north_, 16, 700, 0.5);
      // A second pass at half opacity and without letter spacing thickens the north letter.
      centredText(p, QStringLiteral("N"), at, paint::withOpacity(north_, 0.5), 16, 700, 0);
    } else {
      centredText(p, QString::fromLatin1(label.text), at, cardinal_, 13, 600, 0.5);
    }
  }
  const struct {
    const char* text;
    double angle;
  } intercardinals[] = {{"NE", 45}, {"SE", 135}, {"SW", 225}, {"NW", 315}};
  for (const auto& label : intercardinals)
    centredText(p, QString::fromLatin1(label.text), geometry::pointOnRay(c, label.angle, r - 24), intercardinal_, 10,
                500, 0);
}

}  // namespace kaltor
