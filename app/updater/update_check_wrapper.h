// The update check at start: asks the account service for the newest
// desktop build (GET /app/version?platform=<name>), keeps the answer for the
// process, feeds the self-updater its version, installer address and
// changelog, and turns the updater's status into the two dialogs the
// application shows: "Update available" (once the home screen is up, never
// over the splash) and "Update failed" (with "Open download" only for a
// cached download address).
#pragma once

#include "platform/api_config.h"
#include "updater/self_updater.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class HttpClient;
class Router;
class UrlOpener;

struct AppVersionInfo {
  QString version = QStringLiteral("0.0.0");
  QString downloadUrl;
  QString changelog;

  bool hasDownloadUrl() const { return !downloadUrl.isEmpty(); }

  // None for null, for "success" other than the JSON value true, or for a
  // member of the wrong type (version, version_display, download_url,
  // changelog, min_version: text or null; build: number or null).
  static std::optional<AppVersionInfo> fromJson(const nlohmann::ordered_json& reply);
};

// The platform word sent to the service: "linux" or "windows".
QString currentPlatformName();

class UpdateCheckWrapper : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int dialog READ dialogValue NOTIFY dialogChanged FINAL)
  Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY dialogChanged FINAL)
  Q_PROPERTY(QString changelog READ changelog NOTIFY dialogChanged FINAL)
  Q_PROPERTY(QString downloadUrl READ failedDownloadUrl NOTIFY dialogChanged FINAL)
  Q_PROPERTY(bool canOpenDownload READ canOpenDownload NOTIFY dialogChanged FINAL)
 public:
  static constexpr const char* kAppName = "Kaltor";

  enum Dialog { NoDialog, UpdateAvailable, UpdateFailed };
  Q_ENUM(Dialog)

  struct Dependencies {
    HttpClient* http = nullptr;  // none: every fetch fails (no offer)
    ApiConfig config;
    UrlOpener* opener = nullptr;   // none: opening fails (the snack bar shows the address)
    SelfUpdater::Options updater;  // the signing key among them
  };

  UpdateCheckWrapper(QString currentVersion, Dependencies deps, QObject* parent = nullptr);
  ~UpdateCheckWrapper() override;

  // QML sees the one the engine's service set holds (AppRoot::hold).
  static UpdateCheckWrapper* create(QQmlEngine* qml, QJSEngine* js);

  // The dialogs wait until the router shows a page other than the splash.
  void setRouter(Router* router);
  // Starts the self-updater (once).
  void start();

  SelfUpdater* updater() const { return updater_; }
  QString currentVersion() const { return current_; }
  const std::optional<AppVersionInfo>& cachedInfo() const { return cache_; }

  // The version request; the cache is replaced by every 200 reply (by none
  // when that reply is unusable) and kept otherwise.
  void fetchAppVersionInfo(std::function<void(const std::optional<AppVersionInfo>&)> done);
  void resolveLatestVersion(SelfUpdater::TextCallback done);
  void resolveDownloadUrl(const QString& latest, SelfUpdater::TextCallback done);
  std::optional<QString> cachedChangelog() const;
  void handleUpdateStatus(SelfUpdater::Status status);

  Dialog dialog() const { return dialog_; }
  int dialogValue() const { return dialog_; }
  QString latestVersion() const;
  QString changelog() const;
  QString failedDownloadUrl() const { return failedUrl_; }
  bool canOpenDownload() const { return !failedUrl_.isEmpty(); }

  // The dialogs' buttons. A dialog that closes dismisses only itself: a
  // dialog that opened meanwhile stays.
  Q_INVOKABLE void dismissDialog(int which);
  Q_INVOKABLE void updateNow();
  Q_INVOKABLE void openDownload();
  // Opens `url` externally when it is https (plain http only to loopback);
  // otherwise, or when the system refuses it, asks for the snack bar.
  Q_INVOKABLE void openDownloadUrl(const QString& url);

 signals:
  void dialogChanged();
  void snackBarRequested(const QString& text, int durationMs);

 private:
  void showDialog(Dialog dialog);
  void onRouteChanged();

  QString current_;
  Dependencies deps_;
  SelfUpdater* updater_ = nullptr;
  std::optional<AppVersionInfo> cache_;
  QPointer<Router> router_;
  bool homeReached_ = true;  // no router: the dialogs show at once
  Dialog pending_ = NoDialog;
  Dialog dialog_ = NoDialog;
  QString failedUrl_;
};

}  // namespace kaltor
