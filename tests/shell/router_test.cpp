// The route table, what each page receives, the redirect of unknown paths
// with its limit, and the page stack.
#include "shell/router.h"
#include "shell/auth_notifier.h"

#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// A sign-in state the test sets by hand. Flipping signedIn sends no signal, so a router learns of
// the change only when it next calls isAuthenticated().
class RouterAuth : public AuthNotifier {
 public:
  RouterAuth() : AuthNotifier(nullptr) {}
  bool signedIn = false;
  bool isAuthenticated() const override { return signedIn; }
};

// Matching looks at the path alone: "/athkaar?tab=duas" still opens athkaar-only. One trailing
// slash is forgiven, two are not, and case counts, so "/settings/" opens settings while
// "/settings//" and "/Settings" fall to not-found.
TEST(RouterTableTest, EveryPathOpensItsRoute) {
  struct Row {
    const char* location;
    const char* name;
  };
  const Row rows[] = {
      {"/", "splash"},
      {"/login", "login"},
      {"/signup", "signup"},
      {"/email-verification", "email-verification"},
      {"/email-verification-success", "email-verification-success"},
      {"/forgot-password", "forgot-password"},
      {"/reset-password", "reset-password"},
      {"/athkaar", "athkaar-only"},
      {"/privacy-policy", "privacy-policy"},
      {"/terms-and-conditions", "terms-and-conditions"},
      {"/request-account-deletion", "request-account-deletion"},
      {"/confirm-account-deletion", "confirm-account-deletion"},
      {"/settings", "settings"},
      {"/settings/", "settings"},
      {"/athkaar?tab=duas", "athkaar-only"},
      {"/unknown", "not-found"},
      {"/home", "not-found"},
      {"/settings//", "not-found"},
      {"/Settings", "not-found"},
  };
  // The not-found route has no row in the table, so it is not among the 13. A route added to the
  // table fails here even when no row above names it.
  ASSERT_EQ(Router::routeTable().size(), 13u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.location);
    EXPECT_EQ(Router::match(QString::fromLatin1(r.location)).name, QLatin1String(r.name));
  }
}

// Each route has a page of its own (the frame's test loads them all), and no
// two rows share a path or a name.
TEST(RouterTableTest, EveryRouteHasItsOwnPage) {
  QSet<QString> pages, paths, names;
  // Walks the route numbers as plain integers, which needs the enum to run from 0 without gaps and
  // to keep NotFound as its last value. A route placed after NotFound would go unchecked.
  for (int route = 0; route <= Router::NotFound; ++route) {
    const QUrl page = Router::pageOf(route);
    SCOPED_TRACE(page.toString().toStdString());
    EXPECT_EQ(page.scheme(), QLatin1String("qrc"));
    EXPECT_TRUE(page.path().startsWith(QLatin1String("/qt/qml/Kaltor/")));
    EXPECT_TRUE(page.path().endsWith(QLatin1String("Screen.qml")) || page.path().endsWith(QLatin1String("Page.qml")));
    pages.insert(page.toString());
  }
  // A set drops duplicates, so two routes sharing a page leave it too small. With 13 table rows
  // NotFound is 13, and 14 different pages are expected: one for each row and one for not-found.
  EXPECT_EQ(pages.size(), Router::NotFound + 1);
  for (const auto& entry : Router::routeTable()) {
    paths.insert(QString::fromLatin1(entry.path));
    names.insert(QString::fromLatin1(entry.name));
  }
  // One fewer than the pages, because not-found is reached by matching nothing and has neither
  // path nor name in the table.
  EXPECT_EQ(paths.size(), Router::NotFound);
  EXPECT_EQ(names.size(), Router::NotFound);
  // A number outside the enum gets the not-found page instead of an invalid URL.
  EXPECT_EQ(Router::pageOf(-1), Router::pageOf(Router::NotFound));
}

// The whole argument map is compared, so a surplus key fails as surely as a missing one. That is
// why "x=1" on settings must yield an empty map.
TEST(RouterTableTest, PagesReceiveQueryAndExtraValues) {
  struct Row {
    const char* location;
    // A value handed over beside the location rather than inside it. Only a map with a string
    // under "email" counts: the number 5 or a bare string leaves the email empty, and the map's
    // "name" entry is not passed on.
    QVariant extra;
    QVariantMap args;
  };
  const QVariantMap withEmail{{"email", "a@b.com"}, {"name", "A"}};
  // Link pages receive all their keys even without a query, as empty strings, with linkUsable true
  // unless unusable=1. Values are decoded after the query is split, so "t%26k" arrives as "t&k"
  // and its ampersand does not end the token. The athkaar page receives only what was given: a
  // surah or verse that is no number is dropped, while an empty tab is kept as an empty string.
  const Row rows[] = {
      {"/reset-password", {}, {{"email", ""}, {"token", ""}, {"linkUsable", true}}},
      {"/reset-password?email=a%2Bb%40x.com&token=t%26k",
       {},
       {{"email", "a+b@x.com"}, {"token", "t&k"}, {"linkUsable", true}}},
      {"/reset-password?unusable=1", {}, {{"email", ""}, {"token", ""}, {"linkUsable", false}}},
      {"/confirm-account-deletion?token=abc", {}, {{"email", ""}, {"token", "abc"}, {"linkUsable", true}}},
      {"/confirm-account-deletion?unusable=1", {}, {{"email", ""}, {"token", ""}, {"linkUsable", false}}},
      {"/email-verification-success?userId=7&hash=h1", {}, {{"userId", "7"}, {"hash", "h1"}, {"linkUsable", true}}},
      {"/email-verification-success", {}, {{"userId", ""}, {"hash", ""}, {"linkUsable", true}}},
      {"/email-verification-success?unusable=1", {}, {{"userId", ""}, {"hash", ""}, {"linkUsable", false}}},
      {"/email-verification", {}, {{"email", ""}}},
      {"/email-verification", QVariant(withEmail), {{"email", "a@b.com"}}},
      {"/email-verification", QVariant(QVariantMap{{"email", 5}}), {{"email", ""}}},
      {"/email-verification", QVariant(QStringLiteral("a@b.com")), {{"email", ""}}},
      {"/athkaar", {}, {}},
      {"/athkaar?surah=abc", {}, {}},
      {"/athkaar?surah=36", {}, {{"surah", 36}}},
      {"/athkaar?surah=", {}, {}},
      {"/athkaar?tab=duas&tutorial=athkaar&verse=5", {}, {{"tab", "duas"}, {"tutorial", "athkaar"}, {"verse", 5}}},
      {"/athkaar?verse=x&tab=", {}, {{"tab", ""}}},
      {"/settings?x=1", {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.location);
    EXPECT_EQ(Router::match(QString::fromLatin1(r.location), r.extra).args, r.args);
  }
}

// The paths "/" and "" count as known and are left alone. A known prefix is not enough:
// "/athkaar/extra" is redirected like any other unknown path.
TEST(RouterRedirectTest, UnknownPathsGoHomeOnlyWhenSignedOut) {
  struct Row {
    const char* location;
    bool signedIn;
    const char* redirect;  // nullptr: none
  };
  const Row rows[] = {
      {"/unknown", false, "/athkaar"},
      {"/home", false, "/athkaar"},
      {"/unknown", true, nullptr},
      {"/home", true, nullptr},
      {"/", false, nullptr},
      {"", false, nullptr},
      {"/settings/", false, nullptr},
      {"/login", false, nullptr},
      {"/athkaar?tab=x", false, nullptr},
      {"/settings//", false, "/athkaar"},
      {"/athkaar/extra", false, "/athkaar"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.location) + (r.signedIn ? " signed in" : " signed out"));
    const auto got = Router::redirectUnknownPaths(QString::fromLatin1(r.location), r.signedIn);
    if (r.redirect) {
      // Must be an ASSERT: the next line reads the optional, which is undefined when it is empty.
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, QLatin1String(r.redirect));
    } else {
      EXPECT_FALSE(got.has_value());
    }
  }
}

// The same router is asked for the same path twice, so the different outcome comes from the
// sign-in state alone, read anew at each navigation.
TEST(RouterRedirectTest, SignedOutUnknownOpensHomeSignedInShowsNotFound) {
  RouterAuth auth;
  Router router(&auth);
  router.goToLocation(QStringLiteral("/unknown"));
  EXPECT_EQ(router.location(), QLatin1String("/athkaar"));
  EXPECT_EQ(router.stack().last().name, QLatin1String("athkaar-only"));
  auth.signedIn = true;
  router.goToLocation(QStringLiteral("/unknown"));
  EXPECT_EQ(router.stack().last().name, QLatin1String("not-found"));
  // An unknown path shows the not-found page without an error text. Exceeding the redirect limit
  // opens the same page with one, which is how the two are told apart.
  EXPECT_TRUE(router.stack().last().error.isEmpty());
}

TEST(RouterRedirectTest, AtMostFiveRedirectsInARow) {
  struct Row {
    int chainLength;  // redirects the hook asks for before it stops
    const char* page;
  };
  const Row rows[] = {{0, "settings"}, {1, "settings"}, {5, "settings"}, {6, "not-found"}, {100, "not-found"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chainLength);
    Router router(nullptr);
    int asked = 0;
    // Builds a chain of exactly n redirects that ends at "/settings". For n = 5 it goes from /r/0
    // through /r/1, /r/2, /r/3 and /r/4 to /settings, five hops, which is still allowed; n = 6
    // needs one more and ends on not-found. n is copied into the hook, while asked is shared with
    // the test.
    router.setRedirectHook([&, n = r.chainLength](const QString& location) -> std::optional<QString> {
      if (location == QLatin1String("/settings")) return std::nullopt;
      ++asked;
      // Skips the three characters "/r/" and reads the step number after them.
      const int step = location.mid(3).toInt();
      if (step + 1 >= n) return QStringLiteral("/settings");
      return QStringLiteral("/r/%1").arg(step + 1);
    });
    router.goToLocation(r.chainLength == 0 ? QStringLiteral("/settings") : QStringLiteral("/r/0"));
    EXPECT_EQ(router.stack().last().name, QLatin1String(r.page));
    if (QLatin1String(r.page) == QLatin1String("not-found")) {
      EXPECT_FALSE(router.stack().last().error.isEmpty());
    }
    // For the chain of 100 this shows that the router gives up at the limit and does not follow
    // the chain to its end.
    EXPECT_LE(asked, Router::kRedirectLimit + 1);
  }
}

TEST(RouterStackTest, GoPushPopAndCanPop) {
  Router router(nullptr);
  // Set up before the first pop, so the signal count below also proves that a pop on an empty
  // stack announces nothing.
  QSignalSpy spy(&router, &Router::navigated);
  EXPECT_FALSE(router.canPop());
  EXPECT_FALSE(router.pop());
  router.go(Router::Splash);
  router.go(Router::Home);
  EXPECT_EQ(router.depth(), 1);
  EXPECT_FALSE(router.canPop());
  router.push(Router::Settings);
  router.push(Router::PrivacyPolicy);
  EXPECT_EQ(router.depth(), 3);
  EXPECT_TRUE(router.canPop());
  EXPECT_TRUE(router.pop());
  EXPECT_EQ(router.location(), QLatin1String("/settings"));
  // Five signals for six calls, the refused pop being the missing one. The first signal argument
  // is the operation, the second a map describing the page now on top; after the pop that is
  // settings, the page uncovered, and not the one removed.
  const QList<int> ops = {Router::Replace, Router::Replace, Router::Push, Router::Push, Router::Pop};
  ASSERT_EQ(spy.count(), ops.size());
  for (int i = 0; i < ops.size(); ++i) EXPECT_EQ(spy.at(i).at(0).toInt(), ops[i]);
  EXPECT_EQ(spy.last().at(1).toMap().value("name").toString(), QLatin1String("settings"));
  // From depth 2 back to 1: go() discards the whole stack, not just its top page.
  router.go(Router::Home);
  EXPECT_EQ(router.depth(), 1);
}

TEST(RouterStackTest, BackRulesOfPagesThatKeepThemselves) {
  struct Row {
    bool somethingBelow;
    bool pushFallback;  // home page: push "/settings"; legal screens: go "/login"
    const char* location;
    int depth;
  };
  const Row rows[] = {{false, true, "/settings", 2},
                      {true, true, "/athkaar", 1},
                      {false, false, "/login", 1},
                      {true, false, "/settings", 1}};
  // With a page below, both calls simply pop and ignore their fallback. Without one, popOrPush
  // keeps the current page underneath (depth 2), while popOrGo replaces it (depth 1).
  for (const Row& r : rows) {
    Router router(nullptr);
    if (r.somethingBelow) {
      router.go(r.pushFallback ? Router::Home : Router::Settings);
      router.push(r.pushFallback ? Router::Settings : Router::PrivacyPolicy);
    } else {
      router.go(r.pushFallback ? Router::Home : Router::PrivacyPolicy);
    }
    if (r.pushFallback) {
      router.popOrPush(Router::Settings);
    } else {
      router.popOrGo(Router::Login);
    }
    EXPECT_EQ(router.location(), QLatin1String(r.location));
    EXPECT_EQ(router.depth(), r.depth);
  }
}

}  // namespace
}  // namespace kaltor
