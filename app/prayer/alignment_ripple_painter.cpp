/*
 * Strokes unfilled circles around the item's centre, with radius, width and opacity computed by
 * geometry::rippleRings() from the phase and base radius.
 */
#include "prayer/alignment_ripple_painter.h"

#include <QPainter>

#include "prayer/paint_helpers.h"
#include "prayer/painter_geometry.h"
#include "prayer/prayer_format.h"

namespace kaltor {

void AlignmentRipplePainter::setPhase(double v) {
  // An unchanged phase stops here, so it neither notifies bindings nor schedules a repaint.
  if (v == phase_) return;
  phase_ = v;
  emit changed();
  update();
}

void AlignmentRipplePainter::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  const QPointF c(width() / 2, height() / 2);
  p->setBrush(Qt::NoBrush);
  for (const geometry::RippleRing& ring : geometry::rippleRings(phase_, baseRadius_)) {
    p->setPen(QPen(paint::withOpacity(qiblaAlignedColor(), ring.opacity), ring.width));
    p->drawEllipse(c, ring.radius, ring.radius);
  }
}

}  // namespace kaltor
