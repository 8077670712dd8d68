/*
 * Paints the starry disc of the dial and, when aligned, the glow round it. The glow or a dark
 * shadow goes down first, then the sky gradient and the stars. The glow part is painted at full
 * strength, and glowOpacity gives the factor that fades it to a phase.
 */
#include "prayer/starry_disc_painter.h"

#include <QPainter>
#include <QRadialGradient>

#include "prayer/paint_helpers.h"
#include "prayer/painter_geometry.h"
#include "prayer/prayer_format.h"

namespace kaltor {

namespace {
double discGlowAlpha(double s) { return 0.15 + 0.1 * s; }
}  // namespace

// A pulse of 0 gives 0.15 / 0.25 = 0.6, a pulse of 1 gives 1.
double StarryDiscPainter::glowOpacity(double glowPhase) const {
  return discGlowAlpha(geometry::pulse(glowPhase)) / discGlowAlpha(1.0);
}

void StarryDiscPainter::setAligned(bool v) {
  if (v == aligned_) return;
  aligned_ = v;
  emit changed();
  update();
}

void StarryDiscPainter::setGlowPhase(double v) {
  if (v == glowPhase_) return;
  glowPhase_ = v;
  emit changed();
}

void StarryDiscPainter::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  const QPointF c(width() / 2, height() / 2);
  const double r = std::min(std::abs(width()), std::abs(height())) / 2;
  const double s = part_ == Part::Glow ? 1.0 : geometry::pulse(glowPhase_);
  if (part_ != Part::Disc && aligned_)
    paint::softCircle(*p, c, r + 4, paint::withOpacity(qiblaAlignedColor(), discGlowAlpha(s)), 16);
  if (part_ == Part::Glow) return;
  if (!aligned_) paint::softCircle(*p, c, r, paint::withOpacity(Qt::black, 0.25), 12);
  QRadialGradient sky(c, r);
  sky.setColorAt(0, QColor(0x1A, 0x2A, 0x4A));
  sky.setColorAt(1, QColor(0x0D, 0x11, 0x17));
  p->setPen(Qt::NoPen);
  p->setBrush(sky);
  p->drawEllipse(c, r, r);
  for (const geometry::DiscStar& star : geometry::discStars()) {
    p->setBrush(paint::withOpacity(Qt::white, star.alpha));
    // Positions scale with the disc, so a star at x = 1 sits at 88 % of the radius; star sizes do
    // not.
    p->drawEllipse(QPointF(c.x() + star.x * r * 0.88, c.y() + star.y * r * 0.88), star.radius, star.radius);
  }
}

}  // namespace kaltor
