/*
 * Paints the qibla needle, the halo round its hub and the hub itself, from back to front. The
 * chosen part decides which layers run, and the early returns rely on that order. All shapes are
 * laid out for the dial's size and centred on the item, so stacked parts of different widths line
 * up.
 */
#include "prayer/qibla_needle_painter.h"

#include <QLinearGradient>
#include <QPainter>

#include "prayer/paint_helpers.h"
#include "prayer/painter_geometry.h"
#include "prayer/prayer_format.h"

namespace kaltor {

// A pulse of 1 gives 1.25, which takes the halo's radius from 10 to 12.5.
double QiblaNeedlePainter::haloScale(double glowPhase) const { return 1 + 0.25 * geometry::pulse(glowPhase); }

void QiblaNeedlePainter::setGlowPhase(double v) {
  if (v == glowPhase_) return;
  glowPhase_ = v;
  emit changed();
}
void QiblaNeedlePainter::setAligned(bool v) {
  if (v == aligned_) return;
  aligned_ = v;
  emit changed();
  update();
}

void QiblaNeedlePainter::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  const QSizeF size = dialSize_ > 0 ? QSizeF(dialSize_, dialSize_) : QSizeF(width(), height());
  // An item 40 wide with a dial of 300 shifts by -130, which puts the dial's centre on the item's
  // centre.
  p->translate((width() - size.width()) / 2, (height() - size.height()) / 2);
  const QPointF c(size.width() / 2, size.height() / 2);
  const double l = geometry::needleLength(size);
  // The halo part ignores the phase, since the view scales it and it would otherwise pulse twice.
  const double scale = part_ == Part::Halo ? 1.0 : haloScale(glowPhase_);
  const QColor green(0x4C, 0xAF, 0x50);
  const QColor light(0x81, 0xC7, 0x84);
  const QPainterPath outline = geometry::needleOutline(size);

  if (part_ == Part::Whole || part_ == Part::Needle) {
    // Shadow: the outline widened softly.
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(paint::withOpacity(green, 0.12), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawPath(outline);
    p->setPen(Qt::NoPen);
    p->setBrush(paint::withOpacity(green, 0.35));
    p->drawPath(outline);

    QLinearGradient body(QPointF(c.x(), c.y() - 0.22 * l), QPointF(c.x(), c.y() - l));
    body.setColorAt(0, green);
    body.setColorAt(1, light);
    p->setBrush(body);
    p->drawPath(outline);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(paint::withOpacity(light, 0.5), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawPath(outline);
    p->setPen(QPen(paint::withOpacity(green, 0.2), 2, Qt::SolidLine, Qt::RoundCap));
    p->drawLine(QPointF(c.x(), c.y() + 4), QPointF(c.x(), c.y() + 0.55 * l));
  }
  if (part_ == Part::Needle) return;

  // The needle part has already returned, so only the whole picture and the halo part draw this.
  if (part_ != Part::Hub)
    paint::softCircle(*p, c, 10 * scale, paint::withOpacity(aligned_ ? qiblaAlignedColor() : green, 0.2), 6);
  if (part_ == Part::Halo) return;
  p->setPen(Qt::NoPen);
  p->setBrush(green);
  p->drawEllipse(c, 5.5, 5.5);
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(paint::withOpacity(light, 0.6), 1.5));
  p->drawEllipse(c, 5.5, 5.5);
  p->setPen(Qt::NoPen);
  p->setBrush(light);
  p->drawEllipse(c, 2, 2);
}

}  // namespace kaltor
