// Geometry of the prayer screen's painted items, kept apart from QPainter so
// that it can be checked without drawing.
#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <vector>

namespace kaltor::geometry {

// sin(2π × glow): the pulse of a glow phase in 0..1.
double pulse(double glowPhase);

// One star of the night-sky disc: a point inside the unit circle.
struct DiscStar {
  double x = 0;
  double y = 0;
  double radius = 0;  // 0.5 .. 1.5
  double alpha = 0;   // 0.06 .. 0.18
};
// The 20 stars, drawn once per process from a generator seeded with 42.
const std::vector<DiscStar>& discStars();

// The countdown ring in an area of `size`.
struct CountdownRing {
  QPointF centre;
  double radius = 0;
  std::array<QLineF, 12> hourMarks;
  bool hasArc = false;    // false when (almost) nothing remains
  double startAngle = 0;  // radians, screen terms (−π/2 is the top)
  double sweepAngle = 0;  // radians, clockwise
  QPointF endDot;
};
CountdownRing countdownRing(double progress, QSizeF size);

// One tick of the compass dial.
struct DialTick {
  enum class Kind { north, cardinal, intercardinal, thirty, minor };
  Kind kind;
  double angle;  // degrees clockwise from north
  QLineF line;   // from the rim inwards
  double width;
  double alpha;  // of the tick colour; 1 for north and the cardinal ticks
};
// Dial radius in an area of `size`: half the shorter side less 4.
double dialRadius(QSizeF size);
std::vector<DialTick> dialTicks(QSizeF size);
// The point on the ray at `angle` degrees (clockwise from north) at `radius`.
QPointF pointOnRay(QPointF centre, double angle, double radius);

// The qibla needle outline in an area of `size` (pointing up).
QPainterPath needleOutline(QSizeF size);
// Needle length: half the shorter side less 38.
double needleLength(QSizeF size);

// The three expanding rings around the dial while aligned.
struct RippleRing {
  double radius;
  double opacity;
  double width;
};
std::array<RippleRing, 3> rippleRings(double phase, double baseRadius);

// The figure eight of the calibration hint: the point at parameter τ, the
// closed path and the moving dot for `progress`.
QPointF figureEightPoint(double tau, QSizeF size);
QPainterPath figureEightPath(QSizeF size);
QPointF figureEightDot(double progress, QSizeF size);

}  // namespace kaltor::geometry
