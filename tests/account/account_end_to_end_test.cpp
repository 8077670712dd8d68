// The real program against a small account service on loopback: sign in
// through the sign-in state, change the reader's font size through its
// settings store, and see PUT /profile arrive with the new value; an edit
// made while the service is down survives a sign-out and a sign-in; a start
// link restores the sign-in as the splash does.
#include "account_test_support.h"
#include "qml_faults.h"
#include "scripted_server.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

const QByteArray kApi = "/kaltor/api/api/v1";

// The account service's side of the contract: login, /me, /profile,
// /logout, with the account's preferences kept between requests.
struct Service {
  Json preferences =
      Json::parse(R"({"quran_reader":{"font_size":27},)"
                  R"("quran_bookmarks":[{"surah_number":1,"verse_number":1},{"surah_number":2,"verse_number":2},)"
                  R"({"surah_number":3,"verse_number":1},{"surah_number":4,"verse_number":1}]})");

  ServerResponse operator()(const ServerRequest& r) {
    const bool authorised = r.header("Authorization") == "Bearer e2e-token";
    if (r.method == "POST" && r.path == kApi + "/login") {
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      if (body.value("email", "") == "reader@example.test" && body.value("password", "") == "s3cret") {
        return ServerResponse::json(
            200,
            R"({"success":true,"message":"Welcome","data":{"token":"e2e-token","user":{"id":1,"name":"Reader"}}})");
      }
      return ServerResponse::json(401, R"({"success":false,"message":"Invalid credentials"})");
    }
    if (!authorised) return ServerResponse::json(401, R"({"message":"Unauthenticated."})");
    if (r.method == "GET" && r.path == kApi + "/me") {
      const Json reply = {{"success", true}, {"data", {{"user", {{"profile", {{"preferences", preferences}}}}}}}};
      return ServerResponse::json(200, QByteArray::fromStdString(reply.dump()));
    }
    if (r.method == "PUT" && r.path == kApi + "/profile") {
      const Json body = Json::parse(r.body.toStdString(), nullptr, false);
      if (body.is_object() && body.contains("preferences")) {
        for (const auto& [k, v] : body["preferences"].items()) preferences[k] = v;
      }
      return ServerResponse::json(200, R"({"success":true})");
    }
    if (r.method == "POST" && r.path == kApi + "/logout") return ServerResponse::json(200, R"({"success":true})");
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
  }
  void TearDown() override {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
    for (const QString& fault : test::qmlFaultsIn(QString::fromUtf8(process.readAllStandardError())))
      ADD_FAILURE() << "a QML fault of ours in kaltor: " << fault.toStdString();
  }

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
  bool serviceHasBookmark(int surah, int verse) const {
    for (const Json& b : service.preferences.value("quran_bookmarks", Json::array()))
      if (b["surah_number"] == surah && b["verse_number"] == verse) return true;
    return false;
  }

  // Signed in with the service's four bookmarks, the service stops and a
  // fifth is made: it waits for the service.
  void bookmarkWhileTheServiceIsDown() {
    start();
    ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
    ASSERT_TRUE(test::waitUntil([&] { return storedBookmarks().size() == 4; }));
    server.close();
    ASSERT_TRUE(command("bookmark 3 3", "saved true"));
    ASSERT_TRUE(test::waitUntil([&] { return storedPrefs().value("account_upload_pending", false); }))
        << server.requestsTo(kApi + "/profile").size() << " uploads reached the service\n"
        << out.constData() << process.readAllStandardError().constData();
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
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    out.clear();
    process.start(QStringLiteral(KALTOR_BIN_DIR "/kaltor"), arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
  }
  // Ends the program and waits until the server has seen each of its
  // connections close, so every request it sent is counted before the next
  // start (the server reads on this thread's event loop).
  void stop() {
    process.kill();
    process.waitForFinished(test::kHangGuardMs);
    EXPECT_TRUE(test::waitUntil([&] { return server.openCount() == 0; })) << server.openCount() << " still open";
  }

  Service service;
  ScriptedServer server{[this](const ServerRequest& r) { return service(r); }};
  QTemporaryDir data;
  QProcess process;
  QByteArray out;
};

TEST_F(AccountEndToEndTest, SignInThenAReaderSizeChangeIsUploadedAndARestartRestoresTheSignIn) {
  start();
  // A fresh start: the splash restores nothing; the only request is the
  // update check's, which carries no token.
  ASSERT_TRUE(command("state", "state 0")) << out.constData() << process.readAllStandardError().constData();
  for (const ServerRequest& request : server.requests()) {
    EXPECT_EQ(request.path, kApi + "/app/version?platform=linux");
    EXPECT_FALSE(request.hasHeader("Authorization"));
  }

  ASSERT_TRUE(command("login reader@example.test wrong", "login false Invalid credentials"));
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  // The sign-in starts the download, whose values land in the preferences.
  ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(kApi + "/me").isEmpty(); }));
  ASSERT_TRUE(test::waitUntil(
      [&] {
        QFile f(prefsFile());
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"quran_reader_font_size\": 27.0");
      },
      test::kHangGuardMs));

  ASSERT_TRUE(command("reader-font-size 34", "saved true"));
  ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(kApi + "/profile").isEmpty(); }));
  const ServerRequest put = server.requestsTo(kApi + "/profile").last();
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
  const qsizetype downloads = server.requestsTo(kApi + "/me").size();
  start();
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kApi + "/me").size() > downloads; }));
  EXPECT_EQ(server.requestsTo(kApi + "/me").last().header("Authorization"), "Bearer e2e-token");
  ASSERT_TRUE(comesToBeSignedIn());

  ASSERT_TRUE(command("logout", "logout done"));
  EXPECT_EQ(server.requestsTo(kApi + "/logout").size(), 1);
  ASSERT_TRUE(command("state", "state 0"));
  const QByteArray errors = process.readAllStandardError();
  EXPECT_FALSE(errors.contains("e2e-token"));
  EXPECT_FALSE(errors.contains("s3cret"));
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

  const qsizetype downloads = server.requestsTo(kApi + "/me").size();
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kApi + "/me").size() > downloads; }));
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
  const qsizetype downloads = server.requestsTo(kApi + "/me").size();
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true"));
  ASSERT_TRUE(test::waitUntil([&] { return serviceHasBookmark(3, 3); }));
  EXPECT_EQ(server.requestsTo(kApi + "/me").size(), downloads) << "an upload, not a download";
  EXPECT_EQ(storedBookmarks().size(), 5);
}

// A start link replaces the splash before it restores anything: the
// sign-in is still restored and its download follows.
TEST_F(AccountEndToEndTest, AStartLinkRestoresTheSignInAndItsDownloadFollows) {
  start();
  ASSERT_TRUE(command("login reader@example.test s3cret", "login true")) << out.constData();
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kApi + "/me").size() == 1; }))
      << server.requestsTo(kApi + "/me").size() << " downloads\n" << out.constData()
      << process.readAllStandardError().constData();
  stop();
  const qsizetype downloads = server.requestsTo(kApi + "/me").size();
  start({QStringLiteral("kaltor:///settings")});
  ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kApi + "/me").size() > downloads; }))
      << process.readAllStandardError().constData();
  EXPECT_EQ(server.requestsTo(kApi + "/me").last().header("Authorization"), "Bearer e2e-token");
  ASSERT_TRUE(comesToBeSignedIn())
      << out.constData() << process.readAllStandardError().constData();
}

}  // namespace
}  // namespace kaltor
