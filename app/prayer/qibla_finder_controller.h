// The state of the qibla finder: the start rule, the location flow and the
// bearing, the compass subscription, smoothing, alignment (with its pulses)
// and the calibration hint.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

#include "prayer/location_access_flow.h"
#include "prayer/qibla_compass.h"

namespace kaltor {

class Haptics;
class HeadingSource;
class LocationService;

// Exposes the compass state to QML. Loading and error text notify through stateChanged, everything
// derived from readings or the bearing through compassChanged, so a reading does not re-evaluate
// the loading bindings.
class QiblaFinderController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
  Q_PROPERTY(double heading READ heading NOTIFY compassChanged FINAL)
  Q_PROPERTY(double bearing READ bearing NOTIFY compassChanged FINAL)
  Q_PROPERTY(double relativeAngle READ relativeAngle NOTIFY compassChanged FINAL)
  Q_PROPERTY(bool aligned READ aligned NOTIFY compassChanged FINAL)
  Q_PROPERTY(bool needsCalibration READ needsCalibration NOTIFY compassChanged FINAL)
  Q_PROPERTY(bool calibrationRunning READ calibrationRunning NOTIFY compassChanged FINAL)
  Q_PROPERTY(bool rippleRunning READ rippleRunning NOTIFY compassChanged FINAL)
  Q_PROPERTY(QString headingText READ headingText NOTIFY compassChanged FINAL)
  Q_PROPERTY(QString bearingText READ bearingText NOTIFY compassChanged FINAL)

 public:
  explicit QiblaFinderController(QObject* parent = nullptr);
  ~QiblaFinderController() override;

  // Without explicit services the installed ones are used at start.
  void setServices(LocationService* location, HeadingSource* heading, Haptics* haptics);

  bool active() const { return active_; }
  void setActive(bool active);
  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  double heading() const { return compass_.smoothedHeading(); }
  // An unknown bearing reads as 0, the same as due north; compass().qiblaBearing() tells the two
  // apart.
  double bearing() const { return compass_.qiblaBearing().value_or(0.0); }
  // A plain difference, not folded: bearing 10 and heading 350 give -340, the same direction as
  // 20.
  double relativeAngle() const { return bearing() - heading(); }
  // Follows a new bearing at once, whereas the ripple waits for the next accepted reading.
  bool aligned() const { return compass_.isAligned(); }
  bool needsCalibration() const { return compass_.needsCalibration(); }
  bool calibrationRunning() const { return compass_.calibrationRunning(); }
  bool rippleRunning() const { return rippleRunning_; }
  QString headingText() const;
  QString bearingText() const;
  const QiblaCompass& compass() const { return compass_; }
  bool subscribed() const { return static_cast<bool>(subscription_); }

  // A direct call bypasses the start rule and leaves notStarted_ as it is, so a later first
  // activation starts again.
  Q_INVOKABLE void start();
  // "Try again": back to loading; the start rule starts again.
  Q_INVOKABLE void tryAgain();
  // Clears needsCalibration at once; calibrationRunning falls with the next accepted reading,
  // because only QiblaCompass::handle writes it.
  Q_INVOKABLE void dismissCalibration();
  Q_INVOKABLE void answerLocationDialog(bool allow);
  // One compass reading; NaN stands for a missing value.
  Q_INVOKABLE void handleCompassEvent(double heading, double accuracy);

 signals:
  void activeChanged();
  void stateChanged();
  void compassChanged();
  // Emitted at the end of a successful start, when loading is already false.
  void entranceRequested();
  void locationDialogRequested(int icon, const QString& message);

 private:
  void queueStartIfDue();
  void ensureLocationAndBearing(std::function<void(bool)> done);
  void resolveServices();

  // Not owned and, unlike the two pointers below, not reset when the service is destroyed, so the
  // service must outlive its use here.
  LocationService* location_ = nullptr;
  // Becomes null when the source is destroyed; start then reports the finder as unavailable.
  QPointer<HeadingSource> heading_;
  QPointer<Haptics> haptics_;
  bool servicesSet_ = false;

  bool active_ = false;
  // True at construction and after tryAgain, false once a start has been queued.
  bool notStarted_ = true;
  bool loading_ = true;
  QString errorText_;
  bool rippleRunning_ = false;
  QiblaCompass compass_;
  QMetaObject::Connection subscription_;
  // Declared last and so destroyed first, while the members its callbacks write to still exist.
  LocationAccessSession locationAccess_;
};

}  // namespace kaltor
