/*
 * Paints a ring whose arc follows the progress, in up to three layers: track with hour marks,
 * glow, and arc with end dot. All parts take their geometry from the same countdownRing() call on
 * progress and size, so stacked items of equal size line up. The glow can pulse through the item's
 * opacity, by way of glowOpacity(), without repainting.
 */
#include "prayer/countdown_ring_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "prayer/paint_helpers.h"
#include "prayer/painter_geometry.h"

namespace kaltor {

// The changed signal is not tied to update() here, so a new setter has to request its own repaint.
CountdownRingPainter::CountdownRingPainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

namespace {
// The glow's strength at a pulse s in [-1, 1].
double ringGlowAlpha(double s) { return 0.15 + 0.1 * s; }
}  // namespace

double CountdownRingPainter::glowOpacity(double glowPhase) const {
  // Scales against the peak alpha of 0.25 at which the Glow part is painted: s = 0 gives 0.15 /
  // 0.25 = 0.6, and s = -1 gives 0.2.
  return ringGlowAlpha(geometry::pulse(glowPhase)) / ringGlowAlpha(1.0);
}

void CountdownRingPainter::setProgress(double v) {
  if (v == progress_) return;
  progress_ = v;
  emit changed();
  update();
}
void CountdownRingPainter::setGlowPhase(double v) {
  if (v == glowPhase_) return;
  glowPhase_ = v;
  emit changed();
  // Only the Whole part paints with the phase, so the others skip the repaint.
  if (part_ == Part::Whole) update();
}
void CountdownRingPainter::setAccentColor(const QColor& v) {
  if (v == accent_) return;
  accent_ = v;
  emit changed();
  update();
}
void CountdownRingPainter::setTrackColor(const QColor& v) {
  if (v == track_) return;
  track_ = v;
  emit changed();
  update();
}
void CountdownRingPainter::setMarkColor(const QColor& v) {
  if (v == mark_) return;
  mark_ = v;
  emit changed();
  update();
}
void CountdownRingPainter::setPart(Part v) {
  if (v == part_) return;
  part_ = v;
  emit changed();
  update();
}

void CountdownRingPainter::paint(QPainter* p) {
  const auto ring = geometry::countdownRing(progress_, QSizeF(width(), height()));
  const bool whole = part_ == Part::Whole;
  const double s = part_ == Part::Glow ? 1.0 : geometry::pulse(glowPhase_);
  p->setRenderHint(QPainter::Antialiasing);
  p->setBrush(Qt::NoBrush);
  if (whole || part_ == Part::Track) {
    QColor track = track_;
    // Replaces the colour's own alpha; 26 of 255 is about a tenth.
    track.setAlpha(26);
    p->setPen(QPen(track, 3));
    p->drawEllipse(ring.centre, ring.radius, ring.radius);
    p->setPen(QPen(mark_, 1, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& mark : ring.hourMarks) p->drawLine(mark);
  }
  // Without an arc there is no glow or end dot either; the track is already painted.
  if (!ring.hasArc) return;

  const QRectF box(ring.centre.x() - ring.radius, ring.centre.y() - ring.radius, 2 * ring.radius, 2 * ring.radius);
  // QPainter angles: 1/16 degree, counter-clockwise from three o'clock.
  const int start = 90 * 16;
  // Negative because the arc runs clockwise from the top. A quarter turn, pi / 2, becomes 90 * 16
  // = 1440 and so a span of -1440.
  const int span = -static_cast<int>(std::lround(ring.sweepAngle * 180.0 / std::numbers::pi * 16));
  if (whole || part_ == Part::Glow) {
    const QColor glow = paint::withOpacity(accent_, ringGlowAlpha(s));
    // The wider stroke at half the alpha goes beneath the 12 wide one, so the glow fades outwards.
    p->setPen(QPen(paint::withOpacity(glow, glow.alphaF() * 0.5), 20, Qt::SolidLine, Qt::RoundCap));
    p->drawArc(box, start, span);
    p->setPen(QPen(glow, 12, Qt::SolidLine, Qt::RoundCap));
    p->drawArc(box, start, span);
  }
  if (!whole && part_ != Part::Arc) return;
  p->setPen(QPen(accent_, 5, Qt::SolidLine, Qt::RoundCap));
  p->drawArc(box, start, span);
  paint::softCircle(*p, ring.endDot, 6, paint::withOpacity(accent_, 0.3), 4);
  p->setPen(Qt::NoPen);
  p->setBrush(accent_);
  p->drawEllipse(ring.endDot, 4, 4);
}

}  // namespace kaltor
