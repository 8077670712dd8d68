/*
 * Connects the version service, the self-updater and the dialogs. The updater pulls its data
 * through callbacks that end in one version request, whose parsed answer is cached and later
 * supplies the changelog and the installer address. Status changes come back by signal and become
 * a dialog, which is held back while a router has not yet left the splash. One dialog is current
 * and one can wait, so a later dialog replaces an earlier one.
 */
#include "updater/update_check_wrapper.h"

#include "platform/http_client.h"
#include "platform/json_guard.h"
#include "platform/log.h"
#include "platform/url_opener.h"
#include "shell/engine_singleton.h"
#include "shell/router.h"
#include "updater/update_url_policy.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kSnackMs = 4000;

// An absent or null member counts as success and leaves `out` at its default; only a value of
// another type gives false.
bool textOrNull(const Json& reply, const char* key, QString* out) {
  const auto it = reply.find(key);
  if (it == reply.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  if (out) *out = QString::fromStdString(it->get<std::string>());
  return true;
}

bool numberOrNull(const Json& reply, const char* key) {
  const auto it = reply.find(key);
  return it == reply.end() || it->is_null() || it->is_number();
}

}  // namespace

// One member of the wrong type discards the whole reply. Missing members keep their defaults:
// {"success": true} alone gives version "0.0.0" with no download address, which
// resolveLatestVersion then treats as nothing to offer.
std::optional<AppVersionInfo> AppVersionInfo::fromJson(const Json& reply) {
  if (!reply.is_object()) return std::nullopt;
  const auto success = reply.find("success");
  if (success == reply.end() || !success->is_boolean() || !success->get<bool>()) return std::nullopt;
  AppVersionInfo info;
  if (!textOrNull(reply, "version", &info.version) || !numberOrNull(reply, "build") ||
      !textOrNull(reply, "version_display", nullptr) || !textOrNull(reply, "download_url", &info.downloadUrl) ||
      !textOrNull(reply, "changelog", &info.changelog) || !textOrNull(reply, "min_version", nullptr))
    return std::nullopt;
  return info;
}

// This word goes into the version request and is also the default platform a statement must name,
// so the service and the signed statements have to use the same spelling.
QString currentPlatformName() {
#if defined(Q_OS_WIN)
  static const QString name = QStringLiteral("windows");
#else
  static const QString name = QStringLiteral("linux");
#endif
  return name;
}

UpdateCheckWrapper::UpdateCheckWrapper(QString currentVersion, Dependencies deps, QObject* parent)
    : QObject(parent), current_(std::move(currentVersion)), deps_(std::move(deps)) {
  // The callbacks hold a guarded pointer: once this object is gone they do nothing, and `done` is
  // not called.
  QPointer<UpdateCheckWrapper> self(this);
  SelfUpdater::Sources sources;
  sources.latestVersion = [self](SelfUpdater::TextCallback done) {
    if (self) self->resolveLatestVersion(std::move(done));
  };
  sources.downloadUrl = [self](const QString& latest, SelfUpdater::TextCallback done) {
    if (self) self->resolveDownloadUrl(latest, std::move(done));
  };
  sources.changelog = [self](const QString&, const QString&, std::function<void(const std::optional<QString>&)> done) {
    if (self) done(self->cachedChangelog());
  };
  SelfUpdater::Options options = deps_.updater;
  if (options.platform.isEmpty()) options.platform = currentPlatformName();
  updater_ = new SelfUpdater(current_, QString::fromLatin1(kAppName), std::move(sources), std::move(options), this);
  connect(updater_, &SelfUpdater::statusChanged, this, &UpdateCheckWrapper::handleUpdateStatus);
}

UpdateCheckWrapper::~UpdateCheckWrapper() = default;

UpdateCheckWrapper* UpdateCheckWrapper::create(QQmlEngine* qml, QJSEngine*) {
  // No check in an engine whose set holds none: nothing is ever offered.
  return engineSingleton<UpdateCheckWrapper>(
      qml, [](AppRoot&) { return new UpdateCheckWrapper(QString(), Dependencies{}); });
}

void UpdateCheckWrapper::setRouter(Router* router) {
  if (router_) disconnect(router_, nullptr, this, nullptr);
  router_ = router;
  homeReached_ = false;
  if (router_) {
    connect(router_, &Router::stackChanged, this, &UpdateCheckWrapper::onRouteChanged);
    // The router may already be past the splash, in which case no further stack change might come
    // to release a waiting dialog.
    onRouteChanged();
  } else {
    homeReached_ = true;
  }
}

void UpdateCheckWrapper::onRouteChanged() {
  // Reaching home is remembered until the next setRouter, so later navigation changes nothing. The
  // depth test also protects last() below from an empty stack.
  if (homeReached_ || !router_ || router_->depth() == 0) return;
  // The splash replaces the whole stack when it ends: a dialog shown before
  // that would go with it.
  if (router_->stack().last().name == QLatin1String("splash")) return;
  // Must be set before showDialog, which would otherwise put the dialog straight back into
  // `pending_`.
  homeReached_ = true;
  if (pending_ != NoDialog) showDialog(std::exchange(pending_, NoDialog));
}

void UpdateCheckWrapper::start() { updater_->start(); }

// Without an HTTP client `done` runs before this returns; otherwise it runs from the reply
// handler, and not at all if this object has been destroyed by then.
void UpdateCheckWrapper::fetchAppVersionInfo(std::function<void(const std::optional<AppVersionInfo>&)> done) {
  if (!deps_.http) {
    done(std::nullopt);
    return;
  }
  const QUrl url = deps_.config.endpoint(QStringLiteral("/app/version?platform=") + currentPlatformName());
  QPointer<UpdateCheckWrapper> self(this);
  deps_.http->get(url, HttpClient::jsonHeaders(), HttpClient::Limit::Version, this,
                  [self, done = std::move(done)](const HttpReply& reply) {
                    if (!self) return;
                    if (!reply.ok || reply.status != 200) {
                      if (!reply.ok)
                        logWarning(QStringLiteral("UpdateCheck: version request failed: %1").arg(reply.error));
                      done(std::nullopt);  // the cache stays as it was
                      return;
                    }
                    const std::optional<Json> parsed = parseJsonGuarded(reply.body.toStdString(), nullptr);
                    // A JSON null is let through on purpose of the next step: fromJson turns it
                    // into none, which clears the cache.
                    if (!parsed || !(parsed->is_object() || parsed->is_null())) {
                      done(std::nullopt);
                      return;
                    }
                    // The cache is filled before `done` runs because resolveDownloadUrl's callback
                    // reads the cache, not its argument.
                    self->cache_ = AppVersionInfo::fromJson(*parsed);
                    done(self->cache_);
                  });
}

// Failure is reported as the running version, so the updater sees nothing newer instead of an
// error.
void UpdateCheckWrapper::resolveLatestVersion(SelfUpdater::TextCallback done) {
  const QString current = current_;
  fetchAppVersionInfo([done = std::move(done), current](const std::optional<AppVersionInfo>& info) {
    // Without a download address nothing can be offered: report the running version.
    done(info && info->hasDownloadUrl() ? info->version : current);
  });
}

// Normally answered from the cache that the version check filled, without a second request. If a
// new request brings no address either, the answer is an empty string.
void UpdateCheckWrapper::resolveDownloadUrl(const QString&, SelfUpdater::TextCallback done) {
  if (cache_ && cache_->hasDownloadUrl()) {
    done(cache_->downloadUrl);
    return;
  }
  QPointer<UpdateCheckWrapper> self(this);
  fetchAppVersionInfo([self, done = std::move(done)](const std::optional<AppVersionInfo>&) {
    done(self && self->cache_ ? self->cache_->downloadUrl : QString());
  });
}

// None means no usable reply is cached; a cached reply without a changelog gives an empty string
// instead.
std::optional<QString> UpdateCheckWrapper::cachedChangelog() const {
  if (!cache_) return std::nullopt;
  return cache_->changelog;
}

void UpdateCheckWrapper::handleUpdateStatus(SelfUpdater::Status status) {
  switch (status) {
    case SelfUpdater::Status::available:
    case SelfUpdater::Status::availableWithChangelog:
      showDialog(UpdateAvailable);
      break;
    case SelfUpdater::Status::error:
      // Copied at the moment of failure, so a later version request cannot change the address the
      // dialog offers. It is set before showDialog because dialogChanged also announces
      // downloadUrl and canOpenDownload.
      failedUrl_ = cache_ ? cache_->downloadUrl : QString();
      showDialog(UpdateFailed);
      break;
    default:
      break;
  }
}

// Until home is reached only the latest request is kept: a failure during the splash replaces a
// waiting "Update available".
void UpdateCheckWrapper::showDialog(Dialog dialog) {
  if (!homeReached_) {
    pending_ = dialog;
    return;
  }
  dialog_ = dialog;
  emit dialogChanged();
}

QString UpdateCheckWrapper::latestVersion() const { return updater_->latestVersion(); }

QString UpdateCheckWrapper::changelog() const { return updater_->changelog(); }

void UpdateCheckWrapper::dismissDialog(int which) {
  if (dialog_ == NoDialog || dialog_ != which) return;
  dialog_ = NoDialog;
  emit dialogChanged();
}

void UpdateCheckWrapper::updateNow() {
  // The updater may fail at once and ask for "Update failed" before this returns.
  dismissDialog(UpdateAvailable);
  updater_->updateNow();
}

void UpdateCheckWrapper::openDownload() {
  // Taken before the dismissal, which emits dialogChanged and so may run other code before the
  // address is used.
  const QString url = failedUrl_;
  dismissDialog(UpdateFailed);
  if (!url.isEmpty()) openDownloadUrl(url);
}

void UpdateCheckWrapper::openDownloadUrl(const QString& url) {
  // Strict mode makes a malformed address invalid instead of repairing it, so the policy check
  // below refuses it and the snack bar shows the text as received.
  const QUrl parsed(url, QUrl::StrictMode);
  if (!isAllowedUpdateUrl(parsed) || !deps_.opener) {
    logWarning(QStringLiteral("UpdateCheck: the download address was not opened"));
    emit snackBarRequested(url, kSnackMs);
    return;
  }
  // The opener's answer is not looked at.
  deps_.opener->open(parsed);
}

}  // namespace kaltor
