/*
 * Computes the sun's declination and right ascension and the sidereal time for a Julian day, and
 * holds the angle and interpolation helpers that go with them. The mean longitude and anomaly lead
 * to the apparent longitude, which the obliquity turns into equatorial coordinates. Angles stay in
 * degrees and are converted only for the trigonometric calls.
 */
#include "prayer/solar_coordinates.h"

#include <cmath>
#include <numbers>

namespace kaltor {

namespace astro {

double toRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
double unwindAngle(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r = 0.0;  // fmod of a tiny negative value plus 360
  return r;
}

// Subtracts the nearest whole number of turns: 350 / 360 rounds to 1, which gives -10.
double quadrantShift(double degrees) {
  if (degrees >= -180.0 && degrees <= 180.0) return degrees;
  return degrees - 360.0 * std::round(degrees / 360.0);
}

// The middle value comes first in the arguments. For n of -1, 0 and 1 the result is y1, y2 and y3;
// with y1 = 1, y2 = 4, y3 = 9 and n = 0.5 it is 6.25.
double interpolate(double y2, double y1, double y3, double n) {
  const double a = y2 - y1;
  const double b = y3 - y2;
  const double c = b - a;
  return y2 + (n / 2.0) * (a + b + n * c);
}

// Unwinding the steps makes 359 to 1 count as +2, not -358. This holds only for angles that grow
// from day to day, as a step of -1 would count as 359. The result is not reduced and may pass 360.
double interpolateAngles(double y2, double y1, double y3, double n) {
  const double a = unwindAngle(y2 - y1);
  const double b = unwindAngle(y3 - y2);
  const double c = b - a;
  return y2 + (n / 2.0) * (a + b + n * c);
}

}  // namespace astro

double julianDay(int year, int month, int day) {
  int y = year;
  int m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end. For 2000-01-01, y is 1999, m is 13 and b is -13, giving 2451544.5.
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const double a = std::floor(y / 100.0);
  const double b = 2 - a + std::floor(a / 4.0);
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + b - 1524.5;
}

SolarCoordinates SolarCoordinates::at(double jd) {
  using namespace astro;
  const double t = (jd - 2451545.0) / 36525.0;
  const double t2 = t * t;
  const double t3 = t2 * t;

  // Geometric mean longitude and mean anomaly of the sun (25.2, 25.3).
  const double l0 = unwindAngle(280.46646 + 36000.76983 * t + 0.0003032 * t2);
  const double m = unwindAngle(357.52911 + 35999.05029 * t - 0.0001537 * t2);
  const double mr = toRadians(m);
  // Equation of the centre and true longitude.
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t2) * std::sin(mr) +
                   (0.019993 - 0.000101 * t) * std::sin(2 * mr) + 0.000289 * std::sin(3 * mr);
  const double trueLongitude = l0 + c;
  // Longitude of the moon's ascending node; apparent longitude.
  const double omega = unwindAngle(125.04 - 1934.136 * t);
  const double omegaR = toRadians(omega);
  const double lambda = trueLongitude - 0.00569 - 0.00478 * std::sin(omegaR);
  const double lambdaR = toRadians(lambda);

  // Mean obliquity of the ecliptic (22.2) and the apparent one for the sun.
  const double epsilon0 = 23.0 + 26.0 / 60.0 + 21.448 / 3600.0 - (46.8150 / 3600.0) * t - (0.00059 / 3600.0) * t2 +
                          (0.001813 / 3600.0) * t3;
  const double epsilonApparent = epsilon0 + 0.00256 * std::cos(omegaR);
  const double epsR = toRadians(epsilonApparent);

  SolarCoordinates out;
  out.declination = toDegrees(std::asin(std::sin(epsR) * std::sin(lambdaR)));
  // atan2 keeps the quadrant that an arctangent of the ratio would lose; its negative half is then
  // unwound.
  out.rightAscension = unwindAngle(toDegrees(std::atan2(std::cos(epsR) * std::sin(lambdaR), std::cos(lambdaR))));

  // Mean sidereal time at Greenwich (12.4) plus the nutation in longitude
  // (low-precision terms of chapter 22) projected on the equator.
  const double theta0 =
      unwindAngle(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t2 - t3 / 38710000.0);
  const double sunMeanLongitude = toRadians(280.4665 + 36000.7698 * t);
  const double moonMeanLongitude = toRadians(218.3165 + 481267.8813 * t);
  // The coefficients are arc seconds; dividing by 3600 gives degrees, as theta0 needs.
  const double deltaPsi = (-17.20 * std::sin(omegaR) - 1.32 * std::sin(2 * sunMeanLongitude) -
                           0.23 * std::sin(2 * moonMeanLongitude) + 0.21 * std::sin(2 * omegaR)) /
                          3600.0;
  const double deltaEpsilon = (9.20 * std::cos(omegaR) + 0.57 * std::cos(2 * sunMeanLongitude) +
                               0.10 * std::cos(2 * moonMeanLongitude) - 0.09 * std::cos(2 * omegaR)) /
                              3600.0;
  const double trueObliquity = toRadians(epsilon0 + deltaEpsilon);
  out.apparentSiderealTime = unwindAngle(theta0 + deltaPsi * std::cos(trueObliquity));
  return out;
}

}  // namespace kaltor
