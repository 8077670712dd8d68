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

QString pathOrFallback(const QString& path) {
  return path.isEmpty() || path == QLatin1String("/") ? QString::fromLatin1(kDeepLinkFallbackLocation) : path;
}

}  // namespace

QString encodeUriComponent(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value, "!*'()"));
}

QString deepLinkLogText(const QUrl& link) {
  return link.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

std::optional<QString> deepLinkLocation(const QUrl& link, const QString& webHost) {
  const QString path = link.path(QUrl::FullyDecoded);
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
