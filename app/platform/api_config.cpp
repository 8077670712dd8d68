/*
 * Chooses the origin that account requests go to. resolve() keeps the build's origin unless an
 * override passes the loopback check; a failing override is logged and dropped, so the caller
 * still gets a usable origin.
 */
#include "platform/api_config.h"

#include "platform/log.h"

#include <QHostAddress>

#ifndef KALTOR_ACCOUNT_ORIGIN
#error "KALTOR_ACCOUNT_ORIGIN must be defined by the build"
#endif

namespace kaltor {

QString ApiConfig::buildOrigin() { return QStringLiteral(KALTOR_ACCOUNT_ORIGIN); }

ApiConfig ApiConfig::fromBuildAndEnvironment() { return resolve(buildOrigin(), qEnvironmentVariable(kOriginVariable)); }

ApiConfig ApiConfig::resolve(const QString& buildOrigin, const QString& overrideOrigin) {
  if (overrideOrigin.isEmpty()) return {buildOrigin, false};
  if (isLoopbackHttpOrigin(overrideOrigin)) return {overrideOrigin, true};
  logWarning(QString::fromLatin1(kOriginVariable) +
             QStringLiteral(" refused (only an http origin on a loopback address is taken): ") + overrideOrigin);
  return {buildOrigin, false};
}

bool ApiConfig::isLoopbackHttpOrigin(const QString& origin) {
  const QUrl url(origin, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("http")) return false;
  if (!url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment()) return false;
  // Exactly scheme://host[:port]: nothing that QUrl would quietly normalise.
  if (url.toString(QUrl::FullyEncoded) != origin) return false;
  const QString host = url.host();
  if (host == QLatin1String("localhost")) return true;
  // QHostAddress parses address literals and looks nothing up, so a host name other than localhost
  // gives a null address and is refused.
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace kaltor
