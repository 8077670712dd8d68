#include "shell/deep_link_routes.h"

#include <QUrlQuery>

namespace kaltor {
namespace {

// Both values of a query, or none when either is missing.
std::optional<std::pair<QString, QString>> queryPair(const QUrl& link, const QString& first, const QString& second) {
  const QUrlQuery query(link);
  if (!query.hasQueryItem(first) || !query.hasQueryItem(second)) return std::nullopt;
  return std::pair{query.queryItemValue(first, QUrl::FullyDecoded), query.queryItemValue(second, QUrl::FullyDecoded)};
}

// The location for a decoded path: percent-encoded again, so that the
// router's own decoding gives back exactly this path (decoded once in all).
QString pathOrFallback(const QString& path) {
  if (path.isEmpty() || path == QLatin1String("/")) return QString::fromLatin1(kDeepLinkFallbackLocation);
  QUrl location;
  location.setPath(path, QUrl::DecodedMode);
  return location.path(QUrl::FullyEncoded);
}

// Where the query or fragment would begin in a decoded path, or -1.
qsizetype queryInPath(const QString& path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (path.at(i) == u'?' || path.at(i) == u'#') return i;
  }
  return -1;
}

}  // namespace

QString encodeUriComponent(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value, "!*'()"));
}

QString deepLinkLogText(const QUrl& link) {
  QUrl shown = link.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
  // An encoded query inside the path is cut off as well.
  const QString path = link.path(QUrl::FullyDecoded);
  if (const qsizetype cut = queryInPath(path); cut >= 0) shown.setPath(path.left(cut), QUrl::DecodedMode);
  return shown.toString();
}

std::optional<QString> deepLinkLocation(const QUrl& link, const QString& webHost) {
  // The path is decoded once, here; a "?" or "#" in it (sent encoded) would
  // start a query or fragment of the location: such a link is refused.
  const QString path = link.path(QUrl::FullyDecoded);
  if (queryInPath(path) >= 0) return std::nullopt;
  if (path.contains(QLatin1String("/email/verify"))) {
    const auto values = queryPair(link, QStringLiteral("id"), QStringLiteral("hash"));
    if (!values) return std::nullopt;
    return QStringLiteral("/email-verification-success?userId=%1&hash=%2")
        .arg(encodeUriComponent(values->first), encodeUriComponent(values->second));
  }
  if (path.contains(QLatin1String("/password/reset"))) {
    const auto values = queryPair(link, QStringLiteral("token"), QStringLiteral("email"));
    if (!values) return std::nullopt;
    return QStringLiteral("/reset-password?token=%1&email=%2")
        .arg(encodeUriComponent(values->first), encodeUriComponent(values->second));
  }
  if (path.contains(QLatin1String("confirm-account-deletion"))) {
    const auto values = queryPair(link, QStringLiteral("token"), QStringLiteral("email"));
    if (!values) return std::nullopt;
    return QStringLiteral("/confirm-account-deletion?token=%1&email=%2")
        .arg(encodeUriComponent(values->first), encodeUriComponent(values->second));
  }
  const QString prefix = QStringLiteral("/kaltor");
  if (!webHost.isEmpty() && link.host() == webHost && path.startsWith(prefix)) {
    return pathOrFallback(path.mid(prefix.size()));
  }
  if (link.scheme() == QLatin1String("kaltor")) return pathOrFallback(path);
  return std::nullopt;
}

}  // namespace kaltor
