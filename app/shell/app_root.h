// The service set of one QML engine: the platform services the screens use
// (AppServices), the state objects the shell keeps for the whole application
// (theme, theme mode, sign-in, router, sheets, snack bar, announcer, icons),
// and the other per-engine objects (QML singletons made on first use, such as
// the guides' state and the Arabic faces, and the sections' installed
// services), held by type.
//
// There is one set per engine, a direct child of the engine, found through
// forEngine() and nowhere else. The entry point installs it with the real
// services; an engine without one (a test) gets a set without services on
// first use. Every QML singleton with state comes from it (engineSingleton).
#pragma once

#include "data_export/data_export.h"
#include "platform/app_services.h"
#include "shell/accessible_event_filter.h"
#include "shell/main_screen_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class AppTheme;
class AuthNotifier;
class DataExportRequests;
class Icons;
class PlatformAppearance;
class Router;
class SheetStack;
class SnackBar;
class Announcer;
class ThemeModeNotifier;

class AppRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString version READ version CONSTANT FINAL)
  // The bundled fonts are registered (after the first frame); the splash
  // draws no text before.
  Q_PROPERTY(bool fontsReady READ fontsReady WRITE setFontsReady NOTIFY fontsReadyChanged FINAL)
 public:
  struct Services {
    AppServices platform;                            // what the screens use; none: defaults
    QString assetsPath;                              // the engine's assets folder
    std::shared_ptr<PlatformAppearance> appearance;  // none: light, scale 1.0
    AuthNotifier* auth = nullptr;                    // taken over; none: signed out
    MainScreenController::SurahLookup surahLookup;
    DataExportRequests* dataExport = nullptr;  // none: no data export
  };

  ~AppRoot() override;

  // Makes a set with `services` the set of `engine`. Called before the
  // engine makes any of its singletons; a set made before is replaced.
  static AppRoot* install(QQmlEngine* engine, QString version, Services services);
  // The set of `engine`, made without services on first use; null without an engine.
  static AppRoot* forEngine(QQmlEngine* engine);
  // The set of the engine that made `context` (or its nearest ancestor that
  // an engine made, or an engine itself); null outside an engine.
  static AppRoot* forContext(QObject* context);
  // The platform services of `engine`'s set; none without an engine.
  static AppServices servicesFor(QQmlEngine* engine);
  static AppRoot* create(QQmlEngine* qml, QJSEngine* js);

  QString version() const { return version_; }
  bool fontsReady() const { return fontsReady_; }
  void setFontsReady(bool ready);
  const AppServices& services() const { return services_; }
  // Replaces the platform services (tests hand theirs in before QML is loaded).
  void setServices(const AppServices& services);
  PreferenceStore* prefs() const { return services_.prefs; }
  // The engine's assets folder; empty without one.
  QString assetsPath() const { return assetsPath_; }
  const MainScreenController::SurahLookup& surahLookup() const { return surahLookup_; }
  AppTheme* theme() const { return theme_; }
  ThemeModeNotifier* themeModeNotifier() const { return themeMode_; }
  AuthNotifier* auth() const { return auth_; }
  DataExportRequests* dataExport() const { return dataExport_; }
  HeldDataExport* heldExport() { return &heldExport_; }
  Router* router() const { return router_; }
  SheetStack* sheets() const { return sheets_; }
  SnackBar* snackBar() const { return snackBar_; }
  Announcer* announcer() const { return announcer_; }
  Icons* icons() const { return icons_; }

  // The object held for type T, or null.
  template <class T>
  T* object() const {
    return static_cast<T*>(objects_.value(&T::staticMetaObject).data());
  }
  // Holds `object` as this engine's T (replacing one held before); takes it
  // over when it has no parent.
  template <class T>
  void hold(T* object) {
    holdObject(&T::staticMetaObject, object);
  }

  // The end of the splash's start sequence: restores the sign-in (once per
  // run, see restoreSignIn), then goes home unless `screen` is gone or the
  // router has left the splash's route (a page replaced it before the view
  // had made it away). Off the splash's route, it does nothing.
  Q_INVOKABLE void finishSplash(QObject* screen);
  // Has the window of `item` (a Qt Quick item) draw its next frame as soon as
  // the events queued now are handled, not at its next update tick: a new
  // page is drawn without waiting up to one frame interval.
  Q_INVOKABLE void drawSoon(QObject* item);
  // Restores the stored sign-in and, when signed in with a token, starts the
  // preference download; runs once per run, `done` (optional) when it has
  // ended. The splash asks for it; so does the first page that replaces the
  // splash before it has (a start link), so every start path restores it.
  void restoreSignIn(std::function<void()> done = {});

 signals:
  void fontsReadyChanged();
  // setServices() replaced the platform services.
  void servicesChanged();

 private:
  AppRoot(QQmlEngine* engine, QString version, Services services);
  void holdObject(const QMetaObject* type, QObject* object);

  AccessibleEventFilter::Installation accessibleEvents_;
  QString version_;
  bool fontsReady_ = false;
  AppServices services_;
  QString assetsPath_;
  MainScreenController::SurahLookup surahLookup_;
  std::shared_ptr<PlatformAppearance> appearance_;
  AppTheme* theme_ = nullptr;
  ThemeModeNotifier* themeMode_ = nullptr;
  AuthNotifier* auth_ = nullptr;
  DataExportRequests* dataExport_ = nullptr;
  HeldDataExport heldExport_;
  Router* router_ = nullptr;
  SheetStack* sheets_ = nullptr;
  SnackBar* snackBar_ = nullptr;
  Announcer* announcer_ = nullptr;
  Icons* icons_ = nullptr;
  QHash<const QMetaObject*, QPointer<QObject>> objects_;
  enum class Restore { NotStarted, Running, Done };
  Restore restore_ = Restore::NotStarted;
  std::vector<std::function<void()>> restoreWaiters_;
};

}  // namespace kaltor
