// The sign-in state: restoring a stored sign-in, the wrapped operations with
// their error texts, sign-out and the on-login download.
#include "account_test_support.h"
#include "scripted_server.h"

#include "account/account_auth_notifier.h"
#include "account/auth_service.h"
#include "account/stored_sign_in.h"
#include "platform/http_client.h"
#include "shell/router.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace kaltor {
namespace {

using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

// Runs the notifier on real parts between two controlled ends: a scripted loopback server and a
// keyring in memory. An operation goes from the notifier through AuthService and HttpClient to the
// server, and a successful sign-in is kept through StoredSignIn in the keyring and the preference
// file. Results come back on the event loop, so the helpers start an operation and wait for its
// callback. The order of the members matters, since the constructor hands earlier ones to later
// ones and destruction runs in reverse.
class AuthNotifierTest : public ::testing::Test {
 protected:

  AuthNotifierTest()
      : prefs(temp.open()),
        signIn(keyring, prefs),
        service(http, ApiConfig{server.origin(), true}, signIn),
        notifier(service, [this](const QString& token) { onLogin.append(token); }) {}

  void answer(int status, const QByteArray& body) {
    // Status and body are captured by copy, because the handler runs after this function has
    // returned.
    server.setHandler([=](const ServerRequest&) { return ServerResponse::json(status, body); });
  }
  void initialize() {
    bool done = false;
    notifier.initialize([&] { done = true; });
    // A failed ASSERT returns from this helper only; the calling test goes on to its own checks.
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
  }
  int readAheadThenRestore(bool lockedAhead);
  bool login() {
    std::optional<bool> ok;
    notifier.login(QStringLiteral("a@b.c"), QStringLiteral("pw"), [&](bool r) { ok = r; });
    EXPECT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
    // A callback that did not come in time counts as a failed sign-in, besides failing the
    // expectation above.
    return ok.value_or(false);
  }

  ScriptedServer server;
  test::TempPrefs temp;
  PreferenceStore& prefs;
  test::MemoryCredentialStore keyring;
  HttpClient http;
  StoredSignIn signIn;
  AuthService service;
  QStringList onLogin;
  AccountAuthNotifier notifier;
};

TEST_F(AuthNotifierTest, StartsSignedOut) {
  EXPECT_FALSE(notifier.isAuthenticated());
  EXPECT_FALSE(notifier.hasToken());
  EXPECT_FALSE(notifier.hasErrorMessage());
}

TEST_F(AuthNotifierTest, InitializeRestoresACompleteStoredSignInWithoutARequest) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  // A complete sign-in has two halves in two places: the token in the keyring and the user in the
  // preferences.
  prefs.setString(QStringLiteral("user_data"), QStringLiteral(R"({"id":1})"));
  initialize();
  EXPECT_TRUE(notifier.isAuthenticated());
  EXPECT_EQ(notifier.token(), QStringLiteral("tok"));
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AuthNotifierTest, TheRouterRedirectFollowsTheRestoredSignIn) {
  Router router(&notifier);
  // The path is unknown both times, so only the sign-in state can change the answer: athkaar-only
  // while signed out, the not-found route once signed in.
  EXPECT_EQ(router.resolve(QStringLiteral("/unknown")).name, QStringLiteral("athkaar-only"));
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  initialize();
  EXPECT_EQ(router.resolve(QStringLiteral("/unknown")).name, QString::fromLatin1(Router::kNotFound));
}

TEST_F(AuthNotifierTest, InitializeWithATokenButNoUserStaysSignedOut) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  initialize();
  EXPECT_FALSE(notifier.isAuthenticated());
  // A missing user is an ordinary signed-out state, unlike the broken JSON and the locked keyring
  // of the next two tests, which leave an error text.
  EXPECT_FALSE(notifier.hasErrorMessage());
}

TEST_F(AuthNotifierTest, InitializeWithAUserThatIsNotJsonReportsIt) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{oops"));
  initialize();
  EXPECT_FALSE(notifier.isAuthenticated());
  EXPECT_TRUE(notifier.errorMessage().startsWith(QStringLiteral("Failed to initialize authentication: ")));
}

TEST_F(AuthNotifierTest, InitializeWithALockedKeyringReportsIt) {
  keyring.failReads = true;
  // The user is present and valid, so the failed token read is the only cause left for the error.
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  initialize();
  EXPECT_FALSE(notifier.isAuthenticated());
  EXPECT_TRUE(notifier.errorMessage().startsWith(QStringLiteral("Failed to initialize authentication: ")));
}

// The token read ahead (while the splash runs) restores nothing itself; the
// restore then takes it without asking the keyring again, and a read ahead
// that failed is tried again. Returns the keyring reads.
int AuthNotifierTest::readAheadThenRestore(bool lockedAhead) {
  keyring.failReads = lockedAhead;
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  notifier.readStoredSignInAhead();
  EXPECT_TRUE(test::waitUntil([&] { return keyring.operations.size() == 1; }));
  EXPECT_FALSE(notifier.isAuthenticated()) << "nothing is restored ahead";
  // The store settles the outcome when read() is called, so clearing the flag now helps only a
  // later read. In the locked case the first read still fails, and the restore needs a second.
  keyring.failReads = false;
  initialize();
  EXPECT_TRUE(notifier.isAuthenticated());
  return static_cast<int>(keyring.operations.size());
}

TEST_F(AuthNotifierTest, TheRestoreTakesTheTokenReadAhead) { EXPECT_EQ(readAheadThenRestore(false), 1); }

TEST_F(AuthNotifierTest, TheRestoreReadsAgainAfterAFailedReadAhead) { EXPECT_EQ(readAheadThenRestore(true), 2); }

TEST_F(AuthNotifierTest, ASignInIsSeenBeforeTheResultAndStartsTheDownload) {
  answer(200, R"({"success":true,"data":{"token":"tok-9","user":{}}})");
  bool seenBeforeResult = false;
  std::optional<bool> ok;
  notifier.login(QStringLiteral("a@b.c"), QStringLiteral("pw"), [&](bool r) {
    // Checked inside the callback to show the order: the new state and the onLogin call with tok-9
    // both come before the result.
    seenBeforeResult = notifier.isAuthenticated() && onLogin == QStringList{QStringLiteral("tok-9")};
    ok = r;
  });
  ASSERT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
  EXPECT_TRUE(*ok);
  EXPECT_TRUE(seenBeforeResult);
  EXPECT_EQ(notifier.token(), QStringLiteral("tok-9"));
  EXPECT_FALSE(notifier.hasErrorMessage());
}

TEST_F(AuthNotifierTest, ListenersHearStartClearedErrorResultAndEnd) {
  answer(401, R"({"success":false,"message":"Wrong password"})");
  QSignalSpy spy(&notifier, &AuthNotifier::changed);
  EXPECT_FALSE(login());
  // The count is exact: a step that notifies twice, or two steps merged into one signal, fails
  // here.
  EXPECT_EQ(spy.count(), 4);
  EXPECT_EQ(notifier.errorMessage(), QStringLiteral("Wrong password"));
}

TEST_F(AuthNotifierTest, AMessageThatIsNotATextGivesTheOperationsPrefix) {
  answer(200, R"({"success":false,"message":42})");
  EXPECT_FALSE(login());
  // The service passes the number 42 on as it is. The notifier cannot show it as a message and
  // reports an error of its own under the prefix of the operation.
  EXPECT_TRUE(notifier.errorMessage().startsWith(QStringLiteral("Login failed: ")))
      << notifier.errorMessage().toStdString();
}

TEST_F(AuthNotifierTest, AFailedSignInKeepsAnEarlierOne) {
  answer(200, R"({"success":true,"data":{"token":"tok-1","user":{}}})");
  ASSERT_TRUE(login());
  // This reply has no message, so the error below is the default text, while the token stays the
  // one from the first sign-in.
  answer(401, R"({"success":false})");
  EXPECT_FALSE(login());
  EXPECT_TRUE(notifier.isAuthenticated());
  EXPECT_EQ(notifier.token(), QStringLiteral("tok-1"));
  EXPECT_EQ(notifier.errorMessage(), QStringLiteral("Login failed"));
}

TEST_F(AuthNotifierTest, AFailedRequestShowsTheNetworkError) {
  // No HTTP reply can come from a closed server, which gives the network text and not the default
  // "Login failed".
  server.close();
  EXPECT_FALSE(login());
  EXPECT_TRUE(notifier.errorMessage().startsWith(QStringLiteral("Network error: ")));
  EXPECT_TRUE(onLogin.isEmpty());
}

TEST_F(AuthNotifierTest, LogoutWhileOfflineStillSignsOut) {
  answer(200, R"({"success":true,"data":{"token":"tok-1","user":{}}})");
  ASSERT_TRUE(login());
  // Closed only after the sign-in, so that there is a token to sign out with and the logout
  // request is what fails.
  server.close();
  test::LogCapture log;
  bool done = false;
  notifier.logout([&] { done = true; });
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  EXPECT_FALSE(notifier.isAuthenticated());
  EXPECT_FALSE(notifier.hasToken());
  EXPECT_TRUE(log.any(QStringLiteral("Logout API call failed: ")));
  EXPECT_TRUE(keyring.entries.isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthNotifierTest, AConfirmedDeletionSignsOut) {
  answer(200, R"({"success":true,"data":{"token":"tok-1","user":{}}})");
  ASSERT_TRUE(login());
  // Replaces the sign-in reply; the deletion below is the next request to the same server.
  answer(200, R"({"success":true})");
  std::optional<bool> ok;
  notifier.confirmAccountDeletion(QStringLiteral("a@b.c"), QStringLiteral("t"), [&](bool r) { ok = r; });
  ASSERT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
  EXPECT_TRUE(*ok);
  EXPECT_FALSE(notifier.isAuthenticated());
  EXPECT_FALSE(notifier.hasToken());
}

TEST_F(AuthNotifierTest, OtherOperationsLeaveTheSignInAsItWas) {
  // This operation goes by the success field and not by the status, so a 500 with success true
  // still counts as done.
  answer(500, R"({"success":true})");
  std::optional<bool> ok;
  notifier.forgotPassword(QStringLiteral("a@b.c"), [&](bool r) { ok = r; });
  ASSERT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
  EXPECT_TRUE(*ok);
  EXPECT_FALSE(notifier.isAuthenticated());
  answer(200, R"({"success":false})");
  // With the old value left in place, the wait below would end at once, before the second result.
  ok.reset();
  notifier.requestAccountDeletion(QStringLiteral("a@b.c"), [&](bool r) { ok = r; });
  ASSERT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
  EXPECT_EQ(notifier.errorMessage(), QStringLiteral("Failed to send account deletion email"));
}

}  // namespace
}  // namespace kaltor
