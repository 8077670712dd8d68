// The location access flow that both prayer-screen views run: service check,
// permission check, the explanatory dialog, the permission request and one
// position fix. Each step's answer is dropped once the owner is destroyed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "platform/location_service.h"

namespace kaltor {

// The texts and dialog icon of one view.
struct LocationFlowTexts {
  int dialogIcon = 0;  // code point (see Icons)
  QString dialogMessage;
  QString servicesOff;
  QString dialogDeclined;
  QString permanentlyDenied;
  QString stillDenied;
  QString noPosition;

  static LocationFlowTexts prayerTimes();
  static LocationFlowTexts qibla();
};

class LocationAccessFlow {
 public:
  enum class Outcome { success, servicesOff, dialogDeclined, permanentlyDenied, stillDenied, noPosition };

  // Shows the explanatory dialog and answers true for "Allow", false otherwise.
  using DialogPresenter =
      std::function<void(int icon, const QString& message, std::function<void(bool allow)> answer)>;
  using Done = std::function<void(Outcome outcome, std::optional<GeoPosition> position)>;

  // Runs the flow for `owner`. Nothing is called after `owner` is gone.
  static void run(LocationService* service, const DialogPresenter& presenter, const LocationFlowTexts& texts,
                  QObject* owner, Done done);

  // The view's text for a failure; empty for success.
  static QString failureText(Outcome outcome, const LocationFlowTexts& texts);
};

// One view's runs of the flow and its explanatory dialog. `ask` shows the
// dialog; the view answers through answerDialog(). A newer dialog replaces
// an unanswered one, which counts as "Not now", and a new start() supersedes
// the run in progress: only the latest run's outcome reaches `done`.
class LocationAccessSession {
 public:
  using Ask = std::function<void(int icon, const QString& message)>;

  LocationAccessSession(QObject* owner, LocationFlowTexts texts, Ask ask);

  void start(LocationService* service, LocationAccessFlow::Done done);
  // The dialog's answer; nothing when no dialog is open.
  void answerDialog(bool allow);

  const LocationFlowTexts& texts() const { return texts_; }
  QString failureText(LocationAccessFlow::Outcome outcome) const {
    return LocationAccessFlow::failureText(outcome, texts_);
  }

 private:
  QObject* owner_;
  LocationFlowTexts texts_;
  Ask ask_;
  quint64 run_ = 0;
  std::function<void(bool)> pendingAnswer_;
};

}  // namespace kaltor
