/*
 * Turns a location string into a page and keeps the pages in a stack. Navigation by route looks up
 * the route's path and continues as navigation by location; that calls resolve(), which follows
 * the redirect hook and hands the final location to match() for the page's name and arguments. The
 * stack is changed before stackChanged and then navigated are emitted, so handlers of either
 * signal already read the new location and depth.
 */
#include "shell/router.h"

#include "shell/auth_notifier.h"
#include "shell/engine_singleton.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QUrl>
#include <QUrlQuery>

namespace kaltor {

namespace {

QString normalisedPath(const QString& location) {
  QString path = QUrl(location).path();
  // One trailing slash is dropped, so "/login/" matches "/login"; the size check keeps the root
  // "/" from becoming empty.
  if (path.size() >= 2 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

QString queryText(const QUrlQuery& query, const QString& key) {
  return query.hasQueryItem(key) ? query.queryItemValue(key, QUrl::FullyDecoded) : QString();
}

// A decimal integer, or none when empty or not a number.
QVariant queryInt(const QUrlQuery& query, const QString& key) {
  if (!query.hasQueryItem(key)) return {};
  bool ok = false;
  // "12" gives 12; "abc", an empty value or a number too large for int gives an invalid QVariant,
  // which match() leaves out of the arguments.
  const int n = query.queryItemValue(key, QUrl::FullyDecoded).toInt(&ok, 10);
  return ok ? QVariant(n) : QVariant();
}

}  // namespace

QVariantMap RoutePage::toVariant() const {
  return {{QStringLiteral("location"), location},
          {QStringLiteral("name"), name},
          {QStringLiteral("route"), route},
          {QStringLiteral("args"), args},
          {QStringLiteral("error"), error}};
}

Router::Router(AuthNotifier* auth, QObject* parent) : QObject(parent), auth_(auth) {
  // The sign-in state is read at each call, not once here, so a later sign-in or sign-out counts.
  // A null auth_ means signed out.
  redirect_ = [this](const QString& location) {
    return redirectUnknownPaths(location, auth_ && auth_->isAuthenticated());
  };
}

Router* Router::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<Router>(qml); }

QString Router::path(Router::Route route) const {
  // An empty path passes the default redirect and matches no row, so go(NotFound) opens the
  // not-found page.
  if (route < 0 || route >= NotFound) return {};
  return QString::fromLatin1(kRoutes[route].path);
}

QUrl Router::pageOf(int route) {
  const char* page = route >= 0 && route < NotFound ? kRoutes[route].page : kNotFoundPage;
  return QUrl(QStringLiteral("qrc:/qt/qml/") + QString::fromLatin1(page));
}

std::optional<QString> Router::redirectUnknownPaths(const QString& location, bool signedIn) {
  const QString path = normalisedPath(location);
  // Signed-in users are not redirected: an unknown path gives them the not-found page. Signed out,
  // "/nowhere?x=1" becomes kHome and loses its query.
  if (path.isEmpty() || path == QLatin1String("/") || signedIn) return std::nullopt;
  for (const auto& route : kRoutes) {
    if (QLatin1String(route.path) == path) return std::nullopt;
  }
  return QString::fromLatin1(kHome);
}

RoutePage Router::match(const QString& location, const QVariant& extra) {
  RoutePage page;
  page.location = location;
  const QString path = normalisedPath(location);
  // The query stays encoded here and each value is decoded when read, so "%26" inside a value is
  // not taken for a separator.
  const QUrlQuery query(QUrl(location).query(QUrl::FullyEncoded));
  for (const auto& route : kRoutes) {
    if (QLatin1String(route.path) == path) {
      page.name = QString::fromLatin1(route.name);
      page.route = route.route;
      break;
    }
  }
  if (page.name.isEmpty()) {
    page.name = QString::fromLatin1(kNotFound);
    page.route = NotFound;
    return page;
  }
  switch (static_cast<Route>(page.route)) {
    case EmailVerification: {
      // The address comes from the extra value, not from the query. An extra that is no map, or an
      // entry that is no string, gives an empty string.
      const QVariant email = extra.toMap().value(QStringLiteral("email"));
      page.args.insert(QStringLiteral("email"), email.typeId() == QMetaType::QString ? email.toString() : QString());
      break;
    }
    case EmailVerificationSuccess:
      page.args.insert(QStringLiteral("userId"), queryText(query, QStringLiteral("userId")));
      page.args.insert(QStringLiteral("hash"), queryText(query, QStringLiteral("hash")));
      // The key's presence alone decides: "unusable=0" also makes linkUsable false.
      page.args.insert(QStringLiteral("linkUsable"), !query.hasQueryItem(QString::fromLatin1(kUnusableLinkKey)));
      break;
    case ResetPassword:
    case ConfirmAccountDeletion:
      page.args.insert(QStringLiteral("email"), queryText(query, QStringLiteral("email")));
      page.args.insert(QStringLiteral("token"), queryText(query, QStringLiteral("token")));
      page.args.insert(QStringLiteral("linkUsable"), !query.hasQueryItem(QString::fromLatin1(kUnusableLinkKey)));
      break;
    case Home:
      for (const char* key : {"tab", "tutorial"}) {
        const QString k = QString::fromLatin1(key);
        if (query.hasQueryItem(k)) page.args.insert(k, query.queryItemValue(k, QUrl::FullyDecoded));
      }
      // Numbers that do not parse are left out: "surah=2&verse=x" passes surah 2 and no verse.
      for (const char* key : {"surah", "verse"}) {
        const QVariant v = queryInt(query, QString::fromLatin1(key));
        if (v.isValid()) page.args.insert(QString::fromLatin1(key), v);
      }
      break;
    default:
      break;
  }
  return page;
}

RoutePage Router::resolve(const QString& location, const QVariant& extra) const {
  QString current = location;
  for (int redirects = 0;; ++redirects) {
    const std::optional<QString> next = redirect_ ? redirect_(current) : std::nullopt;
    if (!next || *next == current) break;
    // Five redirects are followed; if the hook still names another location after the fifth, the
    // not-found page opens with an error instead of looping forever.
    if (redirects >= kRedirectLimit) {
      RoutePage page;
      page.location = current;
      page.name = QString::fromLatin1(kNotFound);
      page.route = NotFound;
      page.error = Router::tr("Too many redirects");
      return page;
    }
    current = *next;
  }
  return match(current, extra);
}

void Router::go(Route route, const QVariant& extra) { goToLocation(path(route), extra); }

void Router::push(Route route, const QVariant& extra) { pushLocation(path(route), extra); }

void Router::goToLocation(const QString& location, const QVariant& extra) {
  const RoutePage page = resolve(location, extra);
  // One page is left, so canPop() is false after this.
  stack_ = {page};
  emit stackChanged();
  emit navigated(Replace, page.toVariant());
}

void Router::pushLocation(const QString& location, const QVariant& extra) {
  const RoutePage page = resolve(location, extra);
  stack_.append(page);
  emit stackChanged();
  emit navigated(Push, page.toVariant());
}

bool Router::pop() {
  // The last page is never popped, so stack_.last() below always exists.
  if (!canPop()) return false;
  stack_.removeLast();
  emit stackChanged();
  emit navigated(Pop, stack_.last().toVariant());
  return true;
}

void Router::popOrPush(Route route) {
  // With two or more pages this goes back; otherwise the route is put on top and the current page
  // stays below it.
  if (!pop()) push(route);
}

void Router::popOrGo(Route route) {
  // Unlike popOrPush(), the fallback replaces the stack, so there is nothing to go back to.
  if (!pop()) go(route);
}

QVariantMap Router::currentPage() const { return stack_.isEmpty() ? QVariantMap() : stack_.last().toVariant(); }

}  // namespace kaltor
