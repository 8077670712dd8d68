/*
 * Gives QML access to the prayer icons, colours and entrance curves, mostly by forwarding to plain
 * functions.
 */
#include "prayer/prayer_style.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

#include "prayer/prayer_format.h"
#include "prayer/prayer_times_controller.h"

namespace kaltor {

// The kaltor:: qualifier selects the free function; without it the member would call itself.
int PrayerStyle::prayerIcon(const QString& name) const { return kaltor::prayerIcon(name); }
QColor PrayerStyle::prayerColor(const QString& name) const { return kaltor::prayerColor(name); }
QColor PrayerStyle::nextPrayerColor() const { return kaltor::nextPrayerColor(); }
QColor PrayerStyle::alignedColor() const { return qiblaAlignedColor(); }
double PrayerStyle::staggeredEntrance(double value, int index, bool overshoot) const {
  return PrayerTimesController::staggeredEntrance(value, index, overshoot);
}

namespace {
double bezier(double value, QPointF c1, QPointF c2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
  return curve.valueForProgress(std::clamp(value, 0.0, 1.0));
}
}  // namespace

double PrayerStyle::qiblaEntranceScale(double value) const {
  // The control point at 1.275 lifts the curve above 1 before it settles: a curve value of 1.08
  // gives a scale of 1.012.
  return 0.85 + 0.15 * bezier(value, QPointF(0.175, 0.885), QPointF(0.32, 1.275));
}

double PrayerStyle::qiblaEntranceFade(double value) const { return bezier(value, QPointF(0, 0), QPointF(0.58, 1)); }

}  // namespace kaltor
