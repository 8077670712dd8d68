/*
 * Turns compass readings into one running state and reports only its changes. A finite heading is
 * smoothed first; alignment and calibration need are then judged on the new values and compared
 * with the stored flags, so an effect is raised once per transition.
 */
#include "prayer/qibla_compass.h"

#include <cmath>

#include "prayer/qibla.h"

namespace kaltor {

bool QiblaCompass::isAligned() const { return qibla::isAligned(lastHeading_, smoothedHeading_, qiblaBearing_); }

bool QiblaCompass::needsCalibration() const {
  return compassAccuracy_.has_value() && *compassAccuracy_ <= 1.0 && !calibrationDismissed_;
}

QiblaCompass::Effects QiblaCompass::handle(const CompassEvent& event) {
  Effects effects;
  if (!event.heading || !std::isfinite(*event.heading)) return effects;
  effects.accepted = true;
  const double heading = *event.heading;
  lastHeading_ = heading;
  compassAccuracy_ = event.accuracy;
  // The first reading is smoothed from 0 too: a first heading of 90 gives 13.5.
  smoothedHeading_ = qibla::smoothHeading(smoothedHeading_, heading);

  const bool now = isAligned();
  if (now && !aligned_) effects.enteredAlignment = true;
  if (!now && aligned_) effects.leftAlignment = true;
  aligned_ = now;

  const bool calibrate = needsCalibration();
  if (calibrate && !calibrationRunning_) {
    calibrationRunning_ = true;
    effects.startCalibration = true;
  } else if (!calibrate && calibrationRunning_) {
    calibrationRunning_ = false;
    effects.stopCalibration = true;
  }
  return effects;
}

}  // namespace kaltor
