#include "prayer/solar_time.h"

#include <cmath>
#include <limits>

namespace kaltor {

using namespace astro;

namespace {
constexpr double kSunriseAltitude = -50.0 / 60.0;  // refraction and the sun's semidiameter
constexpr double kSiderealRate = 360.985647;       // degrees per day
}  // namespace

SolarTime::SolarTime(QDate date, double latitude, double longitude) : latitude_(latitude), longitude_(longitude) {
  const double jd = julianDay(date.year(), date.month(), date.day());
  prev_ = SolarCoordinates::at(jd - 1);
  observed_ = SolarCoordinates::at(jd);
  next_ = SolarCoordinates::at(jd + 1);

  approxTransit_ = approximateTransit();
  // One correction of the transit with the interpolated right ascension.
  const double theta = observed_.apparentSiderealTime + kSiderealRate * approxTransit_;
  const double alpha = unwindAngle(
      interpolateAngles(observed_.rightAscension, prev_.rightAscension, next_.rightAscension, approxTransit_));
  const double localHourAngle = quadrantShift(theta + longitude_ - alpha);
  transit_ = (approxTransit_ - localHourAngle / 360.0) * 24.0;

  sunrise_ = hourAngle(kSunriseAltitude, false);
  sunset_ = hourAngle(kSunriseAltitude, true);
}

double SolarTime::approximateTransit() const {
  double m0 = (observed_.rightAscension - longitude_ - observed_.apparentSiderealTime) / 360.0;
  m0 -= std::floor(m0);
  // Keep the transit on the day that the longitude's mean noon falls on.
  double noon = (12.0 - longitude_ / 15.0) / 24.0;
  noon -= std::floor(noon);
  if (m0 - noon > 0.5) m0 -= 1.0;
  if (noon - m0 > 0.5) m0 += 1.0;
  return m0;
}

double SolarTime::altitudeAt(double m) const {
  const double phi = toRadians(latitude_);
  const double theta = observed_.apparentSiderealTime + kSiderealRate * m;
  const double alpha =
      unwindAngle(interpolateAngles(observed_.rightAscension, prev_.rightAscension, next_.rightAscension, m));
  const double declR = toRadians(interpolate(observed_.declination, prev_.declination, next_.declination, m));
  const double hR = toRadians(theta + longitude_ - alpha);
  return toDegrees(std::asin(std::sin(phi) * std::sin(declR) + std::cos(phi) * std::cos(declR) * std::cos(hR)));
}

double SolarTime::hourAngle(double altitude, bool afterTransit) const {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (!std::isfinite(altitude)) return kNaN;
  // The moment lies between the transit and the lower transit half a day
  // before or after it. The sun climbs on the morning side and sinks on the
  // evening side, so the moment exists only when the altitude lies between
  // the sun's altitudes at both ends.
  const double noon = transit_ / 24.0;
  double early = afterTransit ? noon : noon - 0.5;
  double late = afterTransit ? noon + 0.5 : noon;
  const double earlyOffset = altitudeAt(early) - altitude;
  const double lateOffset = altitudeAt(late) - altitude;
  if (!std::isfinite(earlyOffset) || !std::isfinite(lateOffset)) return kNaN;
  if (earlyOffset == 0.0) return early * 24.0;
  if (lateOffset == 0.0) return late * 24.0;
  if ((earlyOffset > 0) == (lateOffset > 0)) return kNaN;
  const bool earlyAbove = earlyOffset > 0;

  // First guess from the hour angle with the day's declination; then Newton
  // steps (the correction of Meeus 15) until they settle, kept inside the
  // bracket by bisection where a step would leave it.
  const double phi = toRadians(latitude_);
  const double delta = toRadians(observed_.declination);
  const double cosH0 =
      (std::sin(toRadians(altitude)) - std::sin(phi) * std::sin(delta)) / (std::cos(phi) * std::cos(delta));
  double m = (early + late) / 2.0;
  if (cosH0 >= -1.0 && cosH0 <= 1.0) {
    const double h0 = toDegrees(std::acos(cosH0));
    const double guess = approxTransit_ + (afterTransit ? h0 : -h0) / 360.0;
    if (guess > early && guess < late) m = guess;
  }
  constexpr double kSettled = 1e-9;  // of a day: well under a millisecond
  for (int i = 0; i < 100; ++i) {
    const double theta = observed_.apparentSiderealTime + kSiderealRate * m;
    const double alpha =
        unwindAngle(interpolateAngles(observed_.rightAscension, prev_.rightAscension, next_.rightAscension, m));
    const double declR = toRadians(interpolate(observed_.declination, prev_.declination, next_.declination, m));
    const double hR = toRadians(theta + longitude_ - alpha);
    const double offset =
        toDegrees(std::asin(std::sin(phi) * std::sin(declR) + std::cos(phi) * std::cos(declR) * std::cos(hR))) -
        altitude;
    if (offset == 0.0) return m * 24.0;
    if ((offset > 0) == earlyAbove)
      early = m;
    else
      late = m;
    double next = m + offset / (360.0 * std::cos(declR) * std::cos(phi) * std::sin(hR));
    if (!std::isfinite(next) || next <= early || next >= late) next = (early + late) / 2.0;
    const bool settled = std::fabs(next - m) < kSettled;
    m = next;
    if (settled || late - early < kSettled) break;
  }
  return m * 24.0;
}

double SolarTime::noonAltitude() const {
  // At the transit the hour angle is zero; the declination is the one of
  // that moment, not of 0h UT: the sun moves by up to 0.4° a day, which is
  // the whole noon altitude near the polar circles in winter.
  const double declination = interpolate(observed_.declination, prev_.declination, next_.declination, transit_ / 24.0);
  return 90.0 - std::fabs(latitude_ - declination);
}

double SolarTime::afternoon(double shadowLength) const {
  // The noon shadow of an object of height 1 is cot(a) for the sun's noon
  // altitude a; Asr is when the shadow has grown by `shadowLength`:
  // altitude atan(1 / (shadowLength + cot a)). With the sun at or below the
  // horizon at noon there is no shadow to measure.
  const double noon = toRadians(noonAltitude());
  if (!(noon > 0.0) || !(shadowLength >= 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const double angle = toDegrees(std::atan2(std::sin(noon), shadowLength * std::sin(noon) + std::cos(noon)));
  return hourAngle(angle, true);
}

}  // namespace kaltor
