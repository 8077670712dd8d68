// Geometry of the countdown ring, compass dial, needle, ripples, figure eight
// and the star field.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "prayer/painter_geometry.h"

namespace kaltor::geometry {
namespace {

constexpr double kPi = std::numbers::pi;

void expectPoint(QPointF got, QPointF want, const char* what) {
  EXPECT_NEAR(got.x(), want.x(), 1e-9) << what;
  EXPECT_NEAR(got.y(), want.y(), 1e-9) << what;
}

TEST(CountdownRingGeometry, ArcAtPhases) {
  struct Case {
    double progress;
    bool hasArc;
    double sweep;
    QPointF endDot;  // in a 200 x 200 area: centre (100, 100), radius 90
  };
  const Case cases[] = {
      {0.0, true, 2 * kPi, {100, 10}},      // full circle, dot at the top
      {0.25, true, 1.5 * kPi, {10, 100}},   // three quarters left: dot on the left
      {0.5, true, kPi, {100, 190}},         // half: dot at the bottom
      {0.75, true, 0.5 * kPi, {190, 100}},  // a quarter: dot on the right
      {0.9995, false, 0, {}},               // less than 0.001 left: no arc
      {1.0, false, 0, {}},
      {1.5, false, 0, {}},
  };
  for (const Case& c : cases) {
    const CountdownRing ring = countdownRing(c.progress, QSizeF(200, 200));
    EXPECT_DOUBLE_EQ(ring.radius, 90.0);
    EXPECT_EQ(ring.hasArc, c.hasArc) << c.progress;
    EXPECT_DOUBLE_EQ(ring.startAngle, -kPi / 2);
    if (!c.hasArc) continue;
    EXPECT_NEAR(ring.sweepAngle, c.sweep, 1e-12) << c.progress;
    expectPoint(ring.endDot, c.endDot, "end dot");
  }
}

TEST(CountdownRingGeometry, TwelveHourMarksStartAtTheTop) {
  const CountdownRing ring = countdownRing(0.3, QSizeF(200, 200));
  expectPoint(ring.hourMarks[0].p1(), {100, 13}, "top inner");
  expectPoint(ring.hourMarks[0].p2(), {100, 7}, "top outer");
  expectPoint(ring.hourMarks[3].p1(), {187, 100}, "three o'clock inner");
  expectPoint(ring.hourMarks[6].p2(), {100, 193}, "six o'clock outer");
}

TEST(CompassDialGeometry, TickKindsAndLengths) {
  const QSizeF size(208, 208);  // radius 100
  const auto ticks = dialTicks(size);
  ASSERT_EQ(ticks.size(), 72u);
  int counts[5] = {};
  for (const DialTick& t : ticks) counts[static_cast<int>(t.kind)]++;
  EXPECT_EQ(counts[static_cast<int>(DialTick::Kind::north)], 1);
  EXPECT_EQ(counts[static_cast<int>(DialTick::Kind::cardinal)], 3);
  EXPECT_EQ(counts[static_cast<int>(DialTick::Kind::intercardinal)], 4);
  EXPECT_EQ(counts[static_cast<int>(DialTick::Kind::thirty)], 8);
  EXPECT_EQ(counts[static_cast<int>(DialTick::Kind::minor)], 56);

  struct Case {
    int index;  // angle / 5
    double length;
    double width;
    double alpha;
  };
  const Case cases[] = {{0, 14, 2.5, 1.0}, {18, 14, 2.5, 1.0}, {9, 10, 1.5, 0.7},
                        {6, 7, 1.5, 0.5},  {1, 4, 1.0, 0.25},  {71, 4, 1.0, 0.25}};
  for (const Case& c : cases) {
    const DialTick& t = ticks[static_cast<size_t>(c.index)];
    EXPECT_NEAR(t.line.length(), c.length, 1e-9) << t.angle;
    EXPECT_EQ(t.width, c.width) << t.angle;
    EXPECT_EQ(t.alpha, c.alpha) << t.angle;
  }
  expectPoint(ticks[0].line.p1(), {104, 4}, "north rim");
  expectPoint(ticks[0].line.p2(), {104, 18}, "north inner");
  expectPoint(ticks[18].line.p1(), {204, 104}, "east rim");
  expectPoint(ticks[36].line.p1(), {104, 204}, "south rim");
  expectPoint(pointOnRay({104, 104}, 90, 72), {176, 104}, "east label");
}

TEST(NeedleGeometry, OutlineFromTipToShoulders) {
  const QSizeF size(276, 276);  // length 100
  EXPECT_DOUBLE_EQ(needleLength(size), 100.0);
  const QPainterPath outline = needleOutline(size);
  const QRectF box = outline.boundingRect();
  EXPECT_NEAR(box.top(), 38.0, 1e-9);    // tip at c.y - L
  EXPECT_NEAR(box.left(), 129.0, 1e-9);  // shoulders at c.x -/+ 9
  EXPECT_NEAR(box.right(), 147.0, 1e-9);
  EXPECT_TRUE(outline.contains(QPointF(138, 100)));
  EXPECT_FALSE(outline.contains(QPointF(138, 150)));
}

TEST(RippleGeometry, ThreeRingsAThirdApart) {
  const auto rings = rippleRings(0.0, 100);
  const double radii[] = {106, 118, 130};
  const double opacities[] = {0.35, 0.35 * 2 / 3, 0.35 / 3};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(rings[k].radius, radii[k], 1e-9);
    EXPECT_NEAR(rings[k].opacity, opacities[k], 1e-9);
    EXPECT_NEAR(rings[k].width, 2.0 * (1.0 - 0.5 * k / 3.0), 1e-9);
  }
  // At phase 0.9 the third ring has wrapped back to the dial.
  const auto later = rippleRings(0.9, 100);
  EXPECT_NEAR(later[0].radius, 106 + 36 * 0.9, 1e-9);
  EXPECT_NEAR(later[2].radius, 106 + 36 * (2.0 / 3.0 + 0.9 - 1.0), 1e-9);
}

TEST(FigureEightGeometry, DotAtTopCentreAndBottom) {
  const QSizeF size(48, 48);
  expectPoint(figureEightDot(0.0, size), {24, 24 - 0.42 * 48}, "top");
  expectPoint(figureEightDot(0.25, size), {24, 24}, "crossing");
  expectPoint(figureEightDot(0.5, size), {24, 24 + 0.42 * 48}, "bottom");
  expectPoint(figureEightDot(1.0, size), figureEightDot(0.0, size), "closed");
  EXPECT_EQ(figureEightPath(size).elementCount(), 101);  // move and 100 lines back to the start
}

TEST(StarField, SeededListIsFixed) {
  const auto& stars = discStars();
  ASSERT_EQ(stars.size(), 20u);
  EXPECT_EQ(&stars, &discStars());
  for (const DiscStar& s : stars) {
    EXPECT_LE(s.x * s.x + s.y * s.y, 0.92);
    EXPECT_GE(s.radius, 0.5);
    EXPECT_LT(s.radius, 1.5);
    EXPECT_GE(s.alpha, 0.06);
    EXPECT_LT(s.alpha, 0.18);
  }
  // The same stars on every run and platform: the generator and its draws
  // are fixed, so these values never change.
  EXPECT_NEAR(stars[0].x, 0.51031106590907793, 1e-12);
  EXPECT_NEAR(stars[0].y, 0.27806278770939485, 1e-12);
  EXPECT_NEAR(stars[19].radius, 1.0216118597719022, 1e-12);
  EXPECT_NEAR(stars[19].alpha, 0.13354961443360452, 1e-12);
}

}  // namespace
}  // namespace kaltor::geometry
