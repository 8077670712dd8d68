// Bearing to the Kaaba, smoothing across north, alignment and compass labels,
// and what a sequence of compass events does.
#include <gtest/gtest.h>

#include <cmath>

#include "prayer/qibla.h"
#include "prayer/qibla_compass.h"

namespace kaltor {
namespace {

// Bearings are degrees clockwise from north in [0, 360). Jakarta lies east of the Kaaba and looks
// north-west, so an angle of -64.848 has to come out as 295.152. At the Kaaba itself there is no
// direction, and the result is fixed at 0.
TEST(Qibla, BearingFromCities) {
  struct Case {
    const char* city;
    double latitude;
    double longitude;
    double bearing;
    const char* text;
  };
  const Case cases[] = {
      {"London", 51.5074, -0.1278, 118.987, "Qibla: 119.0\u00B0"},
      {"New York", 40.7128, -74.006, 58.482, "Qibla: 58.5\u00B0"},
      {"Jakarta", -6.2088, 106.8456, 295.152, "Qibla: 295.2\u00B0"},
      {"Kaaba", 21.4225, 39.8262, 0.0, "Qibla: 0.0\u00B0"},
  };
  for (const Case& c : cases) {
    const double b = qibla::bearing(c.latitude, c.longitude);
    EXPECT_NEAR(b, c.bearing, 0.001) << c.city;
    EXPECT_GE(b, 0.0) << c.city;
    EXPECT_LT(b, 360.0) << c.city;
    // Negative zero compares equal to 0.0 and passes the range checks above, so the sign bit is
    // tested separately.
    EXPECT_FALSE(std::signbit(b)) << c.city;
    EXPECT_EQ(qibla::bearingText(b).toStdString(), c.text) << c.city;
  }
  // With no bearing known yet, the label reads the same as for a bearing of 0.
  EXPECT_EQ(qibla::bearingText(std::nullopt), QStringLiteral("Qibla: 0.0\u00B0"));
}

// Each step moves the smoothed heading by 0.15 of the shorter signed turn towards the new one.
// From 350 to 10 the turn is +20, so the result is 350 + 3 = 353; from 1 to 341 it is -20, giving
// -2, which wraps to 358.
TEST(Qibla, SmoothingAcrossNorth) {
  struct Case {
    double smoothed;
    double heading;
    double expected;
  };
  const Case cases[] = {
      {350, 10, 353},       // d = +20 across north
      {5, 355, 3.5},        // d = -10 across north
      {0, 180, 27},         // exactly opposite: +180 is kept
      {10, 10, 10},         //
      {1, 341, 358},        // a negative result is wrapped
      {0, 0, 0},            //
      {0, 360 - 1e-13, 0},  // would round to 360.0: wrapped to 0
  };
  for (const Case& c : cases) {
    const double result = qibla::smoothHeading(c.smoothed, c.heading);
    // The comparison is plain, not circular: a result of 360 would fail against an expected 0.
    EXPECT_NEAR(result, c.expected, 1e-9) << c.smoothed << " -> " << c.heading;
    EXPECT_GE(result, 0.0);
    EXPECT_LT(result, 360.0);
    EXPECT_FALSE(std::signbit(result)) << c.smoothed << " -> " << c.heading;
  }
}

// The difference is taken the short way round and must be under 5: 358 against 2 differs by 356,
// which folds to 4 and counts as aligned.
TEST(Qibla, AlignmentFoldsAcrossNorthAndIsStrict) {
  struct Case {
    // Only its presence matters. In the row {0, 355, 0} the last heading sits exactly on the
    // bearing, yet the smoothed 355 is 5 away and decides the result.
    std::optional<double> lastHeading;
    double smoothed;
    std::optional<double> bearing;
    bool aligned;
  };
  const Case cases[] = {
      {358, 358, 2, true},
      {355, 355, 10, false},
      {5, 5, 10, false},  // exactly 5: not aligned
      {5.001, 5.001, 10, true},
      {0, 355, 0, false},
      {0, 175, 180, false},  // exactly 5 again
      {std::nullopt, 10, 10, false},
      {10, 10, std::nullopt, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qibla::isAligned(c.lastHeading, c.smoothed, c.bearing), c.aligned) << c.smoothed;
}

// Each label covers 45 degrees centred on its point, with the lower edge included: 22.4 is still N
// and 22.5 is already NE. Headings outside [0, 360) are wrapped first, so -30 is read as 330 and
// 810 as 90.
TEST(Qibla, CompassPointSectors) {
  struct Case {
    double heading;
    const char* label;
  };
  const Case cases[] = {{0, "N"},     {22.4, "N"},   {22.5, "NE"}, {67.5, "E"},   {112.5, "SE"},
                        {157.5, "S"}, {202.5, "SW"}, {247.5, "W"}, {292.5, "NW"}, {337.4, "NW"},
                        {337.5, "N"}, {359.99, "N"}, {-10, "N"},   {-30, "NW"},   {720 + 90, "E"}};
  for (const Case& c : cases) EXPECT_EQ(qibla::compassPointLabel(c.heading).toStdString(), c.label) << c.heading;
  // The number is rounded after the label is chosen and is not wrapped again, so 359.6 shows as
  // 360 and not 0.
  EXPECT_EQ(qibla::headingText(359.6), QStringLiteral("N 360\u00B0"));
  EXPECT_EQ(qibla::headingText(0), QStringLiteral("N 0\u00B0"));
  // Halves round up here; rounding to even would give 44.
  EXPECT_EQ(qibla::headingText(44.5), QStringLiteral("NE 45\u00B0"));
}

TEST(QiblaCompass, EventWithoutHeadingChangesNothing) {
  QiblaCompass compass;
  compass.setQiblaBearing(100);
  // Gives every field a value unlike its starting one, so a change by the next events would show.
  // The turn from 0 to 200 is -160, which puts the smoothed heading at 336.
  compass.handle({200.0, 3.0});
  const double smoothed = compass.smoothedHeading();
  const auto effects = compass.handle({std::nullopt, 0.5});
  EXPECT_FALSE(effects.accepted);
  EXPECT_EQ(compass.smoothedHeading(), smoothed);
  EXPECT_EQ(compass.lastHeading(), 200.0);
  EXPECT_EQ(compass.compassAccuracy(), 3.0);
  // A NaN heading is refused just like a missing one, and its accuracy is not stored either.
  EXPECT_FALSE(compass.handle({std::nan(""), 0.5}).accepted);
  EXPECT_EQ(compass.compassAccuracy(), 3.0);
}

TEST(QiblaCompass, EnteringAndLeavingAlignment) {
  QiblaCompass compass;
  compass.setQiblaBearing(0);
  struct Step {
    double heading;
    bool aligned;
    // Set only on the event where the aligned state changes, as is the flag below; callers can
    // start and stop effects from them without remembering the previous state.
    bool entered;
    bool left;
  };
  // Starting from 0, heading 0 keeps the smoothed heading on the bearing.
  const Step steps[] = {
      {0, true, true, false},     // first event: enters alignment
      {0, true, false, false},    // staying aligned gives nothing more
      {2, true, false, false},    //
      {180, false, false, true},  // smoothed jumps 27 degrees away: leaves
      {0, false, false, false},   //
  };
  // One compass runs through all steps, so their order matters. The smoothed heading goes 0, 0,
  // 0.3, 27.255 and about 23.2: the last raw heading is back on the bearing, but the smoothed one
  // is still too far off to align.
  for (const Step& s : steps) {
    const auto effects = compass.handle({s.heading, std::nullopt});
    EXPECT_TRUE(effects.accepted);
    EXPECT_EQ(compass.aligned(), s.aligned) << s.heading;
    EXPECT_EQ(effects.enteredAlignment, s.entered) << s.heading;
    EXPECT_EQ(effects.leftAlignment, s.left) << s.heading;
  }
}

// An accuracy of 1.0 asks for calibration while 1.5 or a missing value does not. Start and stop
// are reported only when the need changes, so 0.5 right after 1.0 does not start it again.
TEST(QiblaCompass, CalibrationFollowsAccuracyUntilDismissed) {
  QiblaCompass compass;
  struct Step {
    std::optional<double> accuracy;
    bool dismissBefore;
    bool needs;
    bool start;
    bool stop;
  };
  const Step steps[] = {
      {3.0, false, false, false, false},
      {1.0, false, true, true, false},
      {0.5, false, true, false, false},
      {1.5, false, false, false, true},
      {std::nullopt, false, false, false, false},
      {1.0, false, true, true, false},
      {1.0, true, false, false, true},
      {0.2, false, false, false, false},
  };
  for (const Step& s : steps) {
    // Dismissing comes before the event because its stop is reported by the next handle() call.
    // From then on even an accuracy of 0.2 leaves the need off.
    if (s.dismissBefore) compass.dismissCalibration();
    const auto effects = compass.handle({90.0, s.accuracy});
    EXPECT_EQ(compass.needsCalibration(), s.needs);
    EXPECT_EQ(effects.startCalibration, s.start);
    EXPECT_EQ(effects.stopCalibration, s.stop);
  }
}

}  // namespace
}  // namespace kaltor
