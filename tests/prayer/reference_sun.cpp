#include "reference_sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaltor::test {

namespace {

constexpr double kSunPi = std::numbers::pi;
constexpr double kDegree = kSunPi / 180.0;
constexpr double kArcsecond = kDegree / 3600.0;
constexpr double kJ2000 = 2451545.0;
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kSunDayMs = 86'400'000.0;
constexpr double kSunMinuteMs = 60'000.0;
// Terrestrial time runs ahead of UT by about 69 s in the years these tests
// look at (2024 to 2028), within a second.
constexpr double kDeltaTDays = 69.0 / 86'400.0;

double reduce360(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360.0 : r;
}

// One periodic term of a VSOP87 series: A cos(B + C τ), A in 1e-8.
struct Term {
  double a;
  double b;
  double c;
};

// clang-format off
// The Earth's heliocentric longitude (VSOP87, referred to the ecliptic and
// equinox of the date), the terms down to about 0.05 of a second of arc.
constexpr Term kL0[] = {
    {175347046, 0, 0}, {3341656, 4.6692568, 6283.0758500}, {34894, 4.6261, 12566.1517},
    {3497, 2.7441, 5753.3849}, {3418, 2.8289, 3.5231}, {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097}, {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910}, {1199, 1.1096, 1577.3435}, {990, 5.233, 5884.927},
    {902, 2.045, 26.298}, {857, 3.508, 398.149}, {780, 1.179, 5223.694},
    {753, 2.533, 5507.553}, {505, 4.583, 18849.228}, {492, 4.205, 775.523},
    {357, 2.920, 0.067}, {317, 5.849, 11790.629}, {284, 1.899, 796.298},
    {271, 0.315, 10977.079}, {243, 0.345, 5486.778}, {206, 4.806, 2544.314},
    {205, 1.869, 5573.143}, {202, 2.458, 6069.777}, {156, 0.833, 213.299},
    {132, 3.411, 2942.463}, {126, 1.083, 20.775}, {115, 0.645, 0.980},
    {103, 0.636, 4694.003}, {102, 0.976, 15720.839}, {102, 4.267, 7.114},
    {99, 6.21, 2146.17}, {98, 0.68, 155.42}, {86, 5.98, 161000.69},
    {85, 1.30, 6275.96}, {85, 3.67, 71430.70}, {80, 1.81, 17260.15},
    {79, 3.04, 12036.46}, {75, 1.76, 5088.63}, {74, 3.50, 3154.69},
    {74, 4.68, 801.82}, {70, 0.83, 9437.76}, {62, 3.98, 8827.39},
    {61, 1.82, 7084.90}, {57, 2.78, 6286.60}, {56, 4.39, 14143.50},
    {56, 3.47, 6279.55}, {52, 0.19, 12139.55}, {52, 1.33, 1748.02},
    {51, 0.28, 5856.48}, {49, 0.49, 1194.45}, {41, 5.37, 8429.24},
    {41, 2.40, 19651.05}, {39, 6.17, 10447.39}, {37, 6.04, 10213.29},
    {37, 2.57, 1059.38}, {36, 1.71, 2352.87}, {36, 1.78, 6812.77},
    {33, 0.59, 17789.85}, {30, 0.44, 83996.85}, {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr Term kL1[] = {
    {628331966747, 0, 0}, {206059, 2.678235, 6283.075850}, {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523}, {119, 5.796, 26.298}, {109, 2.966, 1577.344},
    {93, 2.59, 18849.23}, {72, 1.14, 529.69}, {68, 1.87, 398.15},
    {67, 4.41, 5507.55}, {59, 2.89, 5223.69}, {56, 2.17, 155.42},
};
constexpr Term kL2[] = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30}, {16, 3.68, 155.42}, {10, 0.76, 18849.23},
};
constexpr Term kL3[] = {{289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}};
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}};
// The Earth's heliocentric latitude: under a second of arc.
constexpr Term kB0[] = {{280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69}, {44, 3.70, 2352.87},
                        {32, 4.00, 1577.34}};
// The distance in AU (for the aberration only).
constexpr Term kR0[] = {{100013989, 0, 0}, {1670700, 3.0984635, 6283.0758500}, {13956, 3.05525, 12566.15170}};
constexpr Term kR1[] = {{103019, 1.107490, 6283.075850}};
// clang-format on

template <size_t N>
double series(const Term (&terms)[N], double tau) {
  double sum = 0;
  for (const Term& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
  return sum;
}

struct Nutation {
  double longitude;  // Δψ, arcseconds
  double obliquity;  // Δε, arcseconds
};

// The leading terms of the IAU 2000 nutation series, from the Delaunay
// arguments; T in Julian centuries of terrestrial time from J2000.
Nutation nutationAt(double t) {
  const double l = (134.96340251 + 1717915923.2178 * t / 3600.0) * kDegree;
  const double lp = (357.52910918 + 129596581.0481 * t / 3600.0) * kDegree;
  const double f = (93.27209062 + 1739527262.8478 * t / 3600.0) * kDegree;
  const double d = (297.85019547 + 1602961601.2090 * t / 3600.0) * kDegree;
  const double om = (125.04455501 - 6962890.5431 * t / 3600.0) * kDegree;
  const double a1 = 2 * f - 2 * d + 2 * om;
  const double a2 = 2 * f + 2 * om;
  const double psi = (-17.2064161 - 0.0174666 * t) * std::sin(om) - 1.3170906 * std::sin(a1) -
                     0.2276413 * std::sin(a2) + 0.2074554 * std::sin(2 * om) + 0.1475877 * std::sin(lp) +
                     0.0711159 * std::sin(l) - 0.0516821 * std::sin(lp + a1) - 0.0386 * std::sin(2 * f + om);
  const double eps = (9.2052331 + 0.0009091 * t) * std::cos(om) + 0.5730336 * std::cos(a1) + 0.0978459 * std::cos(a2) -
                     0.0897492 * std::cos(2 * om) + 0.0224386 * std::cos(lp + a1) + 0.0200 * std::cos(2 * f + om);
  return {psi, eps};
}

// Mean obliquity of the ecliptic (IAU 2006), degrees.
double meanObliquity(double t) {
  return (84381.406 - 46.836769 * t - 0.0001831 * t * t + 0.00200340 * t * t * t) / 3600.0;
}

struct Sky {
  ApparentSun sun;
  double siderealTime;  // degrees
};

Sky skyAt(double jdUt, double jde) {
  const double tau = (jde - kJ2000) / 365250.0;
  const double t = tau * 10.0;
  const double l =
      (series(kL0, tau) +
       tau * (series(kL1, tau) + tau * (series(kL2, tau) + tau * (series(kL3, tau) + tau * series(kL4, tau))))) /
      1e8;
  const double b = series(kB0, tau) / 1e8;
  const double r = (series(kR0, tau) + tau * series(kR1, tau)) / 1e8;
  const Nutation n = nutationAt(t);
  const double epsilon = (meanObliquity(t) + n.obliquity / 3600.0) * kDegree;
  // Geocentric longitude and latitude, from VSOP87's dynamical equinox to
  // FK5, then nutation and aberration.
  const double geometric = l / kDegree + 180.0 - 0.09033 / 3600.0;
  const double lambda = reduce360(geometric + (n.longitude - 20.4898 / r) / 3600.0);
  const double lr = lambda * kDegree;
  const double beta = -b;

  Sky sky;
  sky.sun.longitude = lambda;
  sky.sun.rightAscension = reduce360(
      std::atan2(std::sin(lr) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon), std::cos(lr)) / kDegree);
  sky.sun.declination =
      std::asin(std::sin(beta) * std::cos(epsilon) + std::cos(beta) * std::sin(epsilon) * std::sin(lr)) / kDegree;

  // Greenwich mean sidereal time from the Earth rotation angle (IAU 2006),
  // plus the equation of the equinoxes.
  const double du = jdUt - kJ2000;
  const double era = 360.0 * std::fmod(0.7790572732640 + 0.00273781191135448 * du + std::fmod(du, 1.0), 1.0);
  const double gmst = era + (0.014506 + 4612.156534 * t + 1.3915817 * t * t) / 3600.0;
  sky.siderealTime = reduce360(gmst + n.longitude * std::cos(epsilon) / 3600.0);
  return sky;
}

double jdOf(double ms) { return kUnixEpochJd + ms / kSunDayMs; }

}  // namespace

ApparentSun apparentSunAt(double jde) { return skyAt(jde - kDeltaTDays, jde).sun; }

double apparentSiderealTime(double jdUt) { return skyAt(jdUt, jdUt + kDeltaTDays).siderealTime; }

ReferenceSun::Position ReferenceSun::positionAt(double ms) const {
  for (const Remembered& r : remembered_) {
    if (r.ms == ms) return r.position;
  }
  const double jd = jdOf(ms);
  const Sky sky = skyAt(jd, jd + kDeltaTDays);
  const double h = reduce360(sky.siderealTime + longitude_ - sky.sun.rightAscension + 180.0) - 180.0;
  const double phi = latitude_ * kDegree;
  const double dec = sky.sun.declination * kDegree;
  const double sinAlt = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h * kDegree);
  const Position p{std::asin(std::clamp(sinAlt, -1.0, 1.0)) / kDegree, h, sky.sun.declination};
  remembered_[nextSlot_] = {ms, p};
  nextSlot_ = (nextSlot_ + 1) % remembered_.size();
  return p;
}

double ReferenceSun::altitudeAt(double ms) const { return positionAt(ms).altitude; }

double ReferenceSun::hourAngleAt(double ms) const { return positionAt(ms).hourAngle; }

double ReferenceSun::transitNear(double ms) const {
  // The hour angle grows by about 360° a day.
  double t = ms;
  for (int i = 0; i < 20; ++i) {
    const double step = hourAngleAt(t) / 360.0 * kSunDayMs;
    t -= step;
    if (std::fabs(step) < 0.5) break;
  }
  return t;
}

std::optional<ReferenceSun::Crossing> ReferenceSun::rising(double transit, double target) const {
  return crossing(transit - kSunDayMs / 2, transit, target);
}

std::optional<ReferenceSun::Crossing> ReferenceSun::setting(double transit, double target) const {
  return crossing(transit, transit + kSunDayMs / 2, target);
}

std::optional<ReferenceSun::Crossing> ReferenceSun::crossing(double from, double to, double target) const {
  // One end is a transit and the other a lower transit: the altitude's
  // turning points, so the sun passes the target once between them or not.
  const Position atFrom = positionAt(from);
  const Position atTo = positionAt(to);
  double fa = atFrom.altitude - target;
  const double fb = atTo.altitude - target;
  if (fa == 0 || fb == 0 || (fa > 0) == (fb > 0)) return std::nullopt;
  const double margin = std::min(std::fabs(fa), std::fabs(fb));
  const bool risingSide = fa < 0;
  const Position& noon = risingSide ? atTo : atFrom;

  // First guess from the hour angle with the noon declination; then Newton
  // steps on the altitude's rate from the earth's turning alone, kept inside
  // the bracket by bisection.
  const double phi = latitude_ * kDegree;
  const double dec = noon.declination * kDegree;
  const double cosH = (std::sin(target * kDegree) - std::sin(phi) * std::sin(dec)) / (std::cos(phi) * std::cos(dec));
  double a = from;
  double b = to;
  double t = (a + b) / 2;
  if (cosH > -1 && cosH < 1) {
    const double offset = std::acos(cosH) / kDegree / 360.0 * kSunDayMs;
    const double guess = risingSide ? to - offset : from + offset;
    if (guess > a && guess < b) t = guess;
  }
  // The altitude's rate in degrees per ms from the earth's turning (the
  // declination's own drift adds under 0.0003° a minute).
  const auto rateAt = [phi](const Position& p) {
    return -std::cos(phi) * std::cos(p.declination * kDegree) * std::sin(p.hourAngle * kDegree) /
           std::cos(p.altitude * kDegree) * 360.0 / kSunDayMs;
  };
  Position p = positionAt(t);
  for (int i = 0; i < 200; ++i) {
    const double f = p.altitude - target;
    if (f == 0) break;
    if ((f > 0) == (fa > 0)) {
      a = t;
      fa = f;
    } else {
      b = t;
    }
    double next = t - f / rateAt(p);
    if (!std::isfinite(next) || next <= a || next >= b) next = (a + b) / 2;
    const bool settled = std::fabs(next - t) < 0.5 || b - a < 0.5;
    t = next;
    p = positionAt(t);
    if (settled) break;
  }
  return Crossing{t, std::fabs(rateAt(p)) * kSunMinuteMs, margin};
}

}  // namespace kaltor::test
