// Sign-in, local edits and sign-out through the account side as the
// application builds it (Account), against a small account service on
// loopback that keeps each account's preferences: edits that did not reach
// the service are never replaced by a download, whether the service answers
// at sign-out, does not answer, or keeps refusing them; when another account
// signs in, each account keeps its own data and only its own (waiting edits
// go to the account that made them); an expired session is said once.
#include "account_api.h"
#include "account_test_support.h"
#include "scripted_server.h"

#include "account/account.h"
#include "account/account_auth_notifier.h"
#include "account/athkaar_preferences_sync.h"
#include "account/local_account_data.h"
#include "platform/preference_upload_hook.h"
#include "quran/quran_bookmark_store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using test::kAccountApi;
using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

const QString kA = QStringLiteral("a@example.test");
const QString kB = QStringLiteral("b@example.test");

// The service: two accounts, each with its own stored preferences.
class SessionService {
 public:
  SessionService() {
    server.setHandler([this](const ServerRequest& r) { return serve(r); });
  }

  ServerResponse serve(const ServerRequest& r) {
    if (r.method == "POST" && r.path == kAccountApi + "/login") {
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      const std::string email = body.value("email", "");
      if (!loginToken.empty()) return signedIn(loginToken);
      if (email == kA.toStdString() || email == kB.toStdString()) return signedIn("tok-" + email.substr(0, 1));
      return ServerResponse::json(401, R"({"success":false,"message":"Invalid credentials"})");
    }
    const QByteArray auth = r.header("Authorization");
    const std::string account = auth == "Bearer tok-a" ? "a" : (auth == "Bearer tok-b" ? "b" : "");
    if (account.empty()) return ServerResponse::json(401, R"({"message":"Unauthenticated."})");
    if (r.method == "GET" && r.path == kAccountApi + "/me") {
      const Json reply = {{"success", true}, {"data", {{"user", {{"profile", {{"preferences", stored[account]}}}}}}}};
      return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
    }
    if (r.method == "PUT" && r.path == kAccountApi + "/profile") {
      if (profileStatus != 200)
        return ServerResponse::json(profileStatus, R"({"message":"The given data was invalid."})");
      stored[account] = Json::parse(r.body.toStdString())["preferences"];
      return ServerResponse::json(200, R"({"success":true})");
    }
    if (r.method == "POST" && r.path == kAccountApi + "/logout")
      return ServerResponse::json(200, R"({"success":true})");
    return ServerResponse::json(404, R"({"success":false})");
  }

  static ServerResponse signedIn(const std::string& token) {
    const Json reply = {{"success", true}, {"data", {{"token", token}, {"user", {{"id", 1}}}}}};
    return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
  }

  // The collection names the service holds for `account`.
  QStringList collections(const std::string& account) {
    QStringList out;
    for (const Json& c : stored[account].value("dua_collections", Json::array()))
      out << QString::fromStdString(c["name"].get<std::string>());
    return out;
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
      out << QString::fromLatin1(all[i].method + ' ' + all[i].path.mid(kAccountApi.size()));
    return out;
  }

  ScriptedServer server;
  std::map<std::string, Json> stored{
      {"a",
       {{"quran_bookmarks", {{{"surah_number", 1}, {"verse_number", 1}}, {{"surah_number", 2}, {"verse_number", 2}}}}}},
      {"b",
       {{"quran_bookmarks", {{{"surah_number", 36}, {"verse_number", 1}}, {{"surah_number", 67}, {"verse_number", 1}}}},
        {"dua_collections",
         {{{"id", "1700000000000"}, {"name", "B own list"}, {"dua_ids", {3}}, {"created_at", "2024-01-01T10:00:00.000"}}}}}}};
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
  // Whether changes of the local values' account wait.
  bool waiting() { return LocalAccountData(prefs).pending(); }
  // The names of the stored collections.
  QStringList localCollections() {
    QStringList out;
    const Json list = Json::parse(prefs.getString(QStringLiteral("dua_collections")).value_or("[]").toStdString());
    for (const Json& c : list) out << QString::fromStdString(c["name"].get<std::string>());
    return out;
  }
  // Adds a collection as the collections' store writes it.
  void storeCollection(const QString& name) {
    Json list = Json::parse(prefs.getString(QStringLiteral("dua_collections")).value_or("[]").toStdString());
    list.push_back({{"id", std::to_string(1700000000001 + list.size())},
                    {"name", name.toStdString()},
                    {"duaIds", Json::array()},
                    {"createdAt", "2024-02-01T10:00:00.000"}});
    ASSERT_TRUE(prefs.setString(QStringLiteral("dua_collections"), QString::fromStdString(list.dump())));
  }
  // The same signed in, and waits for the upload that follows to end.
  void makeCollection(const QString& name) {
    QSignalSpy uploaded(&sync(), &AthkaarPreferencesSync::uploadFinished);
    ASSERT_NO_FATAL_FAILURE(storeCollection(name));
    account.uploadHook()->localPreferencesSaved();
    ASSERT_TRUE(test::waitUntil([&] { return !uploaded.isEmpty() && !sync().uploadInFlight(); }));
  }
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
  ASSERT_TRUE(waiting());                                   \
  ASSERT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}))

TEST_F(AccountSessionTest, AWaitingEditIsUploadedBeforeTheSignOutWhenTheServiceAnswers) {
  EDIT_WHILE_THE_SERVICE_IS_DOWN();
  ASSERT_TRUE(service.server.reopen());
  const qsizetype from = service.server.requests().size();
  signOut();
  EXPECT_EQ(service.trail(from), (QStringList{"PUT /profile", "POST /logout"}));
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(noticeTexts().isEmpty());
  signIn(kA);
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
}

TEST_F(AccountSessionTest, AnEditTheServiceDoesNotTakeAtSignOutStaysAndGoesUpAtTheNextSignIn) {
  EDIT_WHILE_THE_SERVICE_IS_DOWN();
  signOut();
  EXPECT_EQ(noticeTexts(), QStringList{QString::fromLatin1(AccountAuthNotifier::kChangesKeptNotice)});
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_TRUE(prefs.getBool(QString::fromLatin1(LocalAccountData::kPendingKey)).value_or(false));

  ASSERT_TRUE(service.server.reopen());
  const qsizetype from = service.server.requests().size();
  signIn(kA);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "PUT /profile"})) << "an upload, not a download";
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_FALSE(waiting());
}

TEST_F(AccountSessionTest, AnEditTheServiceKeepsRefusingIsNeverLost) {
  signIn(kA);
  service.profileStatus = 422;
  bookmark(3, 3);
  ASSERT_TRUE(waiting());
  qsizetype from = service.server.requests().size();
  signOut();
  EXPECT_EQ(service.trail(from), (QStringList{"PUT /profile", "POST /logout"}));
  EXPECT_EQ(noticeTexts(), QStringList{QString::fromLatin1(AccountAuthNotifier::kChangesKeptNotice)});

  from = service.server.requests().size();
  signIn(kA);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "PUT /profile"}));
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_TRUE(waiting());

  // Once the service takes them, downloads apply again.
  service.profileStatus = 200;
  bookmark(4, 4);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3", "4:4"}));
}

// Two accounts that both hold data. A makes a bookmark and a collection
// offline and signs out with them waiting; B signs in: B's data is
// downloaded and is all B sees, B's changes go to B alone with B's data, and
// A's waiting changes reach A (and only A) at A's next sign-in.
TEST_F(AccountSessionTest, AnotherAccountsSignInGetsItsOwnDataAndTheWaitingEditsGoToTheirAccount) {
  EDIT_WHILE_THE_SERVICE_IS_DOWN();
  makeCollection(QStringLiteral("A offline list"));
  signOut();
  EXPECT_EQ(noticeTexts(), QStringList{QString::fromLatin1(AccountAuthNotifier::kChangesKeptNotice)});
  // Signed out, the device still shows A's values.
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  ASSERT_TRUE(service.server.reopen());

  qsizetype from = service.server.requests().size();
  signIn(kB);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "GET /me"}));
  EXPECT_EQ(localBookmarks(), (QStringList{"36:1", "67:1"}));
  EXPECT_EQ(localCollections(), QStringList{"B own list"});
  EXPECT_FALSE(waiting());
  EXPECT_EQ(noticeTexts().size(), 1) << "nothing to tell B";

  bookmark(3, 4);
  EXPECT_EQ(service.bookmarks("b"), (QStringList{"36:1", "67:1", "3:4"}));
  EXPECT_EQ(service.collections("b"), QStringList{"B own list"});
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2"})) << "A's edits wait for A";
  from = service.server.requests().size();
  signOut();
  EXPECT_EQ(service.trail(from), QStringList{"POST /logout"});

  from = service.server.requests().size();
  signIn(kA);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "PUT /profile"})) << "A's edits go up";
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(service.collections("a"), QStringList{"A offline list"});
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(localCollections(), QStringList{"A offline list"});
  EXPECT_FALSE(waiting());
  EXPECT_EQ(service.bookmarks("b"), (QStringList{"36:1", "67:1", "3:4"}));
  EXPECT_EQ(service.collections("b"), QStringList{"B own list"});

  // And back to B: B's own values come back, then B's download.
  signOut();
  from = service.server.requests().size();
  signIn(kB);
  EXPECT_EQ(service.trail(from), (QStringList{"POST /login", "GET /me"}));
  EXPECT_EQ(localBookmarks(), (QStringList{"36:1", "67:1", "3:4"}));
  EXPECT_EQ(localCollections(), QStringList{"B own list"});
}

// What the device holds before any account signs in is the device's own:
// the first account takes it over (its download wins where it holds values)
// and carries it with its next upload; a second account never sees it.
TEST_F(AccountSessionTest, TheDevicesOwnValuesGoToTheFirstAccountOnly) {
  ASSERT_TRUE(QuranBookmarkStore(prefs, account.uploadHook()).addIfAbsent(QuranBookmark{5, 5, std::nullopt}));
  storeCollection(QStringLiteral("Mine"));
  signIn(kA);
  EXPECT_EQ(localBookmarks(), (QStringList{"1:1", "2:2"})) << "A's bookmarks win";
  EXPECT_EQ(localCollections(), QStringList{"Mine"}) << "A has none: the device's stay";
  bookmark(6, 6);
  EXPECT_EQ(service.collections("a"), QStringList{"Mine"});
  signOut();
  signIn(kB);
  EXPECT_EQ(localCollections(), QStringList{"B own list"});
  EXPECT_EQ(localBookmarks(), (QStringList{"36:1", "67:1"}));
  EXPECT_EQ(service.collections("b"), QStringList{"B own list"});
}

// A session the service no longer accepts: the user stays signed in, the
// edits wait, and the user is told once, not at every edit.
TEST_F(AccountSessionTest, AnExpiredSessionIsSaidOnceAndTheEditsWait) {
  signIn(kA);
  service.profileStatus = 401;
  bookmark(3, 3);
  bookmark(4, 4);
  EXPECT_TRUE(notifier().isAuthenticated());
  EXPECT_TRUE(waiting());
  EXPECT_EQ(noticeTexts(), QStringList{QString::fromLatin1(AthkaarPreferencesSync::kSessionExpiredNotice)});
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2"}));
  // A new sign-in uploads them; a later expiry is said again.
  service.profileStatus = 200;
  signOut();
  signIn(kA);
  EXPECT_EQ(service.bookmarks("a"), (QStringList{"1:1", "2:2", "3:3", "4:4"}));
  service.profileStatus = 401;
  bookmark(5, 5);
  EXPECT_EQ(noticeTexts().count(QString::fromLatin1(AthkaarPreferencesSync::kSessionExpiredNotice)), 2);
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
