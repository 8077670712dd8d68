#include "prayer/solar_time.h"

#include <cmath>
#include <limits>

namespace kaltor {

using namespace astro;

namespace {
constexpr double kSunriseAltitude = -50.0 / 60.0;  // refraction and the sun's semidiameter
constexpr double kSiderealRate = 360.985647;      // degrees per day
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

double SolarTime::hourAngle(double altitude, bool afterTransit) const {
  const double phi = toRadians(latitude_);
  const double delta = toRadians(observed_.declination);
  const double cosH0 =
      (std::sin(toRadians(altitude)) - std::sin(phi) * std::sin(delta)) / (std::cos(phi) * std::cos(delta));
  if (!(cosH0 >= -1.0 && cosH0 <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  const double h0 = toDegrees(std::acos(cosH0));
  const double m = approxTransit_ + (afterTransit ? h0 : -h0) / 360.0;

  // One correction with the coordinates interpolated to the moment.
  const double theta = observed_.apparentSiderealTime + kSiderealRate * m;
  const double alpha =
      unwindAngle(interpolateAngles(observed_.rightAscension, prev_.rightAscension, next_.rightAscension, m));
  const double decl = interpolate(observed_.declination, prev_.declination, next_.declination, m);
  const double localHourAngle = theta + longitude_ - alpha;
  const double declR = toRadians(decl);
  const double hR = toRadians(localHourAngle);
  const double altitudeNow =
      toDegrees(std::asin(std::sin(phi) * std::sin(declR) + std::cos(phi) * std::cos(declR) * std::cos(hR)));
  const double correction = (altitudeNow - altitude) / (360.0 * std::cos(declR) * std::cos(phi) * std::sin(hR));
  return (m + correction) * 24.0;
}

double SolarTime::afternoon(double shadowLength) const {
  const double tangent = std::fabs(latitude_ - observed_.declination);
  const double inverse = shadowLength + std::tan(toRadians(tangent));
  const double angle = toDegrees(std::atan(1.0 / inverse));
  return hourAngle(angle, true);
}

}  // namespace kaltor
