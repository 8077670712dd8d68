/*
 * Computes points, lines, widths and opacities for the star disc, countdown ring, compass dial,
 * needle, ripples and figure eight. Apart from the star list, which is built once and then shared,
 * results depend only on the arguments. Ring, dial and needle are centred in the given size and
 * scale with its shorter side.
 */
#include "prayer/painter_geometry.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace kaltor::geometry {

namespace {
constexpr double kPi = std::numbers::pi;

// A uniform double in [0, 1) from the top 53 bits of a 64-bit draw: the same
// sequence on every platform and standard library.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

double shorterSide(QSizeF size) { return std::min(std::fabs(size.width()), std::fabs(size.height())); }
QPointF centreOf(QSizeF size) { return QPointF(size.width() / 2.0, size.height() / 2.0); }
}  // namespace

double pulse(double glowPhase) { return std::sin(2.0 * kPi * glowPhase); }

const std::vector<DiscStar>& discStars() {
  static const std::vector<DiscStar> stars = [] {
    std::mt19937_64 rng(42);
    std::vector<DiscStar> out;
    out.reserve(20);
    for (int i = 0; i < 20; ++i) {
      DiscStar star;
      // Redraws until the point lies within about 0.96 of the unit radius, as 0.92 limits the
      // square. A retry uses up two draws, so changing the limit or the order of draws moves the
      // later stars too.
      do {
        star.x = 2.0 * uniform(rng) - 1.0;
        star.y = 2.0 * uniform(rng) - 1.0;
      } while (star.x * star.x + star.y * star.y > 0.92);
      star.radius = uniform(rng) + 0.5;
      star.alpha = 0.12 * uniform(rng) + 0.06;
      out.push_back(star);
    }
    return out;
  }();
  return stars;
}

CountdownRing countdownRing(double progress, QSizeF size) {
  CountdownRing ring;
  ring.centre = centreOf(size);
  ring.radius = shorterSide(size) / 2.0 - 10.0;
  for (int i = 0; i < 12; ++i) {
    const double a = (30.0 * i - 90.0) * kPi / 180.0;
    const QPointF dir(std::cos(a), std::sin(a));
    ring.hourMarks[static_cast<size_t>(i)] =
        QLineF(ring.centre + dir * (ring.radius - 3.0), ring.centre + dir * (ring.radius + 3.0));
  }
  const double remaining = 1.0 - progress;
  ring.startAngle = -kPi / 2.0;
  // Written as a negated test so that a NaN progress also ends here, without an arc.
  if (!(remaining > 0.001)) return ring;
  ring.hasArc = true;
  ring.sweepAngle = remaining * 2.0 * kPi;
  // At progress 0.25 the sweep is 1.5π and this angle is π, which puts the dot at the ring's left.
  const double end = ring.sweepAngle - kPi / 2.0;
  ring.endDot = QPointF(ring.centre.x() + ring.radius * std::cos(end), ring.centre.y() + ring.radius * std::sin(end));
  return ring;
}

double dialRadius(QSizeF size) { return shorterSide(size) / 2.0 - 4.0; }

QPointF pointOnRay(QPointF centre, double angle, double radius) {
  const double a = angle * kPi / 180.0;
  // Screen y grows downwards, hence the minus: angle 0 lies above the centre and 90 to its right.
  return QPointF(centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a));
}

std::vector<DialTick> dialTicks(QSizeF size) {
  const QPointF c = centreOf(size);
  const double r = dialRadius(size);
  std::vector<DialTick> ticks;
  ticks.reserve(72);
  for (int a = 0; a < 360; a += 5) {
    DialTick tick{DialTick::Kind::minor, static_cast<double>(a), {}, 1.0, 0.25};
    double length = 4.0;
    // The order of these tests matters: 90 is also a multiple of 45 and 30, so the rarer kinds
    // come first.
    if (a == 0) {
      tick = {DialTick::Kind::north, 0.0, {}, 2.5, 1.0};
      length = 14.0;
    } else if (a % 90 == 0) {
      tick = {DialTick::Kind::cardinal, static_cast<double>(a), {}, 2.5, 1.0};
      length = 14.0;
    } else if (a % 45 == 0) {
      tick = {DialTick::Kind::intercardinal, static_cast<double>(a), {}, 1.5, 0.7};
      length = 10.0;
    } else if (a % 30 == 0) {
      tick = {DialTick::Kind::thirty, static_cast<double>(a), {}, 1.5, 0.5};
      length = 7.0;
    }
    tick.line = QLineF(pointOnRay(c, a, r), pointOnRay(c, a, r - length));
    ticks.push_back(tick);
  }
  return ticks;
}

double needleLength(QSizeF size) { return shorterSide(size) / 2.0 - 38.0; }

QPainterPath needleOutline(QSizeF size) {
  const QPointF c = centreOf(size);
  const double l = needleLength(size);
  QPainterPath path;
  path.moveTo(c.x(), c.y() - l);
  path.lineTo(c.x() - 9.0, c.y() - 0.22 * l);
  // With a shorter side of 276 the length is 100: both corners lie 22 above the centre, and the
  // curve between them sags to 10 above it.
  path.quadTo(QPointF(c.x(), c.y() + 2.0), QPointF(c.x() + 9.0, c.y() - 0.22 * l));
  path.closeSubpath();
  return path;
}

std::array<RippleRing, 3> rippleRings(double phase, double baseRadius) {
  std::array<RippleRing, 3> rings{};
  for (int k = 0; k < 3; ++k) {
    double t = std::fmod(k / 3.0 + phase, 1.0);
    // fmod keeps the sign of a negative phase, so this brings t back into range. Opacity fades to
    // 0 as t nears 1, which hides the jump back to the smallest ring.
    if (t < 0) t += 1.0;
    rings[static_cast<size_t>(k)] = {baseRadius + 6.0 + 36.0 * t, 0.35 * (1.0 - t), 2.0 * (1.0 - 0.5 * t)};
  }
  return rings;
}

// x swings twice while y swings once, so the curve crosses itself at the centre, at τ = π/2 and
// 3π/2.
QPointF figureEightPoint(double tau, QSizeF size) {
  const QPointF c = centreOf(size);
  const double ax = 0.38 * size.width();
  const double ay = 0.42 * size.height();
  return QPointF(c.x() + ax * std::sin(2.0 * tau), c.y() - ay * std::cos(tau));
}

QPainterPath figureEightPath(QSizeF size) {
  QPainterPath path;
  path.moveTo(figureEightPoint(0.0, size));
  for (int i = 1; i <= 100; ++i) path.lineTo(figureEightPoint(2.0 * kPi * i / 100.0, size));
  path.closeSubpath();
  return path;
}

QPointF figureEightDot(double progress, QSizeF size) { return figureEightPoint(2.0 * kPi * progress, size); }

}  // namespace kaltor::geometry
