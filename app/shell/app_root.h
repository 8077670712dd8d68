// The application root: owns the app-wide state objects (ThemeModeNotifier,
// AuthNotifier, TutorialController), the theme, the router and the shared
// tables, and hands them to QML as singletons of the engine it is attached to.
#pragma once

#include "main_screen_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class AppTheme;
class ArabicFonts;
class AuthNotifier;
class DataExportRequests;
class Icons;
class PlatformAppearance;
class PreferenceStore;
class Router;
class ThemeModeNotifier;
class TutorialController;

class AppRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString version READ version CONSTANT)
 public:
  struct Services {
    PreferenceStore* prefs = nullptr;             // may be none (no store)
    QString assetsPath;                           // the engine's assets folder
    std::shared_ptr<PlatformAppearance> appearance;  // none: light, scale 1.0
    AuthNotifier* auth = nullptr;                 // taken over; none: signed out
    MainScreenController::SurahLookup surahLookup;
    DataExportRequests* dataExport = nullptr;     // none: no data export
  };

  AppRoot(QString version, Services services, QObject* parent = nullptr);
  ~AppRoot() override;

  // An AppRoot created by QML itself (no services); tests only.
  explicit AppRoot(QObject* parent);
  static AppRoot* create(QQmlEngine* qml, QJSEngine* js);

  // Makes this root the source of the shell's singletons in `engine`.
  void attach(QJSEngine* engine);
  static AppRoot* forEngine(QJSEngine* engine);

  QString version() const { return version_; }
  PreferenceStore* prefs() const { return prefs_; }
  const MainScreenController::SurahLookup& surahLookup() const { return surahLookup_; }
  AppTheme* theme() const { return theme_; }
  ThemeModeNotifier* themeModeNotifier() const { return themeMode_; }
  AuthNotifier* auth() const { return auth_; }
  TutorialController* tutorial() const { return tutorial_; }
  DataExportRequests* dataExport() const { return dataExport_; }
  Router* router() const { return router_; }
  ArabicFonts* arabicFonts() const { return arabicFonts_; }
  Icons* icons() const { return icons_; }

  // The end of the splash's start sequence: restores the sign-in, starts the
  // preference download when signed in with a token, then goes home. Each
  // step is dropped once `screen` is gone.
  Q_INVOKABLE void finishSplash(QObject* screen);

 private:
  void build(Services services);

  QString version_;
  PreferenceStore* prefs_ = nullptr;
  MainScreenController::SurahLookup surahLookup_;
  std::shared_ptr<PlatformAppearance> appearance_;
  AppTheme* theme_ = nullptr;
  ThemeModeNotifier* themeMode_ = nullptr;
  AuthNotifier* auth_ = nullptr;
  TutorialController* tutorial_ = nullptr;
  DataExportRequests* dataExport_ = nullptr;
  Router* router_ = nullptr;
  ArabicFonts* arabicFonts_ = nullptr;
  Icons* icons_ = nullptr;
  QList<QJSEngine*> engines_;
};

}  // namespace kaltor
