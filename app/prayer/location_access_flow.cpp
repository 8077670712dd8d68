/*
 * Obtains the user's position through a chain of asynchronous steps: services enabled, permission
 * checked, an explanatory dialog and system request if permission is denied, then the position.
 * The chain stops at the first obstacle and reports it as an outcome, which failureText() maps to
 * a message. The session above it keeps the unanswered dialog and numbers its runs, so that only
 * the latest one reports to its caller.
 */
#include "prayer/location_access_flow.h"

#include "shell/icons.h"

#include <memory>
#include <utility>

#include <QCoreApplication>

namespace kaltor {

LocationFlowTexts LocationFlowTexts::prayerTimes() {
  LocationFlowTexts t;
  t.dialogIcon = Icons::LocationOn;
  t.dialogMessage = QCoreApplication::translate(
      "LocationAccessFlow",
      "Prayer times are calculated for your location. Allow location access to see accurate times for your area. "
      "You can turn this off later in device settings.");
  t.servicesOff = QCoreApplication::translate("LocationAccessFlow", "Location services are disabled.");
  t.dialogDeclined =
      QCoreApplication::translate("LocationAccessFlow", "Location permission is required for prayer times.");
  t.permanentlyDenied =
      QCoreApplication::translate("LocationAccessFlow", "Location permission was permanently denied.");
  t.stillDenied =
      QCoreApplication::translate("LocationAccessFlow", "Location permission is required for prayer times.");
  t.noPosition = QCoreApplication::translate("LocationAccessFlow", "Could not get your location for prayer times.");
  return t;
}

LocationFlowTexts LocationFlowTexts::qibla() {
  LocationFlowTexts t;
  t.dialogIcon = Icons::Explore;
  t.dialogMessage = QCoreApplication::translate(
      "LocationAccessFlow",
      "Your location is used to calculate the direction to the Qibla (Mecca). Allow location access to use the "
      "Qibla finder. You can turn this off later in device settings.");
  t.servicesOff = QCoreApplication::translate("LocationAccessFlow", "Location services are disabled.");
  t.dialogDeclined = QCoreApplication::translate("LocationAccessFlow", "Location permission is required.");
  t.permanentlyDenied =
      QCoreApplication::translate("LocationAccessFlow", "Location permission was permanently denied.");
  t.stillDenied = QCoreApplication::translate("LocationAccessFlow", "Location permission is required.");
  t.noPosition = QCoreApplication::translate("LocationAccessFlow", "Could not get your location.");
  return t;
}

// Success yields a null string, as there is nothing to report.
QString LocationAccessFlow::failureText(Outcome outcome, const LocationFlowTexts& texts) {
  switch (outcome) {
    case Outcome::success:
      return QString();
    case Outcome::servicesOff:
      return texts.servicesOff;
    case Outcome::dialogDeclined:
      return texts.dialogDeclined;
    case Outcome::permanentlyDenied:
      return texts.permanentlyDenied;
    case Outcome::stillDenied:
      return texts.stillDenied;
    case Outcome::noPosition:
      return texts.noPosition;
  }
  // Reached only by a value outside the enumerators; it falls back to the general failure text.
  return texts.noPosition;
}

namespace {

// State of one run. Each pending callback holds a shared pointer to it, so the run lives exactly
// as long as some step can still continue it.
struct FlowRun : std::enable_shared_from_this<FlowRun> {
  LocationService* service = nullptr;
  LocationAccessFlow::DialogPresenter presenter;
  LocationFlowTexts texts;
  // Becomes null when the owner is destroyed; from then on the steps stop and done is not called.
  QPointer<QObject> owner;
  LocationAccessFlow::Done done;

  bool alive() const { return !owner.isNull(); }

  void finish(LocationAccessFlow::Outcome outcome, std::optional<GeoPosition> position = std::nullopt) {
    if (!alive()) return;
    // The callback is moved out and cleared before the call, so a run reports at most once, even
    // if the callback leads back here.
    auto callback = std::move(done);
    done = nullptr;
    if (callback) callback(outcome, position);
  }

  void start() {
    // Needs the run to be held by a shared pointer already, which is why run() creates it with
    // make_shared.
    auto self = shared_from_this();
    service->isLocationServiceEnabled(
        [self](std::optional<bool> enabled) {
          if (!self->alive()) return;
          // None means the question itself failed, which differs from an answer of false and is
          // reported as noPosition.
          if (!enabled) return self->finish(LocationAccessFlow::Outcome::noPosition);
          if (!*enabled) return self->finish(LocationAccessFlow::Outcome::servicesOff);
          self->checkPermission();
        },
        owner);
  }

  void checkPermission() {
    auto self = shared_from_this();
    service->checkPermission(
        [self](std::optional<LocationPermission> permission) {
          if (!self->alive()) return;
          if (!permission) return self->finish(LocationAccessFlow::Outcome::noPosition);
          // Only a plain denial leads to the dialog. A permanent one goes on to afterPermission(),
          // which reports it without asking.
          if (*permission == LocationPermission::denied) return self->askThenRequest();
          self->afterPermission(*permission);
        },
        owner);
  }

  void askThenRequest() {
    auto self = shared_from_this();
    // With no way to ask, the run ends as though the user had declined.
    if (!presenter) return finish(LocationAccessFlow::Outcome::dialogDeclined);
    presenter(texts.dialogIcon, texts.dialogMessage, [self](bool allow) {
      // The dialog may be answered long after it was shown, so the owner is checked again before
      // the service is used.
      if (!self->alive()) return;
      if (!allow) return self->finish(LocationAccessFlow::Outcome::dialogDeclined);
      self->service->requestPermission(
          [self](std::optional<LocationPermission> permission) {
            if (!self->alive()) return;
            if (!permission) return self->finish(LocationAccessFlow::Outcome::noPosition);
            self->afterPermission(*permission);
          },
          self->owner);
    });
  }

  void afterPermission(LocationPermission permission) {
    if (permission == LocationPermission::deniedForever) return finish(LocationAccessFlow::Outcome::permanentlyDenied);
    // A plain denial can arrive here only after the system request, since checkPermission() sends
    // an earlier one to the dialog.
    if (permission == LocationPermission::denied) return finish(LocationAccessFlow::Outcome::stillDenied);
    auto self = shared_from_this();
    service->getCurrentPosition(
        [self](std::optional<GeoPosition> position, const QString&) {
          if (!self->alive()) return;
          if (!position) return self->finish(LocationAccessFlow::Outcome::noPosition);
          self->finish(LocationAccessFlow::Outcome::success, position);
        },
        owner);
  }
};

}  // namespace

void LocationAccessFlow::run(LocationService* service, const DialogPresenter& presenter, const LocationFlowTexts& texts,
                             QObject* owner, Done done) {
  auto flow = std::make_shared<FlowRun>();
  flow->service = service;
  flow->presenter = presenter;
  flow->texts = texts;
  flow->owner = owner;
  flow->done = std::move(done);
  // A missing service reports at once, before run() returns, so the caller must be ready for done
  // during the call.
  if (!service) return flow->finish(Outcome::noPosition);
  flow->start();
}

LocationAccessSession::LocationAccessSession(QObject* owner, LocationFlowTexts texts, Ask ask)
    : owner_(owner), texts_(std::move(texts)), ask_(std::move(ask)) {}

void LocationAccessSession::start(LocationService* service, LocationAccessFlow::Done done) {
  // Numbers this run. If run 1 is still waiting when start() is called again, run_ becomes 2 and
  // the later result of run 1 is dropped.
  const quint64 run = ++run_;
  // Both callbacks below capture this, while the flow checks only the owner, so the session must
  // live at least as long as its owner.
  const LocationAccessFlow::DialogPresenter presenter = [this](int icon, const QString& message,
                                                               std::function<void(bool)> answer) {
    // A newer dialog replaces an unanswered one, which counts as "Not now".
    if (auto previous = std::exchange(pendingAnswer_, nullptr)) previous(false);
    // Stored before ask_ is called, so that an answer given from within ask_ already finds it.
    pendingAnswer_ = std::move(answer);
    if (ask_) ask_(icon, message);
  };
  LocationAccessFlow::run(
      service, presenter, texts_, owner_,
      [this, run, done = std::move(done)](LocationAccessFlow::Outcome outcome, std::optional<GeoPosition> position) {
        // Also swallows the declined outcome that an older run reports when a newer dialog
        // replaces its own.
        if (run != run_) return;
        if (done) done(outcome, position);
      });
}

void LocationAccessSession::answerDialog(bool allow) {
  // The pending answer is cleared before it is called, so a second click does nothing and the
  // callback may lead to a new dialog.
  if (auto answer = std::exchange(pendingAnswer_, nullptr)) answer(allow);
}

}  // namespace kaltor
