/*
 * Links reach routeLink by two paths: the source's linkReceived signal, and the one answer to the
 * initialLink request. Both check context_ at the moment a link comes in, so start, which stores
 * it, has to run before either can route anything. With no source nothing is connected or asked
 * for, and with no router a link is dropped before it is logged.
 */
#include "shell/deep_link_service.h"

#include "platform/deep_link_source.h"
#include "platform/log.h"
#include "shell/deep_link_routes.h"
#include "shell/router.h"

namespace kaltor {

DeepLinkService::DeepLinkService(DeepLinkSource* source, Router* router, QString webHost, QObject* parent)
    : QObject(parent), source_(source), router_(router), webHost_(std::move(webHost)) {}

void DeepLinkService::start(QObject* context) {
  if (started_) return;
  started_ = true;
  context_ = context;
  // Connected before the start link is asked for, so a link that arrives while that answer is
  // pending is not missed.
  listen();
  handleInitialLink();
}

void DeepLinkService::listen() {
  if (!source_) return;
  connect(source_, &DeepLinkSource::linkReceived, this, [this](const QString& link) {
    if (context_) routeLink(link);
  });
  connect(source_, &DeepLinkSource::linkRefused, this, [this] {
    logWarning(QStringLiteral("Deep link refused: too long"));
    emit notice(QString::fromLatin1(kTooLongNotice));
  });
  connect(source_, &DeepLinkSource::streamError, this,
          [](const QString& error) { logWarning(QStringLiteral("Deep link error: ") + error); });
  source_->startListening();
}

void DeepLinkService::handleInitialLink() {
  if (!source_) return;
  source_->initialLink(
      [this](const std::optional<QString>& link, const QString& error) {
        if (!error.isEmpty()) {
          logWarning(QStringLiteral("Error handling initial link: ") + error);
          return;
        }
        if (link && context_) routeLink(*link);
      },
      this);
}

void DeepLinkService::routeLink(const QString& link) {
  if (!router_) return;
  // Strict parsing corrects nothing: a link with a broken escape such as "%zz" becomes invalid and
  // ends at the fallback location below.
  const QUrl url(link, QUrl::StrictMode);
  logInfo(QStringLiteral("Deep link received: ") + deepLinkLogText(url));
  if (!url.isValid()) {
    // The parser's own error text quotes the whole link, query included.
    logWarning(QStringLiteral("Error handling deep link: not a valid link"));
    router_->goToLocation(QString::fromLatin1(kDeepLinkFallbackLocation));
    return;
  }
  // A valid link that maps to no location is only logged, and the router stays where it is.
  if (const auto location = deepLinkLocation(url, webHost_)) router_->goToLocation(*location);
}

}  // namespace kaltor
