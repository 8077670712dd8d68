/*
 * Takes the qibla finder from activation to live compass readings. The first activation queues a
 * start, which resolves the services, runs the location flow, stores the bearing and only then
 * subscribes to the heading source. Each reading goes through the compass state, whose effects
 * become haptic pulses and the ripple flag. A failed start ends loading with an error text, and
 * trying again arms the start rule once more.
 */
#include "prayer/qibla_finder_controller.h"

#include <QQmlEngine>
#include <QTimer>

#include <cmath>
#include <utility>

#include "platform/app_services.h"
#include "platform/haptics.h"
#include "platform/heading_source.h"
#include "platform/location_service.h"
#include "prayer/location_access_flow.h"
#include "prayer/qibla.h"
#include "shell/app_root.h"

namespace kaltor {

QiblaFinderController::QiblaFinderController(QObject* parent)
    : QObject(parent), locationAccess_(this, LocationFlowTexts::qibla(), [this](int icon, const QString& message) {
        emit locationDialogRequested(icon, message);
      }) {}

QiblaFinderController::~QiblaFinderController() {
  if (subscription_) disconnect(subscription_);
}

void QiblaFinderController::setServices(LocationService* location, HeadingSource* heading, Haptics* haptics) {
  location_ = location;
  heading_ = heading;
  haptics_ = haptics;
  servicesSet_ = true;
}

// Tests the flag and not the pointers, so null services set on purpose are not replaced by the
// installed ones.
void QiblaFinderController::resolveServices() {
  if (servicesSet_) return;
  const AppServices s = AppRoot::servicesFor(qmlEngine(this));
  setServices(s.location, s.heading, s.haptics);
}

void QiblaFinderController::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  emit activeChanged();
  queueStartIfDue();
}

// The flag falls before the call is queued, so switching active off and on again cannot queue a
// second start. The queued call runs from the event loop, after the caller has returned, and start
// does not look at active_ again.
void QiblaFinderController::queueStartIfDue() {
  if (!active_ || !notStarted_) return;
  notStarted_ = false;
  QMetaObject::invokeMethod(this, &QiblaFinderController::start, Qt::QueuedConnection);
}

QString QiblaFinderController::headingText() const { return qibla::headingText(heading()); }
QString QiblaFinderController::bearingText() const { return qibla::bearingText(bearing()); }

void QiblaFinderController::ensureLocationAndBearing(std::function<void(bool)> done) {
  locationAccess_.start(location_, [this, done = std::move(done)](LocationAccessFlow::Outcome outcome,
                                                                  std::optional<GeoPosition> position) {
    // Success without a position is handled as a failure, as there is nothing to compute a bearing
    // from.
    if (outcome != LocationAccessFlow::Outcome::success || !position) {
      errorText_ = locationAccess_.failureText(outcome);
      emit stateChanged();
      done(false);
      return;
    }
    compass_.setQiblaBearing(qibla::bearing(position->latitude, position->longitude));
    emit compassChanged();
    done(true);
  });
}

void QiblaFinderController::start() {
  resolveServices();
  ensureLocationAndBearing([this](bool ok) {
    if (!ok) {
      loading_ = false;
      if (errorText_.isEmpty()) errorText_ = QiblaFinderController::tr("Location is needed to find Qibla direction.");
      emit stateChanged();
      return;
    }
    if (!heading_) {
      loading_ = false;
      errorText_ = QiblaFinderController::tr("Kibla finder is only available on Android and iOS.");
      emit stateChanged();
      return;
    }
    // Without this a repeated start would leave two connections, and each reading would be
    // smoothed twice.
    if (subscription_) disconnect(subscription_);
    subscription_ = connect(heading_, &HeadingSource::compassEvent, this, &QiblaFinderController::handleCompassEvent);
    loading_ = false;
    emit stateChanged();
    emit entranceRequested();
  });
}

void QiblaFinderController::tryAgain() {
  loading_ = true;
  errorText_.clear();
  notStarted_ = true;
  emit stateChanged();
  queueStartIfDue();
}

void QiblaFinderController::dismissCalibration() {
  compass_.dismissCalibration();
  emit compassChanged();
}

void QiblaFinderController::answerLocationDialog(bool allow) { locationAccess_.answerDialog(allow); }

void QiblaFinderController::handleCompassEvent(double heading, double accuracy) {
  CompassEvent event;
  if (std::isfinite(heading)) event.heading = heading;
  if (std::isfinite(accuracy)) event.accuracy = accuracy;
  const QiblaCompass::Effects effects = compass_.handle(event);
  if (!effects.accepted) return;
  if (effects.enteredAlignment) {
    if (haptics_) {
      haptics_->signalPulse();
      // The second pulse is not cancelled when the view goes within 100 ms.
      QPointer<Haptics> haptics = haptics_;
      // With the haptics object as the timer's context, the pulse is dropped when that object
      // goes, not when this controller does.
      QTimer::singleShot(100, haptics_.data(), [haptics] {
        if (haptics) haptics->tapPulse();
      });
    }
    rippleRunning_ = true;
  }
  if (effects.leftAlignment) rippleRunning_ = false;
  // Comes last because the ripple flag notifies through this signal too and must already hold its
  // new value.
  emit compassChanged();
}

}  // namespace kaltor
