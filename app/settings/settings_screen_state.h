// State of the settings screen: window-size presets, the theme choice, the
// guide tiles, logout, and the data export (its status, the request, the
// hand-over of the exported text and what the "Request data download" tile
// shows).
#pragma once

#include "data_export/data_export.h"
#include "data_export/save_dialog_sink.h"
#include "shell/snack_bar.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace kaltor {

class AuthNotifier;
class DisplayInfo;
class Router;
class TutorialController;
class WindowManager;

class SettingsScreenState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportChanged FINAL)
  Q_PROPERTY(QString exportError READ exportError NOTIFY exportChanged FINAL)
  Q_PROPERTY(bool hasExportError READ hasExportError NOTIFY exportChanged FINAL)
  Q_PROPERTY(QString exportSubtitle READ exportSubtitle NOTIFY exportChanged FINAL)
  Q_PROPERTY(bool exportEnabled READ exportEnabled NOTIFY exportChanged FINAL)
 public:
  struct Services {
    AuthNotifier* auth = nullptr;
    TutorialController* tutorial = nullptr;
    Router* router = nullptr;
    DataExportRequests* exports = nullptr;  // none: no status, no export
    DataExportSink* sink = nullptr;         // none: the save-file dialog of the screen
    HeldDataExport* held = nullptr;         // none: the screen keeps its own
    WindowManager* windowManager = nullptr;
    DisplayInfo* displayInfo = nullptr;
  };

  // A window-size preset fitted into 1800 x 1000 and into the available area
  // of the window's screen, never enlarged.
  struct PresetFit {
    QSize size;
    bool scaled = false;
  };
  static PresetFit fitPreset(QSize preset, std::optional<QSize> available);
  // The snack bar's text after a preset was applied.
  static QString presetMessage(const PresetFit& fit);

  explicit SettingsScreenState(QObject* parent = nullptr);
  ~SettingsScreenState() override;

  // Services; from the application root and the engine's services when
  // created in QML.
  void setServices(const Services& services);

  bool exporting() const { return exporting_; }
  QString exportError() const { return exportError_.value_or(QString()); }
  bool hasExportError() const { return exportError_.has_value(); }
  std::optional<DataExportStatus> exportStatus() const { return exportStatus_; }
  QString exportSubtitle() const;
  bool exportEnabled() const;

  Q_INVOKABLE void applyWindowSizePreset(int width, int height);
  // Asks for a guide, then leaves the screen.
  Q_INVOKABLE void requestTutorial(int id);
  // Pops when the router can, otherwise goes home.
  Q_INVOKABLE void back();
  Q_INVOKABLE void logout();

  // Fills the export status when a user is signed in; never fails outward.
  Q_INVOKABLE void loadDataExportStatus() { loadDataExportStatus(std::function<void()>()); }
  void loadDataExportStatus(std::function<void()> done);
  Q_INVOKABLE void startDataExport();

  // The save-file dialog's answer (used when no sink was given).
  Q_INVOKABLE void saveExportFile(const QUrl& file);
  Q_INVOKABLE void cancelExportFile();
  // The save-file dialog could not be opened.
  Q_INVOKABLE void exportFileDialogFailed();

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void exportChanged();
  // Show a snack bar: text, tone, duration.
  void snackBarRequested(const QString& text, kaltor::SnackBar::Tone tone, int durationMs);
  // Ask the user where to save the export (the screen's file dialog).
  // `suggested` is data-export.json in the user's documents folder.
  void saveFileRequested(const QUrl& folder, const QUrl& suggested, const QString& title);

 private:
  void setExportState(bool exporting, std::optional<QString> error);
  void failExport(const QString& error);
  void handOver(const QString& token, const QByteArray& json);
  HeldDataExport& held() { return services_.held ? *services_.held : ownHeld_; }
  const HeldDataExport& held() const { return services_.held ? *services_.held : ownHeld_; }
  QString token() const;

  Services services_;
  std::unique_ptr<SaveDialogSink> dialogSink_;
  bool started_ = false;
  bool exporting_ = false;
  std::optional<QString> exportError_;
  std::optional<DataExportStatus> exportStatus_;
  HeldDataExport ownHeld_;
};

}  // namespace kaltor
