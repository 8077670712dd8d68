#include "shell/deep_link_routes.h"

#include <QStringDecoder>
#include <QUrlQuery>

namespace kaltor {
namespace {

// A query value decoded, or none when its bytes are not UTF-8 (where Qt's
// own decoding would put U+FFFD in their place).
std::optional<QString> utf8Value(const QUrlQuery& query, const QString& key) {
  const QByteArray bytes =
      QByteArray::fromPercentEncoding(query.queryItemValue(key, QUrl::FullyEncoded).toLatin1());
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return std::nullopt;
  return text;
}

// The location of an account link's screen with both values of its query,
// each encoded as a URI component; the screen's unusable-link view when a
// value is not UTF-8 text; none when either is missing.
std::optional<QString> linkScreen(const QUrl& link, const QString& screen, const QString& first,
                                  const QString& firstName, const QString& second, const QString& secondName) {
  const QUrlQuery query(link);
  if (!query.hasQueryItem(first) || !query.hasQueryItem(second)) return std::nullopt;
  const std::optional<QString> a = utf8Value(query, first);
  const std::optional<QString> b = utf8Value(query, second);
  if (!a || !b) return screen + QLatin1Char('?') + QLatin1String(Router::kUnusableLinkKey) + QStringLiteral("=1");
  return QStringLiteral("%1?%2=%3&%4=%5")
      .arg(screen, firstName, encodeUriComponent(*a), secondName, encodeUriComponent(*b));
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
  const QString token = QStringLiteral("token");
  const QString email = QStringLiteral("email");
  if (path.contains(QLatin1String("/email/verify"))) {
    return linkScreen(link, QStringLiteral("/email-verification-success"), QStringLiteral("id"),
                      QStringLiteral("userId"), QStringLiteral("hash"), QStringLiteral("hash"));
  }
  if (path.contains(QLatin1String("/password/reset")))
    return linkScreen(link, QStringLiteral("/reset-password"), token, token, email, email);
  if (path.contains(QLatin1String("confirm-account-deletion")))
    return linkScreen(link, QStringLiteral("/confirm-account-deletion"), token, token, email, email);
  const QString prefix = QStringLiteral("/kaltor");
  if (!webHost.isEmpty() && link.host() == webHost && path.startsWith(prefix)) {
    return pathOrFallback(path.mid(prefix.size()));
  }
  if (link.scheme() == QLatin1String("kaltor")) return pathOrFallback(path);
  return std::nullopt;
}

}  // namespace kaltor
