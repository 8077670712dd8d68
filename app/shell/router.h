// The application's router: the one route table (13 routes, each with its path,
// name and page; QML and C++ name them as Router.Route values:
// Router.go(Router.Login)), query and extra values,
// the redirect of unknown paths for signed-out users (at most 5 redirects in
// a row), the not-found page, and a page stack driven by go/push/pop.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <span>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class AuthNotifier;

// One page of the stack.
struct RoutePage {
  QString location;  // the location as asked for (after redirects)
  QString name;      // the route name, or "not-found"
  int route = -1;    // its Router::Route
  QVariantMap args;  // what the page receives
  QString error;     // why the not-found page shows ("" for an unknown path)

  QVariantMap toVariant() const;
};

class Router : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString location READ location NOTIFY stackChanged FINAL)
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged FINAL)
 public:
  static constexpr int kRedirectLimit = 5;
  // The home page's location: where signed-out users land from unknown paths.
  static constexpr const char* kHome = "/athkaar";
  static constexpr const char* kNotFound = "not-found";
  // In the query of a link screen's location (verification, reset,
  // deletion): the link may not be used; its screen says so and sends
  // nothing. The screen's arguments then carry "linkUsable" false.
  static constexpr const char* kUnusableLinkKey = "unusable";

  // Gives a location to go to instead, or none.
  using RedirectHook = std::function<std::optional<QString>(const QString& location)>;

  enum Operation { Replace, Push, Pop };
  Q_ENUM(Operation)

  // The routes, in the order of the route table below, and the not-found page.
  // A new screen is a value here and its row in kRoutes, at the same place.
  enum Route {
    Splash,
    Login,
    Signup,
    EmailVerification,
    EmailVerificationSuccess,
    ForgotPassword,
    ResetPassword,
    Home,
    PrivacyPolicy,
    TermsAndConditions,
    RequestAccountDeletion,
    ConfirmAccountDeletion,
    Settings,
    NotFound
  };
  Q_ENUM(Route)

  struct RouteEntry {
    Route route;
    const char* path;
    const char* name;
    // The page's QML file, under its module's folder in the resources
    // (pageUrl). The frame makes the page from it, given the page's
    // arguments (RoutePage::args) as its properties.
    const char* page;
  };

  // The route table: every route but the not-found page, in Route order.
  static constexpr RouteEntry kRoutes[] = {
      {Splash, "/", "splash", "Kaltor/Shell/qml/SplashScreen.qml"},
      {Login, "/login", "login", "Kaltor/Account/qml/LoginScreen.qml"},
      {Signup, "/signup", "signup", "Kaltor/Account/qml/SignupScreen.qml"},
      {EmailVerification, "/email-verification", "email-verification",
       "Kaltor/Account/qml/EmailVerificationScreen.qml"},
      {EmailVerificationSuccess, "/email-verification-success", "email-verification-success",
       "Kaltor/Account/qml/EmailVerificationSuccessScreen.qml"},
      {ForgotPassword, "/forgot-password", "forgot-password", "Kaltor/Account/qml/ForgotPasswordScreen.qml"},
      {ResetPassword, "/reset-password", "reset-password", "Kaltor/Account/qml/ResetPasswordScreen.qml"},
      {Home, kHome, "athkaar-only", "Kaltor/App/qml/MainScreen.qml"},
      {PrivacyPolicy, "/privacy-policy", "privacy-policy", "Kaltor/Shell/qml/PrivacyPolicyScreen.qml"},
      {TermsAndConditions, "/terms-and-conditions", "terms-and-conditions",
       "Kaltor/Shell/qml/TermsAndConditionsScreen.qml"},
      {RequestAccountDeletion, "/request-account-deletion", "request-account-deletion",
       "Kaltor/Account/qml/RequestAccountDeletionScreen.qml"},
      {ConfirmAccountDeletion, "/confirm-account-deletion", "confirm-account-deletion",
       "Kaltor/Account/qml/ConfirmAccountDeletionScreen.qml"},
      {Settings, "/settings", "settings", "Kaltor/Settings/qml/SettingsScreen.qml"},
  };
  // The page of the not-found route; it is given {location}.
  static constexpr const char* kNotFoundPage = "Kaltor/Shell/qml/NotFoundPage.qml";

  explicit Router(AuthNotifier* auth, QObject* parent = nullptr);
  static Router* create(QQmlEngine* qml, QJSEngine* js);

  // The 13 routes, in table order.
  static std::span<const RouteEntry> routeTable() { return kRoutes; }
  // The path of `route` ("" for the not-found page).
  Q_INVOKABLE QString path(Router::Route route) const;
  // The page of `route` in the resources (qrc:/qt/qml/...); the not-found
  // page for a value outside the table.
  static QUrl pageOf(int route);
  Q_INVOKABLE QUrl pageUrl(int route) const { return pageOf(route); }
  // The top-level redirect: unknown paths go to "/athkaar" for signed-out users.
  static std::optional<QString> redirectUnknownPaths(const QString& location, bool signedIn);
  // The page a location (with an extra value) opens, without redirects.
  static RoutePage match(const QString& location, const QVariant& extra = {});

  void setRedirectHook(RedirectHook hook) { redirect_ = std::move(hook); }
  // Applies the redirect hook (at most kRedirectLimit times) and matches.
  RoutePage resolve(const QString& location, const QVariant& extra = {}) const;

  // Replace the stack with a route's page / put it on top.
  Q_INVOKABLE void go(kaltor::Router::Route route, const QVariant& extra = {});
  Q_INVOKABLE void push(kaltor::Router::Route route, const QVariant& extra = {});
  // The same for a location with a query (links, the home page's tab).
  Q_INVOKABLE void goToLocation(const QString& location, const QVariant& extra = {});
  Q_INVOKABLE void pushLocation(const QString& location, const QVariant& extra = {});
  Q_INVOKABLE bool pop();
  Q_INVOKABLE bool canPop() const { return stack_.size() > 1; }
  // Back rules of pages that do not let the router close them.
  Q_INVOKABLE void popOrPush(kaltor::Router::Route route);
  Q_INVOKABLE void popOrGo(kaltor::Router::Route route);

  QString location() const { return stack_.isEmpty() ? QString() : stack_.last().location; }
  int depth() const { return static_cast<int>(stack_.size()); }
  const QList<RoutePage>& stack() const { return stack_; }
  Q_INVOKABLE QVariantMap currentPage() const;

 signals:
  // The view follows these: Replace clears the view and shows `page`, Push
  // puts it on top, Pop removes the top page (`page` is the one now shown).
  void navigated(int operation, const QVariantMap& page);
  void stackChanged();

 private:
  QPointer<AuthNotifier> auth_;
  RedirectHook redirect_;
  QList<RoutePage> stack_;
};

// The table is in Route order, one row per route, so that a route's row is
// found by its value.
constexpr bool routeTableInRouteOrder() {
  int i = 0;
  for (const Router::RouteEntry& entry : Router::kRoutes) {
    if (entry.route != i++) return false;
  }
  return i == Router::NotFound;
}
static_assert(routeTableInRouteOrder(), "Router::kRoutes must hold every route but NotFound, in Route order");

}  // namespace kaltor
