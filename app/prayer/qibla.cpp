/*
 * Computes the bearing from a place to the Qibla, smooths compass headings and words both for
 * display. Nothing is remembered here: the caller keeps the smoothed heading and passes it back
 * with each reading. Angles are in degrees.
 */
#include "prayer/qibla.h"

#include <array>
#include <cmath>

#include <QCoreApplication>

namespace kaltor::qibla {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kKaabaLongitude = 39.8262;
constexpr double kKaabaLatitudeRad = 0.37389315900848524;  // 21.4225 degrees

// Non-negative remainder modulo 360 in [0, 360).
double wrap360(double degrees) {
  // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330 below.
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0 || r == 0.0) r = 0.0;  // 360 from a tiny negative value, and -0
  return r;
}
}  // namespace

double bearing(double latitude, double longitude) {
  const double deltaLambda = (kKaabaLongitude - longitude) * kPi / 180.0;
  const double phi = latitude * kPi / 180.0;
  // East part first, north part second, so the angle runs clockwise from north, within -180..180.
  const double theta = std::atan2(std::sin(deltaLambda) * std::cos(kKaabaLatitudeRad),
                                  std::cos(phi) * std::sin(kKaabaLatitudeRad) -
                                      std::sin(phi) * std::cos(kKaabaLatitudeRad) * std::cos(deltaLambda));
  double b = theta * 180.0 / kPi;
  if (b < 0) b += 360.0;
  return wrap360(b);
}

double smoothHeading(double smoothed, double heading) {
  // Goes the shorter way round: from 350 to 10, d is -340, then 20, and the result is 353.
  double d = heading - smoothed;
  while (d > 180.0) d -= 360.0;
  while (d < -180.0) d += 360.0;
  return wrap360(smoothed + 0.15 * d);
}

double angularDistance(double a, double b) {
  double x = std::fabs(a - b);
  if (x > 180.0) x = 360.0 - x;
  return x;
}

bool isAligned(std::optional<double> lastHeading, double smoothedHeading, std::optional<double> qiblaBearing) {
  if (!lastHeading || !qiblaBearing) return false;
  // The last heading only shows that a reading exists; the smoothed one is compared, and exactly 5
  // degrees is not aligned.
  return angularDistance(smoothedHeading, *qiblaBearing) < 5.0;
}

QString compassPointLabel(double heading) {
  static const std::array<const char*, 8> kLabels{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  if (!std::isfinite(heading)) return QStringLiteral("N");
  const double m = wrap360(heading);
  // Adding half a sector centres each label on its direction: 350 wraps to 12.5, index 0, "N".
  const int index = static_cast<int>(std::floor(wrap360(m + 22.5) / 45.0)) % 8;
  return QString::fromLatin1(kLabels[static_cast<size_t>(index)]);
}

QString headingText(double heading) {
  // Tested before the cast to int, which is undefined for infinity and NaN.
  const double shown = std::isfinite(heading) ? std::round(heading) : 0.0;
  return compassPointLabel(heading) + QLatin1Char(' ') + QString::number(static_cast<int>(shown)) + QChar(0x00B0);
}

QString bearingText(std::optional<double> bearing) {
  const double value = bearing && std::isfinite(*bearing) ? *bearing : 0.0;
  return QCoreApplication::translate("Qibla", "Qibla: ") + QString::number(value, 'f', 1) + QChar(0x00B0);
}

}  // namespace kaltor::qibla
