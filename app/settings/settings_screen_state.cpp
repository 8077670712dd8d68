/*
 * Runs the actions of the settings screen: resizing the window to a preset, starting a tutorial,
 * logging out and exporting the user's data. Results come back through callbacks, which hold the
 * object by QPointer and stop when it is gone. An export passes from startDataExport to handOver
 * and a sink, while exporting_ blocks a second one. Fetched data stays in the held export, tied to
 * the token it was fetched with, until it is saved or the user logs out.
 */
#include "settings/settings_screen_state.h"

#include "guides/tutorial_controller.h"
#include "shell/app_root.h"
#include "shell/auth_notifier.h"
#include "shell/router.h"

#include "platform/app_services.h"
#include "platform/display_info.h"
#include "platform/window_manager.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace kaltor {

namespace {

constexpr int kSnackMs = 4000;
// Stored untranslated; handOver passes it through tr() when a save is cancelled.
const char* const kNotSaved = QT_TR_NOOP("Data export not saved. Tap \"Request data download\" again to save it.");

// The screen holding the window's centre; else the primary one; else the first.
std::optional<ScreenInfo> screenOf(const QList<ScreenInfo>& screens, const std::optional<QRect>& window) {
  if (screens.isEmpty()) return std::nullopt;
  if (window) {
    for (const ScreenInfo& s : screens)
      if (s.geometry.contains(window->center())) return s;
  }
  for (const ScreenInfo& s : screens)
    if (s.primary) return s;
  return screens.first();
}

}  // namespace

// The dialog sink only asks for a dialog, by way of saveFileRequested. Whoever shows it must
// answer through saveExportFile, cancelExportFile or exportFileDialogFailed. The lambda can hold
// plain `this` because the sink is owned by this object.
SettingsScreenState::SettingsScreenState(QObject* parent)
    : QObject(parent),
      dialogSink_(
          std::make_unique<SaveDialogSink>([this](const QUrl& folder, const QUrl& suggested, const QString& title) {
            emit saveFileRequested(folder, suggested, title);
          })) {}

SettingsScreenState::~SettingsScreenState() = default;

void SettingsScreenState::setServices(const Services& services) { services_ = services; }

// Without an AppRoot the services given to setServices stay, except the window manager and display
// info, which are replaced in either case. The status is loaded last because it needs auth and
// exports.
void SettingsScreenState::componentComplete() {
  QQmlEngine* engine = qmlEngine(this);
  if (AppRoot* root = AppRoot::forEngine(engine)) {
    services_.auth = root->auth();
    services_.tutorial = TutorialController::forEngine(engine);
    services_.router = root->router();
    services_.exports = root->dataExport();
    services_.held = root->heldExport();
  }
  const AppServices app = AppRoot::servicesFor(engine);
  services_.windowManager = app.windowManager;
  services_.displayInfo = app.displayInfo;
  loadDataExportStatus();
}

// Shrinks a preset, keeping its proportions, to fit 1800 by 1000 and the available area when that
// is known. It never enlarges. 1920 by 1080 with no known area gives the factor 1000 / 1080, so
// 1778 by 1000, marked as scaled. A preset with a side of zero or less comes back unchanged, which
// also avoids dividing by zero.
SettingsScreenState::PresetFit SettingsScreenState::fitPreset(QSize preset, std::optional<QSize> available) {
  if (preset.width() <= 0 || preset.height() <= 0) return {preset, false};
  const double w = preset.width();
  const double h = preset.height();
  double u = std::min(1800.0 / w, 1000.0 / h);
  if (available && available->width() > 0 && available->height() > 0)
    u = std::min({u, available->width() / w, available->height() / h});
  u = std::clamp(u, 0.0, 1.0);
  // Half away from zero: 562.5 gives 563.
  return {QSize(static_cast<int>(std::lround(w * u)), static_cast<int>(std::lround(h * u))), u < 1.0};
}

QString SettingsScreenState::presetMessage(const PresetFit& fit) {
  return SettingsScreenState::tr("Window set to %1\u00D7%2%3")
      .arg(fit.size.width())
      .arg(fit.size.height())
      .arg(fit.scaled ? SettingsScreenState::tr(" (scaled to fit screen)") : QString());
}

// Works as a chain: screens, window bounds, fit, resize, centre, message. When the screens or the
// window manager are missing, the fit uses only the fixed limit.
void SettingsScreenState::applyWindowSizePreset(int width, int height) {
  const QSize preset(width, height);
  QPointer<SettingsScreenState> self(this);
  auto apply = [self, preset](std::optional<QSize> available) {
    if (!self) return;
    const PresetFit fit = fitPreset(preset, available);
    WindowManager* wm = self->services_.windowManager;
    if (!wm) {
      emit self->snackBarRequested(presetMessage(fit), SnackBar::Neutral, kSnackMs);
      return;
    }
    // The snack bar follows once both operations have completed, whatever their outcome.
    wm->setSize(
        fit.size,
        [self, fit](bool) {
          if (!self) return;
          self->services_.windowManager->center(
              [self, fit](bool) {
                if (self) emit self->snackBarRequested(presetMessage(fit), SnackBar::Neutral, kSnackMs);
              },
              self);
        },
        self);
  };
  DisplayInfo* display = services_.displayInfo;
  if (!display) {
    apply(std::nullopt);
    return;
  }
  display->getScreens(
      [self, apply](std::optional<QList<ScreenInfo>> screens) {
        if (!self) return;
        if (!screens || screens->isEmpty() || !self->services_.windowManager) {
          apply(std::nullopt);
          return;
        }
        const QList<ScreenInfo> list = *screens;
        self->services_.windowManager->getBounds(
            [apply, list](std::optional<QRect> bounds) {
              const auto screen = screenOf(list, bounds);
              apply(screen ? std::optional<QSize>(screen->availableGeometry.size()) : std::nullopt);
            },
            self);
      },
      this);
}

void SettingsScreenState::requestTutorial(int id) {
  if (services_.tutorial) services_.tutorial->request(id);
  back();
}

void SettingsScreenState::back() {
  if (services_.router) services_.router->popOrGo(Router::Home);
}

void SettingsScreenState::logout() {
  if (!services_.auth) return;
  // Dropped before the session ends, so one user's fetched data does not stay in memory after
  // logout.
  held().clear();
  QPointer<SettingsScreenState> self(this);
  services_.auth->logout([self] {
    if (self && self->services_.router) self->services_.router->go(Router::Home);
  });
}

// Empty means signed out; the export methods test for that instead of asking auth again.
QString SettingsScreenState::token() const {
  if (!services_.auth || !services_.auth->isAuthenticated()) return {};
  return services_.auth->token();
}

// The date appears only when the status forbids an export and also names a date; an unknown status
// gives the general text.
QString SettingsScreenState::exportSubtitle() const {
  if (exportStatus_ && !exportStatus_->canExport && exportStatus_->nextAvailableAt)
    return SettingsScreenState::tr("Available again after ") + formatDateYmd(*exportStatus_->nextAvailableAt);
  return SettingsScreenState::tr("Download all your data (once per week)");
}

bool SettingsScreenState::exportEnabled() const {
  // Data fetched but not saved can always be saved again.
  return !exporting_ && (held().heldFor(token()) || !(exportStatus_ && !exportStatus_->canExport));
}

// Sets both fields before the one signal, so listeners never see a new state with an old error.
// Passing no error clears the previous one.
void SettingsScreenState::setExportState(bool exporting, std::optional<QString> error) {
  exporting_ = exporting;
  exportError_ = std::move(error);
  emit exportChanged();
}

void SettingsScreenState::failExport(const QString& error) {
  setExportState(false, SettingsScreenState::tr("Request failed: ") + error);
}

// `done` runs at once when there is nothing to ask, otherwise after the status has been stored and
// announced. It does not run if this object is destroyed first.
void SettingsScreenState::loadDataExportStatus(std::function<void()> done) {
  const QString t = token();
  if (t.isEmpty() || !services_.exports) {
    if (done) done();
    return;
  }
  QPointer<SettingsScreenState> self(this);
  services_.exports->getStatus(t, this, [self, done](std::optional<DataExportStatus> status, const QString&) {
    if (!self) return;
    // A failed load shows the default status (the tile enabled).
    self->exportStatus_ = status.value_or(DataExportStatus{});
    emit self->exportChanged();
    if (done) done();
  });
}

void SettingsScreenState::startDataExport() {
  const QString t = token();
  if (t.isEmpty() || !services_.exports || exporting_) return;
  // Set before either path below, because a sink may answer at once and its outcome must be the
  // last state written.
  setExportState(true, std::nullopt);
  if (held().heldFor(t)) {
    // Fetched earlier in this run and not saved: offered again as it is.
    handOver(t, held().json);
    return;
  }
  QPointer<SettingsScreenState> self(this);
  services_.exports->requestExport(t, this, [self, t](std::optional<DataExportResult> result, const QString& error) {
    if (!self) return;
    if (!result) {
      self->failExport(error);
      return;
    }
    if (!result->success || !result->data) {
      // A refusal may carry the next possible date. It is stored before setExportState, whose
      // signal then also refreshes the subtitle and the enabled state.
      if (result->nextAvailableAt) self->exportStatus_ = DataExportStatus{false, std::nullopt, result->nextAvailableAt};
      self->setExportState(false, result->message.value_or(SettingsScreenState::tr("Export failed.")));
      return;
    }
    QByteArray json;
    // An exception has to end the export here; otherwise exporting_ would stay true and the check
    // at the top would refuse each later try.
    try {
      json = QByteArray::fromStdString(result->data->dump(2));
    } catch (const std::exception& e) {
      self->failExport(QString::fromUtf8(e.what()));
      return;
    }
    // Held before the handover, so that a cancelled or failed save finds the data kept and a
    // successful one can clear it.
    self->held() = HeldDataExport{t, json};
    self->handOver(t, json);
  });
}

void SettingsScreenState::handOver(const QString& token, const QByteArray& json) {
  // A sink supplied with the services takes precedence over the save dialog.
  DataExportSink* sink = services_.sink ? services_.sink : dialogSink_.get();
  QPointer<SettingsScreenState> self(this);
  // `exporting` stays true until the text has been handed over, so a second
  // export cannot start meanwhile.
  sink->deliver(json, [self, token](DataExportSink::Outcome outcome, const QString& error) {
    if (!self) return;
    switch (outcome) {
      case DataExportSink::Outcome::failed:
        // Kept: another try saves it without fetching it again.
        self->failExport(error);
        return;
      case DataExportSink::Outcome::cancelled:
        // Cancelling is not an error: the state returns to idle with no error text, and the held
        // data serves the next try.
        self->setExportState(false, std::nullopt);
        emit self->snackBarRequested(tr(kNotSaved), SnackBar::Neutral, kSnackMs);
        return;
      case DataExportSink::Outcome::saved:
        // The user may have changed while the dialog was open; data held for another token must
        // stay.
        if (self->held().token == token) self->held().clear();
        self->setExportState(false, std::nullopt);
        // Reloads the status first, so the tile already shows the new limit when the message
        // appears.
        self->loadDataExportStatus([self] {
          if (self)
            emit self->snackBarRequested(SettingsScreenState::tr("Data export ready."), SnackBar::Success, kSnackMs);
        });
        return;
    }
  });
}

// The dialog's answers go straight to the dialog sink, even when the services supply another sink.
void SettingsScreenState::saveExportFile(const QUrl& file) { dialogSink_->save(file); }

void SettingsScreenState::cancelExportFile() { dialogSink_->cancel(); }

void SettingsScreenState::exportFileDialogFailed() {
  dialogSink_->fail(QStringLiteral("the save dialog could not be opened"));
}

}  // namespace kaltor
