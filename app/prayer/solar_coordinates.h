// Low-precision apparent solar coordinates (Meeus, Astronomical Algorithms,
// chapters 12, 22 and 25): good to about 0.01 degree, which is far below a
// minute of prayer time.
#pragma once

namespace kaltor {

struct SolarCoordinates {
  double declination = 0;           // degrees
  double rightAscension = 0;        // degrees, [0, 360)
  double apparentSiderealTime = 0;  // degrees, [0, 360), at 0h UT of the day

  // The coordinates at the Julian day `julianDay` (normally 0h UT of a date).
  static SolarCoordinates at(double julianDay);
};

// Julian day at 0h UT of a Gregorian calendar date.
double julianDay(int year, int month, int day);

namespace astro {
// Degrees reduced to [0, 360).
double unwindAngle(double degrees);
// Degrees reduced to [-180, 180].
double quadrantShift(double degrees);
// Three-point interpolation (Meeus 3.3) at fraction n from the middle value.
double interpolate(double y2, double y1, double y3, double n);
// The same for angles that may cross 0/360 between the days.
double interpolateAngles(double y2, double y1, double y3, double n);
double toRadians(double degrees);
double toDegrees(double radians);
}  // namespace astro

}  // namespace kaltor
