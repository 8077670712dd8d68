// The real program against a small account service on loopback: sign in
// through the sign-in state, change the reader's font size through its
// settings store, and see PUT /profile arrive with the new value; an edit
// made while the service is down survives a sign-out and a sign-in; two
// accounts that both hold data never get each other's; a session the
// service no longer accepts is said once; a start link restores the sign-in
// as the splash does.
#include "account_api.h"
#include "account_test_support.h"
#include "real_program.h"
#include "scripted_server.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using test::kAccountApi;
using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

// The account service's side of the contract: login, /me, /profile,
// /logout, with each account's preferences kept between requests. The
// reader's account, and another one ("other") that holds data of its own.
struct Service {
  Json preferences =
      Json::parse(R"({"quran_reader":{"font_size":27},)"
                  R"("quran_bookmarks":[{"surah_number":1,"verse_number":1},{"surah_number":2,"verse_number":2},)"
                  R"({"surah_number":3,"verse_number":1},{"surah_number":4,"verse_number":1}]})");
  Json other = Json::parse(
      R"({"quran_reader":{"font_size":40},)"
      R"("quran_bookmarks":[{"surah_number":36,"verse_number":1},{"surah_number":67,"verse_number":1}],)"
      R"("dua_collections":[{"id":"1700000000000","name":"B own list","dua_ids":[3],)"
      R"("created_at":"2024-01-01T10:00:00.000"}]})");
  // The status of PUT /profile (a session the service revoked: 401).
  int profileStatus = 200;

  ServerResponse operator()(const ServerRequest& r) {
    Json* account = r.header("Authorization") == "Bearer e2e-token"         ? &preferences
                    : r.header("Authorization") == "Bearer e2e-token-other" ? &other
                                                                            : nullptr;
    if (r.method == "POST" && r.path == kAccountApi + "/login") {
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      const std::string email = body.value("email", "");
      if (body.value("password", "") == "s3cret" && (email == "reader@example.test" || email == "other@example.test")) {
        const bool reader = email == "reader@example.test";
        const Json reply = {{"success", true},
                            {"message", "Welcome"},
                            {"data",
                             {{"token", reader ? "e2e-token" : "e2e-token-other"},
                              {"user", {{"id", reader ? 1 : 2}, {"name", reader ? "Reader" : "Other"}}}}}};
        return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
      }
      return ServerResponse::json(401, R"({"success":false,"message":"Invalid credentials"})");
    }
    if (!account) return ServerResponse::json(401, R"({"message":"Unauthenticated."})");
    if (r.method == "GET" && r.path == kAccountApi + "/me") {
      const Json reply = {{"success", true}, {"data", {{"user", {{"profile", {{"preferences", *account}}}}}}}};
      return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
    }
    if (r.method == "PUT" && r.path == kAccountApi + "/profile") {
      if (profileStatus != 200) return ServerResponse::json(profileStatus, R"({"message":"Unauthenticated."})");
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      if (body.is_object() && body.contains("preferences")) {
        for (const auto& [k, v] : body["preferences"].items()) (*account)[k] = v;
      }
      return ServerResponse::json(200, R"({"success":true})");
    }
    if (r.method == "POST" && r.path == kAccountApi + "/logout")
      return ServerResponse::json(200, R"({"success":true})");
    return ServerResponse::json(404, R"({"success":false})");
  }
};

class AccountEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
      GTEST_SKIP() << "no session bus: run under scripts/test (dbus-run-session with gnome-keyring)";
    }
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { out += process.readAllStandardOutput(); });
    QObject::connect(&process, &QProcess::readyReadStandardError, [this] { err += process.readAllStandardError(); });
  }
  void TearDown() override { stop(); }

  // Sends one command line and waits for a reply line starting with `expect`.
  bool command(const QByteArray& line, const QByteArray& expect, int ms = test::kHangGuardMs) {
    const qsizetype from = out.size();
    process.write(line + "\n");
    return test::waitUntil([&] { return out.indexOf(expect, from) >= 0; }, ms);
  }

  // Whether the program comes to say it is signed in. A request it sent is
  // out before its answer is read, so it is asked until it says so (each
  // ask waits a moment for its answer; the whole wait is the hang guard).
  bool comesToBeSignedIn() {
    return test::waitUntil([&] { return command("state", "state 1", 200); });
  }

  QString prefsFile() const {
    QDirIterator it(data.path(), {QStringLiteral("shared_preferences.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
  }

  // The preference file's JSON (empty when there is none yet).
  Json storedPrefs() const {
    QFile f(prefsFile());
    if (!f.open(QIODevice::ReadOnly)) return Json::object();
    const Json j = Json::parse(f.readAll().toStdString(), nullptr, false);
    return j.is_object() ? j : Json::object();
  }
  // The stored bookmarks as "surah:verse".
  QStringList storedBookmarks() const {
    const Json prefs = storedPrefs();
    QStringList out;
    if (!prefs.contains("quran_bookmarks")) return out;
    for (const Json& b : Json::parse(prefs["quran_bookmarks"].get<std::string>()))
      out << QStringLiteral("%1:%2").arg(b["surahNumber"].get<int>()).arg(b["verseNumber"].get<int>());
    return out;
  }
  // The stored collections' names.
  QStringList storedCollections() const {
    const Json prefs = storedPrefs();
    QStringList out;
    if (!prefs.contains("dua_collections")) return out;
    for (const Json& c : Json::parse(prefs["dua_collections"].get<std::string>()))
      out << QString::fromStdString(c["name"].get<std::string>());
    return out;
  }
  bool serviceHasBookmark(int surah, int verse) const {
    for (const Json& b : service.preferences.value("quran_bookmarks", Json::array()))
      if (b["surah_number"] == surah && b["verse_number"] == verse) return true;
    return false;
  }
  // An account's bookmarks on the service as "surah:verse", and its collections' names.
  static QStringList bookmarksOf(const Json& account) {
    QStringList out;
    for (const Json& b : account.value("quran_bookmarks", Json::array()))
      out << QStringLiteral("%1:%2").arg(b["surah_number"].get<int>()).arg(b["verse_number"].get<int>());
    return out;
  }
  static QStringList collectionsOf(const Json& account) {
    QStringList out;
    for (const Json& c : account.value("dua_collections", Json::array()))
      out << QString::fromStdString(c["name"].get<std::string>());
    return out;
  }

  // Signed in with the service's four bookmarks, the service stops and a
  // fifth is made: it waits for the service.
  void bookmarkWhileTheServiceIsDown() {
    ASSERT_NO_FATAL_FAILURE(startAtHome());
    ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
    ASSERT_TRUE(test::waitUntil([&] { return storedBookmarks().size() == 4; }));
    server.close();
    ASSERT_TRUE(command("bookmark 3 3", "saved true"));
    ASSERT_TRUE(test::waitUntil([&] { return storedPrefs().value("account_upload_pending", false); }))
        << server.requestsTo(kAccountApi + "/profile").size() << " uploads reached the service\n"
        << out.constData() << err.constData();
  }

  // Starts the program and waits until its home shows, where a user signs
  // in: a sign-in made while the splash still runs meets the splash's own
  // restore of it, whose second download (and upload) cross what the test
  // does next on a busy machine.
  void startAtHome() {
    start();
    ASSERT_TRUE(test::waitUntil([&] { return err.contains("route: /athkaar\n"); })) << err.constData();
  }

  void start(const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // A runtime folder of its own, so no other running instance takes this start over.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), data.path());
    env.insert(QStringLiteral("KALTOR_ACCOUNT_ORIGIN"), server.origin());
    env.insert(QStringLiteral("KALTOR_ACCOUNT_TEST_HOOK"), QStringLiteral("1"));
    env.insert(QStringLiteral("KALTOR_TEST_ROUTE_LOG"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    out.clear();
    err.clear();
    stopped = false;
    process.start(QStringLiteral(KALTOR_BIN_DIR "/kaltor"), arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
  }
  // Ends the run (once) as a closed window ends it, with no fault in its
  // output, and waits until the server has seen each of its connections
  // close, so every request it sent is counted before the next start (the
  // server reads on this thread's event loop).
  void stop() {
    if (stopped) return;
    stopped = true;
    if (const QString wrong = test::endAsAWindowClose(process); !wrong.isEmpty())
      ADD_FAILURE() << "kaltor: " << wrong.toStdString();
    else
      EXPECT_EQ(process.exitCode(), 0) << "kaltor, once its window closed";
    err += process.readAllStandardError();
    test::expectNoFaultsIn(QString::fromUtf8(err));
    EXPECT_TRUE(test::waitUntil([&] { return server.openCount() == 0; })) << server.openCount() << " still open";
  }

  Service service;
  ScriptedServer server{[this](const ServerRequest& r) { return service(r); }};
  QTemporaryDir data;
  QProcess process;
  QByteArray out;
  QByteArray err;
  // Whether the current run was ended and its output looked at.
  bool stopped = true;
};

TEST_F(AccountEndToEndTest, SignInThenAReaderSizeChangeIsUploadedAndARestartRestoresTheSignIn) {
  ASSERT_NO_FATAL_FAILURE(startAtHome());
  // A fresh start: the splash restores nothing; the only request is the
  // update check's, which carries no token.
  ASSERT_TRUE(command("state", "state 0")) << out.constData() << err.constData();
  for (const ServerRequest& request : server.requests()) {
    EXPECT_EQ(request.path, kAccountApi + "/app/version?platform=linux");
    EXPECT_FALSE(request.hasHeader("Authorization"));
  }

  ASSERT_TRUE(command("login reader@example.test wrong", "login false Invalid credentials"));
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  // The sign-in starts the download, whose values land in the preferences.
  ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(kAccountApi + "/me").isEmpty(); }));
  ASSERT_TRUE(test::waitUntil(
      [&] {
        QFile f(prefsFile());
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"quran_reader_font_size\": 27.0");
      },
      test::kHangGuardMs));

  ASSERT_TRUE(command("reader-font-size 34", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(kAccountApi + "/profile").isEmpty(); }));
  const ServerRequest put = server.requestsTo(kAccountApi + "/profile").last();
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.header("Authorization"), "Bearer e2e-token");
  const Json sent = Json::parse(put.body.toStdString());
  EXPECT_EQ(sent["preferences"]["quran_reader"]["font_size"], 34.0);

  // Neither the token nor the password is in the preferences file.
  QFile f(prefsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray stored = f.readAll();
  EXPECT_TRUE(stored.contains("user_data"));
  EXPECT_FALSE(stored.contains("e2e-token"));
  EXPECT_FALSE(stored.contains("s3cret"));

  // A restart: the splash restores the sign-in and starts the download.
  stop();
  const qsizetype downloads = server.requestsTo(kAccountApi + "/me").size();
  start();
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kAccountApi + "/me").size() > downloads; }));
  EXPECT_EQ(server.requestsTo(kAccountApi + "/me").last().header("Authorization"), "Bearer e2e-token");
  ASSERT_TRUE(comesToBeSignedIn());

  ASSERT_TRUE(command("logout", "logout done"));
  EXPECT_EQ(server.requestsTo(kAccountApi + "/logout").size(), 1);
  ASSERT_TRUE(command("state", "state 0"));
  EXPECT_FALSE(err.contains("e2e-token"));
  EXPECT_FALSE(err.contains("s3cret"));
}

// Sign in, the service stops, a bookmark is made (it waits), the service is
// back, sign out, sign in: the bookmark reached the service at the sign-out
// and the sign-in's download keeps it.
TEST_F(AccountEndToEndTest, AnOfflineBookmarkReachesTheServiceAtSignOutAndSurvivesTheNextSignIn) {
  ASSERT_NO_FATAL_FAILURE(bookmarkWhileTheServiceIsDown());
  ASSERT_TRUE(server.reopen());

  ASSERT_TRUE(command("logout", "logout done"));
  EXPECT_TRUE(serviceHasBookmark(3, 3));
  EXPECT_FALSE(out.contains("notice")) << out.constData();
  EXPECT_FALSE(storedPrefs().contains("account_upload_pending"));

  const qsizetype downloads = server.requestsTo(kAccountApi + "/me").size();
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kAccountApi + "/me").size() > downloads; }));
  EXPECT_TRUE(test::waitUntil([&] { return storedBookmarks().size() == 5; })) << storedBookmarks().join(' ').toStdString();
  EXPECT_TRUE(storedBookmarks().contains(QStringLiteral("3:3")));
}

// The same while the service stays down at the sign-out: the user is told,
// the bookmark stays, and the next sign-in uploads it instead of downloading.
TEST_F(AccountEndToEndTest, ABookmarkTheServiceCannotTakeAtSignOutStaysAndIsUploadedAtTheNextSignIn) {
  ASSERT_NO_FATAL_FAILURE(bookmarkWhileTheServiceIsDown());

  ASSERT_TRUE(command("logout", "logout done"));
  EXPECT_TRUE(out.contains("notice Some changes could not be synced. They stay on this device")) << out.constData();
  ASSERT_TRUE(command("state", "state 0"));
  EXPECT_TRUE(storedPrefs().value("account_upload_pending", false));
  EXPECT_EQ(storedBookmarks().size(), 5);

  ASSERT_TRUE(server.reopen());
  const qsizetype downloads = server.requestsTo(kAccountApi + "/me").size();
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  ASSERT_TRUE(test::waitUntil([&] { return serviceHasBookmark(3, 3); }));
  EXPECT_EQ(server.requestsTo(kAccountApi + "/me").size(), downloads) << "an upload, not a download";
  EXPECT_EQ(storedBookmarks().size(), 5);
}

// The fault as a user met it: the other account ("B") holds bookmarks and a
// collection on the service. The reader ("A") signs in, bookmarks, goes
// offline, bookmarks and makes a collection, and signs out with them
// waiting. B signs in: B's data is downloaded and is what the device holds;
// B's bookmark goes to B with B's data alone; A's account never gets it. A
// signs in again: A's waiting changes go to A, and only to A.
TEST_F(AccountEndToEndTest, TwoAccountsWithDataNeverGetEachOthersAndWaitingChangesGoToTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(startAtHome());
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
  ASSERT_TRUE(test::waitUntil([&] { return storedBookmarks().size() == 4; }));
  ASSERT_TRUE(command("bookmark 1 7", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return bookmarksOf(service.preferences).contains(QStringLiteral("1:7")); }));
  server.close();
  ASSERT_TRUE(command("bookmark 2 4", "saved true"));
  ASSERT_TRUE(command("collection A offline list", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return storedPrefs().value("account_upload_pending", false); }));
  ASSERT_TRUE(command("logout", "logout done"));
  EXPECT_TRUE(out.contains("notice Some changes could not be synced.")) << out.constData();
  ASSERT_TRUE(server.reopen());

  const qsizetype downloads = server.requestsTo(kAccountApi + "/me").size();
  const qsizetype uploads = server.requestsTo(kAccountApi + "/profile").size();
  ASSERT_TRUE(command("login other@example.test s3cret", "login true")) << out.constData();
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kAccountApi + "/me").size() > downloads; }));
  EXPECT_EQ(server.requestsTo(kAccountApi + "/me").last().header("Authorization"), "Bearer e2e-token-other");
  ASSERT_TRUE(test::waitUntil([&] { return storedBookmarks() == QStringList{"36:1", "67:1"}; }))
      << storedBookmarks().join(' ').toStdString();
  EXPECT_EQ(storedCollections(), QStringList{"B own list"});
  EXPECT_EQ(storedPrefs().value("quran_reader_font_size", 0.0), 40.0);
  EXPECT_EQ(server.requestsTo(kAccountApi + "/profile").size(), uploads) << "nothing of A's went to B";
  EXPECT_FALSE(out.contains("notice This device holds changes of another account")) << out.constData();

  ASSERT_TRUE(command("bookmark 3 4", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return bookmarksOf(service.other).contains(QStringLiteral("3:4")); }));
  EXPECT_EQ(bookmarksOf(service.other), (QStringList{"36:1", "67:1", "3:4"}));
  EXPECT_EQ(collectionsOf(service.other), QStringList{"B own list"});
  for (const ServerRequest& put : server.requestsTo(kAccountApi + "/profile").mid(uploads)) {
    EXPECT_EQ(put.header("Authorization"), "Bearer e2e-token-other");
    EXPECT_FALSE(put.body.contains("A offline list")) << put.body.constData();
    EXPECT_FALSE(put.body.contains(R"("surah_number":2,"verse_number":4)")) << put.body.constData();
  }
  ASSERT_TRUE(command("logout", "logout done"));

  ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
  ASSERT_TRUE(test::waitUntil([&] { return collectionsOf(service.preferences) == QStringList{"A offline list"}; }))
      << service.preferences.dump();
  EXPECT_EQ(bookmarksOf(service.preferences), (QStringList{"1:1", "2:2", "3:1", "4:1", "1:7", "2:4"}));
  EXPECT_EQ(storedBookmarks(), (QStringList{"1:1", "2:2", "3:1", "4:1", "1:7", "2:4"}));
  EXPECT_EQ(storedCollections(), QStringList{"A offline list"});
  EXPECT_EQ(bookmarksOf(service.other), (QStringList{"36:1", "67:1", "3:4"}));
  EXPECT_EQ(collectionsOf(service.other), QStringList{"B own list"});
  ASSERT_TRUE(test::waitUntil([&] { return !storedPrefs().contains("account_upload_pending"); }));
}

// The service revokes the session: the user stays signed in, is told once
// however many changes follow, and the changes wait for the next sign-in.
TEST_F(AccountEndToEndTest, ARevokedSessionIsSaidOnceAndTheChangesWait) {
  ASSERT_NO_FATAL_FAILURE(startAtHome());
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
  ASSERT_TRUE(test::waitUntil([&] { return storedBookmarks().size() == 4; }));
  service.profileStatus = 401;
  const qsizetype uploads = server.requestsTo(kAccountApi + "/profile").size();
  ASSERT_TRUE(command("bookmark 5 5", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return out.contains("notice Your session has expired. Sign in again to sync."); }))
      << out.constData();
  ASSERT_TRUE(command("bookmark 6 6", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kAccountApi + "/profile").size() >= uploads + 2; }));
  ASSERT_TRUE(command("state", "state 1"));
  EXPECT_EQ(out.count("notice Your session has expired. Sign in again to sync."), 1) << out.constData();
  EXPECT_TRUE(storedPrefs().value("account_upload_pending", false));
  EXPECT_FALSE(serviceHasBookmark(5, 5));

  service.profileStatus = 200;
  ASSERT_TRUE(command("logout", "logout done"));
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  ASSERT_TRUE(test::waitUntil([&] { return serviceHasBookmark(6, 6); }));
  EXPECT_TRUE(serviceHasBookmark(5, 5));
}

// Verification, deletion and reset links whose values are not UTF-8 text:
// the program opens the screen's unusable-link view, and nothing of the
// link reaches the service (a request the screen made at once would arrive
// before the sign-in that follows).
TEST_F(AccountEndToEndTest, LinkValuesThatAreNotTextAreNeitherSentNorShown) {
  const struct {
    const char* link;
    const char* route;
  } links[] = {
      {"kaltor:///email/verify?id=%FF%FE&hash=%C3%28", "route: /email-verification-success\n"},
      {"kaltor:///confirm-account-deletion?token=t&email=a%E9%40x.com", "route: /confirm-account-deletion\n"},
      {"kaltor:///password/reset?token=t&email=a%E9%40x.com", "route: /reset-password\n"},
  };
  for (const auto& l : links) {
    SCOPED_TRACE(l.link);
    start({QString::fromLatin1(l.link)});
    ASSERT_TRUE(test::waitUntil([&] { return err.contains(l.route); })) << err.constData();
    ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
    for (const ServerRequest& r : server.requests()) {
      EXPECT_FALSE(r.path.endsWith("/verify-email") || r.path.endsWith("/confirm-account-deletion") ||
                   r.path.endsWith("/reset-password"))
          << r.path.constData();
      EXPECT_FALSE(r.body.contains("\xEF\xBF\xBD")) << r.body.constData();
    }
    EXPECT_FALSE(err.contains("\xEF\xBF\xBD")) << "no replacement character shown or logged";
    stop();
  }
}

// A start link replaces the splash before it restores anything: the
// sign-in is still restored and its download follows.
TEST_F(AccountEndToEndTest, AStartLinkRestoresTheSignInAndItsDownloadFollows) {
  ASSERT_NO_FATAL_FAILURE(startAtHome());
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kAccountApi + "/me").size() == 1; }))
      << server.requestsTo(kAccountApi + "/me").size() << " downloads\n"
      << out.constData() << err.constData();
  stop();
  const qsizetype downloads = server.requestsTo(kAccountApi + "/me").size();
  start({QStringLiteral("kaltor:///settings")});
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kAccountApi + "/me").size() > downloads; }))
      << err.constData();
  EXPECT_EQ(server.requestsTo(kAccountApi + "/me").last().header("Authorization"), "Bearer e2e-token");
  ASSERT_TRUE(comesToBeSignedIn())
      << out.constData() << err.constData();
}

}  // namespace
}  // namespace kaltor
