// The update check against a loopback account service: what each version
// reply offers, the cache, the dialogs (never over the splash; "Open
// download" only with a cached address, https only), and the whole way from
// the reply to a launched, correctly signed installer.
#include "platform/http_client.h"
#include "platform/url_opener.h"
#include "shell/auth_notifier.h"
#include "shell/router.h"
#include "updater/update_check_wrapper.h"
#include "updater/update_statement.h"

#include "account_api.h"
#include "common_test_support.h"
#include "loopback_http_server.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using Server = test::LoopbackHttpServer;
using Status = SelfUpdater::Status;

const QByteArray kVersionPath = test::kAccountApi + "/app/version";

// Stands in for the system's URL opener: it records the address and reports success, so a test can
// see what would have been opened without starting a browser.
class RecordingOpener : public UrlOpener {
 public:
  QList<QUrl> opened;
  bool open(const QUrl& url) override {
    opened << url;
    return true;
  }
};

// One update check with its own loopback server, HTTP client and opener. The wrapper is given
// plain pointers to http and opener, so it is declared last: members are destroyed in reverse
// order, and both outlive it.
struct Check {
  Server server;
  HttpClient http;
  RecordingOpener opener;
  std::unique_ptr<UpdateCheckWrapper> wrapper;

  // An empty publicKey gives a check that has no signing key. It can still find a newer version,
  // but installing it fails.
  explicit Check(const QString& current = QStringLiteral("1.3.3"), QByteArray publicKey = {}) {
    UpdateCheckWrapper::Dependencies deps;
    deps.http = &http;
    deps.config = ApiConfig{server.url(QString()).toString(QUrl::StripTrailingSlash), true};
    deps.opener = &opener;
    deps.updater.publicKey = std::move(publicKey);
    wrapper = std::make_unique<UpdateCheckWrapper>(current, std::move(deps));
  }
  // Sets what the version address answers. A later call takes the place of the earlier reply,
  // which lets one test change the service's answer between two fetches.
  void reply(int status, const QByteArray& body) {
    server.route(kVersionPath, {status, {{"Content-Type", "application/json"}}, body});
  }
  // Starts the check and waits until the updater has settled.
  Status run() {
    // The wait ends as soon as the status is anything but checking. Its result is dropped on
    // purpose: after a timeout the status returned is still checking, and the caller's comparison
    // fails on that.
    wrapper->start();
    (void)QTest::qWaitFor([&] { return wrapper->updater()->status() != Status::checking; }, test::kHangGuardMs);
    return wrapper->updater()->status();
  }
};

class UpdateCheckTest : public ::testing::Test {
 protected:
};

TEST_F(UpdateCheckTest, TheVersionReplyDecidesTheOffer) {
  struct Row {
    const char* name;
    int status;
    QByteArray body;
    Status outcome;
    UpdateCheckWrapper::Dialog dialog;
    bool cached;
  };
  // Outcome, dialog and cache are separate columns because they can disagree. A reply without a
  // download address is cached yet counts as up to date. A reply with a wrongly typed member, such
  // as build "21" as text, is not cached and also ends as up to date. Version "1.4" passes the
  // reply's own checks and is cached, but it cannot be compared with 1.3.3, so the result is an
  // error with a dialog.
  const Row rows[] = {
      {"newer with a download address", 200,
       R"({"success":true,"version":"1.3.4","build":21,"version_display":"1.3.4 build 21",
               "download_url":"https://downloads.example/kaltor-1.3.4.exe","changelog":null,"min_version":"1.0.0"})",
       Status::available, UpdateCheckWrapper::UpdateAvailable, true},
      {"newer with a changelog", 200,
       R"({"success":true,"version":"1.3.4","download_url":"https://downloads.example/k.exe",
               "changelog":"<b>Fixes</b>\nfaster start"})",
       Status::availableWithChangelog, UpdateCheckWrapper::UpdateAvailable, true},
      {"newer without a download address", 200, R"({"success":true,"version":"1.3.4","download_url":null})",
       Status::upToDate, UpdateCheckWrapper::NoDialog, true},
      {"newer with an empty download address", 200, R"({"success":true,"version":"1.3.4","download_url":""})",
       Status::upToDate, UpdateCheckWrapper::NoDialog, true},
      {"the same version", 200, R"({"success":true,"version":"1.3.3","download_url":"https://d.example/k.exe"})",
       Status::upToDate, UpdateCheckWrapper::NoDialog, true},
      {"build as a text", 200,
       R"({"success":true,"version":"1.3.4","build":"21","download_url":"https://d.example/k.exe"})", Status::upToDate,
       UpdateCheckWrapper::NoDialog, false},
      {"min_version as a number", 200,
       R"({"success":true,"version":"1.3.4","min_version":1,"download_url":"https://d.example/k.exe"})",
       Status::upToDate, UpdateCheckWrapper::NoDialog, false},
      {"success not true", 200, R"({"success":"true","version":"1.3.4","download_url":"https://d.example/k.exe"})",
       Status::upToDate, UpdateCheckWrapper::NoDialog, false},
      {"null reply", 200, "null", Status::upToDate, UpdateCheckWrapper::NoDialog, false},
      {"not JSON", 200, "<html></html>", Status::upToDate, UpdateCheckWrapper::NoDialog, false},
      {"server error", 503, R"({"success":true,"version":"1.3.4","download_url":"https://d.example/k.exe"})",
       Status::upToDate, UpdateCheckWrapper::NoDialog, false},
      {"latest not a semantic version", 200,
       R"({"success":true,"version":"1.4","download_url":"https://d.example/k.exe"})", Status::error,
       UpdateCheckWrapper::UpdateFailed, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh check for each row starts with an empty cache and no recorded requests, so the
    // cached flag and the request count below belong to this row alone.
    Check check;
    check.reply(r.status, r.body);
    EXPECT_EQ(check.run(), r.outcome);
    EXPECT_EQ(check.wrapper->dialog(), r.dialog);
    EXPECT_EQ(check.wrapper->cachedInfo().has_value(), r.cached);
    // Exactly one request is expected, and first() needs a list that is not empty, so a mismatch
    // has to stop the test here.
    ASSERT_EQ(check.server.requests().size(), 1);
    const auto& request = check.server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, kVersionPath + "?platform=linux");
    EXPECT_FALSE(request.hasHeader("Authorization"));
  }
}

// The changelog must reach the dialog unaltered, with its markup neither stripped nor escaped.
TEST_F(UpdateCheckTest, TheDialogShowsTheVersionAndTheChangelogAsGiven) {
  Check check;
  check.reply(200, R"({"success":true,"version":"1.3.4","download_url":"https://d.example/k.exe",
                     "changelog":"<b>Fixes</b>"})");
  ASSERT_EQ(check.run(), Status::availableWithChangelog);
  EXPECT_EQ(check.wrapper->latestVersion(), "1.3.4");
  EXPECT_EQ(check.wrapper->changelog(), "<b>Fixes</b>");
  check.wrapper->dismissDialog(UpdateCheckWrapper::UpdateAvailable);  // "Later"
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::NoDialog);
}

// Three replies in a row: a good one fills the cache, a 500 leaves it as it was, and a 200 whose
// content is refused empties it. The status code thus decides whether the cache is touched, and
// the body decides what it then holds.
TEST_F(UpdateCheckTest, OnlyA200ReplyReplacesTheCache) {
  Check check;
  check.reply(200, R"({"success":true,"version":"1.3.4","download_url":"https://d.example/k.exe","changelog":"c"})");
  bool done = false;
  // The callback writes to a local variable by reference, so the test waits for it before it
  // resets done and starts the next fetch.
  check.wrapper->fetchAppVersionInfo([&](const auto&) { done = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, test::kHangGuardMs));
  ASSERT_TRUE(check.wrapper->cachedInfo());

  check.reply(500, R"({"success":true,"version":"9.9.9","download_url":"https://elsewhere.example/x"})");
  done = false;
  // Here done turns true only if the callback receives no info. If the 9.9.9 reply were handed
  // over, the wait would time out and the assertion would fail.
  check.wrapper->fetchAppVersionInfo([&](const auto& info) { done = !info.has_value(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, test::kHangGuardMs));
  ASSERT_TRUE(check.wrapper->cachedInfo());
  EXPECT_EQ(check.wrapper->cachedInfo()->downloadUrl, "https://d.example/k.exe");
  EXPECT_EQ(check.wrapper->cachedChangelog(), "c");

  // A 200 reply without success true still replaces what was stored, in this case with nothing, so
  // the older address and changelog are both gone.
  check.reply(200, R"({"success":false})");
  done = false;
  check.wrapper->fetchAppVersionInfo([&](const auto&) { done = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, test::kHangGuardMs));
  EXPECT_FALSE(check.wrapper->cachedInfo());
  EXPECT_EQ(check.wrapper->cachedChangelog(), std::nullopt);
}

// The error status is passed in directly, with no fetch before it, so there is no cached address.
// openDownload then opens nothing but still closes the dialog.
TEST_F(UpdateCheckTest, WithoutACachedAddressTheFailureOffersOnlyClose) {
  Check check;
  check.wrapper->handleUpdateStatus(Status::error);
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::UpdateFailed);
  EXPECT_FALSE(check.wrapper->canOpenDownload());
  check.wrapper->openDownload();
  EXPECT_TRUE(check.opener.opened.isEmpty());
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::NoDialog);
}

TEST_F(UpdateCheckTest, ABuildWithoutASigningKeyOffersTheDownloadPage) {
  Check check;  // no key
  check.reply(200, R"({"success":true,"version":"1.3.4","download_url":"https://d.example/kaltor-1.3.4.exe"})");
  ASSERT_EQ(check.run(), Status::available);
  // Without a key the failure is immediate, so the status is read right after the call with no
  // wait. The address cached from the version reply is what keeps the manual download on offer.
  check.wrapper->updateNow();
  EXPECT_EQ(check.wrapper->updater()->status(), Status::error);
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::UpdateFailed);
  ASSERT_TRUE(check.wrapper->canOpenDownload());
  check.wrapper->openDownload();
  EXPECT_EQ(check.opener.opened, QList<QUrl>({QUrl("https://d.example/kaltor-1.3.4.exe")}));
  // Only the version request went out: nothing was downloaded.
  EXPECT_EQ(check.server.requests().size(), 1);
}

TEST_F(UpdateCheckTest, OpenDownloadTakesHttpsOnlyAndShowsARefusedAddress) {
  struct Row {
    const char* url;
    bool opened;
  };
  const Row rows[] = {
      {"https://d.example/kaltor.exe", true}, {"http://127.0.0.1:8080/kaltor.exe", true},
      {"http://d.example/kaltor.exe", false}, {"file:///bin/sh", false},
      {"javascript:alert(1)", false},         {"not a url at all", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.url);
    Check check;
    // The spy must be connected before the call, because the signal is expected to have been
    // emitted by the time openDownloadUrl returns.
    QSignalSpy snack(check.wrapper.get(), &UpdateCheckWrapper::snackBarRequested);
    check.wrapper->openDownloadUrl(QString::fromLatin1(r.url));
    EXPECT_EQ(check.opener.opened.size(), r.opened ? 1 : 0);
    // The signal's arguments are indexed below, so the count must be right first. An address is
    // either opened or reported, not both.
    ASSERT_EQ(snack.size(), r.opened ? 0 : 1);
    if (!r.opened) {
      EXPECT_EQ(snack[0][0].toString(), QString::fromLatin1(r.url));
      EXPECT_EQ(snack[0][1].toInt(), 4000);
    }
  }
}

// The check may finish while the splash is showing, but its dialog is held back: the status is
// already available while the dialog is still NoDialog. Leaving for Home brings it up without a
// second check. The router is declared before the check so that it outlives the wrapper pointing
// to it.
TEST_F(UpdateCheckTest, TheDialogWaitsUntilTheSplashHasGone) {
  AuthNotifier auth(nullptr);
  Router router(&auth);
  router.go(Router::Splash);
  Check check;
  check.wrapper->setRouter(&router);
  check.reply(200, R"({"success":true,"version":"1.3.4","download_url":"https://d.example/k.exe"})");
  ASSERT_EQ(check.run(), Status::available);
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::NoDialog);
  router.go(Router::Home);
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::UpdateAvailable);
}

TEST_F(UpdateCheckTest, ARunningVersionThatIsNotSemanticSkipsTheCheck) {
  Check check(QStringLiteral("dev"));
  check.reply(200, R"({"success":true,"version":"1.3.4","download_url":"https://d.example/k.exe"})");
  check.wrapper->start();
  // Pending events are processed first, so that a request wrongly started would have a chance to
  // show up before the checks that none was made.
  test::drainEvents();
  EXPECT_EQ(check.wrapper->updater()->status(), Status::idle);
  EXPECT_TRUE(check.server.requests().isEmpty());
  EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::NoDialog);
}

TEST_F(UpdateCheckTest, PlatformNameOfThisBuild) { EXPECT_EQ(currentPlatformName(), "linux"); }

// From the version reply to the launched installer: the wrapper hands the
// updater the cached address and this platform, and only the bytes that the
// signed statement names run.
TEST_F(UpdateCheckTest, UpdateNowRunsOnlyAnInstallerWhoseSignedStatementHolds) {
  // sodium_init returns 0 on success, 1 if the library was already initialised and -1 on failure,
  // hence the comparison with zero. It has to come before the key pair is made.
  ASSERT_GE(sodium_init(), 0);
  // libsodium writes into buffers supplied by the caller, so these are created at their full fixed
  // sizes.
  QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
  QByteArray secretKey(crypto_sign_SECRETKEYBYTES, '\0');
  crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                      reinterpret_cast<unsigned char*>(secretKey.data()));
  // Makes a detached signature and encodes it as Base64, the form in which it is served. The
  // length output is not needed, since the signature fills crypto_sign_BYTES.
  auto sign = [&](const QByteArray& bytes) {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature.toBase64();
  };
  // Both rounds serve the same kind of statement with a valid signature over it. They differ in
  // the installer bytes alone, so the hash comparison is what must tell them apart.
  for (const bool tampered : {true, false}) {
    SCOPED_TRACE(tampered ? "tampered" : "signed");
    QTemporaryDir folder;
    const QString marker = folder.filePath("ran");
    // The script creates the marker file when it runs. The tampered copy keeps this line and adds
    // another, so a missing marker shows that it was not executed.
    const QByteArray installer = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
    Check check(QStringLiteral("1.3.3"), publicKey);
    const QString address = check.server.url("/files/kaltor-1.3.4.sh").toString();
    check.reply(200, QByteArray(R"({"success":true,"version":"1.3.4","download_url":")") + address.toUtf8() + "\"}");
    check.server.route("/files/kaltor-1.3.4.sh", {200, {}, tampered ? installer + "touch /tmp/x\n" : installer});
    // The hash is taken from the unaltered installer in both rounds. In the tampered round the
    // served bytes therefore no longer match a statement that is itself correctly signed.
    const UpdateStatement statement{QStringLiteral("1.3.4"), currentPlatformName(),
                                    QCryptographicHash::hash(installer, QCryptographicHash::Sha256)};
    // The statement is served at the installer's address plus ".statement", and its signature at
    // that address plus ".sig".
    check.server.route("/files/kaltor-1.3.4.sh.statement", {200, {}, statement.text()});
    check.server.route("/files/kaltor-1.3.4.sh.statement.sig", {200, {}, sign(statement.text())});
    ASSERT_EQ(check.run(), Status::available);
    check.wrapper->updateNow();
    // Either final status ends the wait, so a wrong outcome is reported by the checks below and
    // not as a timeout.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const Status s = check.wrapper->updater()->status();
          return s == Status::launched || s == Status::error;
        },
        test::kHangGuardMs));
    if (tampered) {
      EXPECT_EQ(check.wrapper->updater()->status(), Status::error);
      EXPECT_EQ(check.wrapper->dialog(), UpdateCheckWrapper::UpdateFailed);
      // A refused installer does not clear the cached address, so the manual download is still
      // offered.
      EXPECT_TRUE(check.wrapper->canOpenDownload());
      EXPECT_TRUE(check.wrapper->updater()->launchedPath().isEmpty());
      EXPECT_FALSE(QFile::exists(marker));
    } else {
      EXPECT_EQ(check.wrapper->updater()->status(), Status::launched);
      // The launched status means that the process was started, not that the script has finished,
      // so the marker has to be waited for.
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, test::kHangGuardMs));
      // The folder of the launched file is removed after the wait for the marker; removing it
      // sooner could take the script away before the shell has read it.
      QDir(QFileInfo(check.wrapper->updater()->launchedPath()).path()).removeRecursively();
    }
  }
}

// A reply with nothing but success is still valid. Its version falls back to 0.0.0, which ranks
// below a release such as 1.3.3, and a missing address or changelog becomes an empty string. A
// JSON null gives no info at all.
TEST(AppVersionInfoTest, DefaultsForAbsentMembers) {
  const auto info = AppVersionInfo::fromJson(Json::parse(R"({"success":true})"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->version, "0.0.0");
  EXPECT_EQ(info->downloadUrl, "");
  EXPECT_EQ(info->changelog, "");
  EXPECT_FALSE(info->hasDownloadUrl());
  EXPECT_FALSE(AppVersionInfo::fromJson(Json()));
}

}  // namespace
}  // namespace kaltor
