// The qibla finder's compass state: what one compass event changes (smoothed
// heading, alignment, calibration need) and which effects it starts.
#pragma once

#include <optional>

namespace kaltor {

struct CompassEvent {
  std::optional<double> heading;   // degrees
  std::optional<double> accuracy;  // provider's value; at most 1 asks for calibration
};

class QiblaCompass {
 public:
  // What an event asks the view to do.
  struct Effects {
    bool accepted = false;          // false: the event carried no heading and changed nothing
    bool enteredAlignment = false;  // two pulses, start the ripples
    bool leftAlignment = false;     // stop and reset the ripples
    bool startCalibration = false;  // start the figure-eight animation
    bool stopCalibration = false;   // stop it where it is
  };

  Effects handle(const CompassEvent& event);

  void setQiblaBearing(std::optional<double> bearing) { qiblaBearing_ = bearing; }
  void dismissCalibration() { calibrationDismissed_ = true; }

  std::optional<double> lastHeading() const { return lastHeading_; }
  double smoothedHeading() const { return smoothedHeading_; }
  std::optional<double> qiblaBearing() const { return qiblaBearing_; }
  std::optional<double> compassAccuracy() const { return compassAccuracy_; }
  bool aligned() const { return aligned_; }
  bool calibrationDismissed() const { return calibrationDismissed_; }
  bool calibrationRunning() const { return calibrationRunning_; }

  // Alignment now (not the one stored at the last event).
  bool isAligned() const;
  // A known accuracy of at most 1, unless the card was dismissed.
  bool needsCalibration() const;

 private:
  std::optional<double> lastHeading_;
  double smoothedHeading_ = 0.0;
  std::optional<double> qiblaBearing_;
  std::optional<double> compassAccuracy_;
  bool aligned_ = false;
  bool calibrationDismissed_ = false;
  bool calibrationRunning_ = false;
};

}  // namespace kaltor
