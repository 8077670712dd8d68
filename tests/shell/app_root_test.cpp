// The application root's start paths: the stored sign-in is restored once
// per run, whether the splash ends its sequence or a start link replaces it
// first, and a restored sign-in starts the preference download; what the
// sign-in state tells the user reaches the snack bar.
#include "shell/app_root.h"

#include "common_test_support.h"
#include "shell/auth_notifier.h"
#include "shell/router.h"
#include "shell/snack_bar.h"

#include <QQmlEngine>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// A sign-in state whose stored sign-in is read on the event loop.
class StoredAuth : public AuthNotifier {
 public:
  explicit StoredAuth(bool stored) : AuthNotifier(nullptr), stored_(stored) {}

  bool isAuthenticated() const override { return signedIn_; }
  QString token() const override { return signedIn_ ? QStringLiteral("tok") : QString(); }
  void initialize(std::function<void()> done) override {
    ++initializes;
    QTimer::singleShot(0, this, [this, done] {
      signedIn_ = stored_;
      emit changed();
      if (done) done();
    });
  }
  void startPreferenceDownload(const QString& token) override { downloads << token; }

  int initializes = 0;
  QStringList downloads;

 private:
  bool stored_;
  bool signedIn_ = false;
};

class AppRootStartTest : public ::testing::Test {
 protected:
  AppRoot* install(bool stored) {
    auth = new StoredAuth(stored);
    AppRoot::Services services;
    services.auth = auth;
    return AppRoot::install(&engine, QStringLiteral("1.0.0"), std::move(services));
  }

  QQmlEngine engine;
  StoredAuth* auth = nullptr;
};

TEST_F(AppRootStartTest, TheSplashRestoresTheSignInStartsTheDownloadAndGoesHome) {
  AppRoot* root = install(true);
  Router* router = root->router();
  router->go(Router::Splash);
  EXPECT_EQ(auth->initializes, 0) << "nothing before the splash's sequence ends";
  QObject splash;
  root->finishSplash(&splash);
  ASSERT_TRUE(QTest::qWaitFor([&] { return router->location() == QLatin1String("/athkaar"); }, test::kHangGuardMs));
  EXPECT_EQ(auth->initializes, 1);
  EXPECT_EQ(auth->downloads, QStringList{QStringLiteral("tok")});
}

TEST_F(AppRootStartTest, AStartLinkThatReplacesTheSplashStillRestoresTheSignIn) {
  AppRoot* root = install(true);
  Router* router = root->router();
  router->go(Router::Splash);
  router->go(Router::Settings);  // the start link, before the splash's 600 ms
  ASSERT_TRUE(QTest::qWaitFor([&] { return auth->isAuthenticated(); }, test::kHangGuardMs));
  EXPECT_EQ(auth->initializes, 1);
  EXPECT_EQ(auth->downloads, QStringList{QStringLiteral("tok")});
  EXPECT_EQ(router->location(), QStringLiteral("/settings"));
  // Later pages restore nothing again.
  router->go(Router::Login);
  test::drainEvents();
  EXPECT_EQ(auth->initializes, 1);
  EXPECT_EQ(auth->downloads.size(), 1);
}

TEST_F(AppRootStartTest, ASplashEndingWhileTheRestoreRunsWaitsForItWithoutASecondOne) {
  AppRoot* root = install(false);
  Router* router = root->router();
  router->go(Router::Splash);
  root->restoreSignIn();
  QObject splash;
  root->finishSplash(&splash);
  EXPECT_EQ(router->location(), QStringLiteral("/")) << "home only once the sign-in is restored";
  ASSERT_TRUE(QTest::qWaitFor([&] { return router->location() == QLatin1String("/athkaar"); }, test::kHangGuardMs));
  EXPECT_EQ(auth->initializes, 1);
  EXPECT_TRUE(auth->downloads.isEmpty()) << "signed out: no download";
}

// A start link can replace the splash's route while the splash is still on
// screen (its page goes once the application frame is made): its sequence
// then ends without going home, whether the link came before its end or
// while its restore ran.
TEST_F(AppRootStartTest, ASplashWhoseRouteALinkReplacedGoesNowhere) {
  for (const bool linkFirst : {true, false}) {
    SCOPED_TRACE(linkFirst ? "link before the end" : "link during the restore");
    AppRoot* root = install(true);
    Router* router = root->router();
    router->go(Router::Splash);
    QObject splash;
    if (linkFirst) router->go(Router::Settings);
    root->finishSplash(&splash);
    if (!linkFirst) router->go(Router::Settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return auth->isAuthenticated(); }, test::kHangGuardMs));
    EXPECT_EQ(router->location(), QStringLiteral("/settings"));
    EXPECT_EQ(auth->initializes, 1);
  }
}

TEST_F(AppRootStartTest, ANoticeOfTheSignInStateIsShownInTheSnackBar) {
  AppRoot* root = install(false);
  emit auth->notice(QStringLiteral("Some changes could not be synced."));
  EXPECT_TRUE(root->snackBar()->isVisible());
  EXPECT_EQ(root->snackBar()->text(), QStringLiteral("Some changes could not be synced."));
}

}  // namespace
}  // namespace kaltor
