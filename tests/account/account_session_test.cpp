// Sign-in, local edits and sign-out through the account side as the
// application builds it (Account), against a small account service on
// loopback that keeps each account's preferences: edits that did not reach
// the service are never replaced by a download, whether the service answers
// at sign-out, does not answer, or keeps refusing them, and whichever
// account signs in next.
#include "account_test_support.h"
#include "scripted_server.h"

#include "account/account.h"
#include "account/account_auth_notifier.h"
#include "account/athkaar_preferences_sync.h"
#include "account/unsynced_changes.h"
#include "quran/quran_bookmark_store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

const QByteArray kApi = "/kaltor/api/api/v1";
const QString kA = QStringLiteral("a@example.test");
const QString kB = QStringLiteral("b@example.test");

// The service: two accounts, each with its own stored preferences.
class SessionService {
 public:
  SessionService() {
    server.setHandler([this](const ServerRequest& r) { return serve(r); });
  }

  ServerResponse serve(const ServerRequest& r) {
    if (r.method == "POST" && r.path == kApi + "/login") {
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      const std::string email = body.value("email", "");
      if (!loginToken.empty()) return signedIn(loginToken);
      if (email == kA.toStdString() || email == kB.toStdString()) return signedIn("tok-" + email.substr(0, 1));
      return ServerResponse::json(401, R"({"success":false,"message":"Invalid credentials"})");
    }
    const QByteArray auth = r.header("Authorization");
    const std::string account = auth == "Bearer tok-a" ? "a" : (auth == "Bearer tok-b" ? "b" : "");
    if (account.empty()) return ServerResponse::json(401, R"({"message":"Unauthenticated."})");
    if (r.method == "GET" && r.path == kApi + "/me") {
      const Json reply = {{"success", true}, {"data", {{"user", {{"profile", {{"preferences", stored[account]}}}}}}}};
      return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
    }
    if (r.method == "PUT" && r.path == kApi + "/profile") {
      if (profileStatus != 200)
        return ServerResponse::json(profileStatus, R"({"message":"The given data was invalid."})");
      stored[account] = Json::parse(r.body.toStdString())["preferences"];
      return ServerResponse::json(200, R"({"success":true})");
    }
    if (r.method == "POST" && r.path == kApi + "/logout") return ServerResponse::json(200, R"({"success":true})");
    return ServerResponse::json(404, R"({"success":false})");
  }

  static ServerResponse signedIn(const std::string& token) {
    const Json reply = {{"success", true}, {"data", {{"token", token}, {"user", {{"id", 1}}}}}};
    return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
  }

  // The bookmarks the service holds for `account`, as "surah:verse".
  QStringList bookmarks(const std::string& account) {
    QStringList out;
    for (const Json& b : stored[account].value("quran_bookmarks", Json::array()))
      out << QStringLiteral("%1:%2").arg(b["surah_number"].get<int>()).arg(b["verse_number"].get<int>());
    return out;
  }
  // The paths of the requests after the first `from`, "METHOD path" each.
  QStringList trail(qsizetype from) const {
    QStringList out;
    const auto& all = server.requests();
    for (qsizetype i = from; i < all.size(); ++i)
      out << QString::fromLatin1(all[i].method + ' ' + all[i].path.mid(kApi.size()));
    return out;
  }

  ScriptedServer server;
  std::map<std::string, Json> stored{
      {"a",
       {{"quran_bookmarks", {{{"surah_number", 1}, {"verse_number", 1}}, {{"surah_number", 2}, {"verse_number", 2}}}}}},
      {"b", {{"quran_bookmarks", {{{"surah_number", 9}, {"verse_number", 9}}}}}}};
  int profileStatus = 200;
  std::string loginToken;  // when set, every sign-in gets this token
};

class AccountSessionTest : public ::testing::Test {
 protected:

  AccountSessionTest()
      : prefs(temp.open()),
        account(prefs, ApiConfig{service.server.origin(), true}, std::make_unique<test::MemoryCredentialStore>()),
        notices(account.notifier(), &AuthNotifier::notice) {}

  AccountAuthNotifier& notifier() { return *account.notifier(); }
  AthkaarPreferencesSync& sync() { return account.sync(); }

  // Signs in and waits until the sign-in's download or upload has ended.
  void signIn(const QString& email) {
    std::optional<bool> ok;
    QSignalSpy synced(&sync(), &AthkaarPreferencesSync::downloadFinished);
    notifier().login(email, QStringLiteral("pw"), [&](bool r) { ok = r; });
    ASSERT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok) << notifier().errorMessage().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !synced.isEmpty() && !sync().uploadInFlight(); }));
  }
  void signOut() {
    bool done = false;
    notifier().logout([&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_FALSE(notifier().isAuthenticated());
  }
  // Bookmarks a verse as the reader does and waits for its upload to end.
  void bookmark(int surah, int verse) {
    QSignalSpy uploaded(&sync(), &AthkaarPreferencesSync::uploadFinished);
    QuranBookmarkStore store(prefs, account.uploadHook());
    ASSERT_TRUE(store.addIfAbsent(QuranBookmark{surah, verse, std::nullopt}));
    ASSERT_TRUE(test::waitUntil([&] { return !uploaded.isEmpty() && !sync().uploadInFlight(); }));
  }
  QStringList localBookmarks() {
    QStringList out;
    for (const QuranBookmark& b : QuranBookmarkStore(prefs, nullptr).load())
      out << QStringLiteral("%1:%2").arg(b.surahNumber).arg(b.verseNumber);
    return out;
  }
  UnsyncedChanges::State waiting() { return UnsyncedChanges(prefs).state(); }
  QStringList noticeTexts() {
    QStringList out;
    for (const auto& args : notices) out << args.value(0).toString();
    return out;
  }

  SessionService service;
  test::TempPrefs temp;
  PreferenceStore& prefs;
  Account account;
  QSignalSpy notices;
};

// Signed in as A with the service's two bookmarks, then the service stops
// and a third one is made: it waits.
#define EDIT_WHILE_THE_SERVICE_IS_DOWN()                    \
  signIn(kA);                                               \
  ASSERT_EQ(localBookmarks(), (QStringList{"1:1", "2:2"})); \
  service.server.close();                                   \
  bookmark(3, 3);                                           \
  ASSERT_EQ(waiting(), UnsyncedChanges::State::SignedIn);   \
  ASSERT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}))

TEST_F(AccountSessionTest, AWaitingEditIsUploadedBeforeTheSignOutWhenTheServiceAnswers) {
  EDIT_WHILE_THE_SERVICE_IS_DOWN();
  ASSERT_TRUE(service.server.reopen());
  const qsizetype from = service.server.requests().size();
  signOut();
  EXPECT_EQ(service.trail(from), (QStringList{"PUT /profile", "POST /logout"}));
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(waiting(), UnsyncedChanges::State::None);
  EXPECT_TRUE(noticeTexts().isEmpty());
  signIn(kA);
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
}

TEST_F(AccountSessionTest, AnEditTheServiceDoesNotTakeAtSignOutStaysAndGoesUpAtTheNextSignIn) {
  EDIT_WHILE_THE_SERVICE_IS_DOWN();
  signOut();
  EXPECT_EQ(noticeTexts(), QStringList{QString::fromLatin1(AccountAuthNotifier::kChangesKeptNotice)});
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_TRUE(prefs.getBool(QString::fromLatin1(UnsyncedChanges::kPendingKey)).value_or(false));

  ASSERT_TRUE(service.server.reopen());
  const qsizetype from = service.server.requests().size();
  signIn(kA);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "PUT /profile"})) << "an upload, not a download";
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(waiting(), UnsyncedChanges::State::None);
}

TEST_F(AccountSessionTest, AnEditTheServiceKeepsRefusingIsNeverLost) {
  signIn(kA);
  service.profileStatus = 422;
  bookmark(3, 3);
  ASSERT_EQ(waiting(), UnsyncedChanges::State::SignedIn);
  qsizetype from = service.server.requests().size();
  signOut();
  EXPECT_EQ(service.trail(from), (QStringList{"PUT /profile", "POST /logout"}));
  EXPECT_EQ(noticeTexts(), QStringList{QString::fromLatin1(AccountAuthNotifier::kChangesKeptNotice)});

  from = service.server.requests().size();
  signIn(kA);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "PUT /profile"}));
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(waiting(), UnsyncedChanges::State::SignedIn);

  // Once the service takes them, downloads apply again.
  service.profileStatus = 200;
  bookmark(4, 4);
  EXPECT_EQ(waiting(), UnsyncedChanges::State::None);
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3", "4:4"}));
}

TEST_F(AccountSessionTest, AnotherAccountsSignInLeavesTheWaitingEditForItsOwnAccount) {
  EDIT_WHILE_THE_SERVICE_IS_DOWN();
  signOut();
  ASSERT_TRUE(service.server.reopen());

  qsizetype from = service.server.requests().size();
  signIn(kB);
  EXPECT_EQ(service.trail(from), QStringList{"POST /login"}) << "neither B's download nor A's edit for B";
  EXPECT_EQ(noticeTexts().last(), QString::fromLatin1(AccountAuthNotifier::kOtherAccountChangesNotice));
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(waiting(), UnsyncedChanges::State::OtherAccount);

  from = service.server.requests().size();
  signOut();
  EXPECT_EQ(service.trail(from), QStringList{"POST /logout"});
  EXPECT_EQ(noticeTexts().size(), 2) << "B has nothing waiting of its own";

  from = service.server.requests().size();
  signIn(kA);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "PUT /profile"}));
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(service.bookmarks("b"), QStringList{"9:9"});
  EXPECT_EQ(waiting(), UnsyncedChanges::State::None);
}

TEST_F(AccountSessionTest, ATokenWithALineBreakFailsTheSignInAndNeverReachesAHeader) {
  service.loginToken = "kt\r\nX-Injected: yes";
  std::optional<bool> ok;
  notifier().login(kA, QStringLiteral("pw"), [&](bool r) { ok = r; });
  ASSERT_TRUE(test::waitUntil([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
  EXPECT_EQ(notifier().errorMessage(), QStringLiteral("Login failed"));
  EXPECT_FALSE(notifier().isAuthenticated());
  signOut();
  ASSERT_TRUE(QuranBookmarkStore(prefs, account.uploadHook()).addIfAbsent(QuranBookmark{5, 5, std::nullopt}));
  test::drainEvents();  // the token lookup answers on the event loop
  EXPECT_FALSE(sync().uploadInFlight());
  for (const ServerRequest& r : service.server.requests()) {
    EXPECT_FALSE(r.hasHeader("X-Injected")) << r.path.constData();
    EXPECT_FALSE(r.hasHeader("Authorization")) << r.path.constData();
  }
}

}  // namespace
}  // namespace kaltor
