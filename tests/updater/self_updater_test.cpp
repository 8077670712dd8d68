// The self-updater end to end over a loopback server: only a correctly signed
// installer is ever launched.
#include <gtest/gtest.h>
#include <sodium.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "common_test_support.h"
#include "loopback_http_server.h"
#include "updater/self_updater.h"

namespace kaltor {
namespace {

using Server = test::LoopbackHttpServer;

struct KeyPair {
  QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
  QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
  KeyPair() {
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
  }
  QByteArray sign(const QByteArray& bytes) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature;
  }
};

// One trial: a server offering version 1.3.4 and an installer script that
// writes a marker file when it runs.
struct Trial {
  Server server;
  QTemporaryDir folder;
  KeyPair key;
  QString marker = folder.filePath(QStringLiteral("ran"));
  QByteArray installer = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
  QString downloadAddress = server.url(QStringLiteral("/files/kaltor-1.3.4.sh")).toString();
  QString latest = QStringLiteral("1.3.4");
  SelfUpdater::Options options;
  QString launchedFolder;  // left for the installer by the updater; tidied after the trial

  Trial() {
    options.publicKey = key.publicKey;
    server.route("/files/kaltor-1.3.4.sh", {200, {}, installer});
    server.route("/files/kaltor-1.3.4.sh.sig", {200, {}, key.sign(installer).toBase64()});
  }

  ~Trial() {
    if (!launchedFolder.isEmpty()) QDir(launchedFolder).removeRecursively();
  }

  std::unique_ptr<SelfUpdater> updater(const QString& current = QStringLiteral("1.3.3")) {
    SelfUpdater::Sources sources;
    sources.latestVersion = [this](SelfUpdater::TextCallback done) { done(latest); };
    sources.downloadUrl = [this](const QString&, SelfUpdater::TextCallback done) { done(downloadAddress); };
    sources.changelog = [](const QString&, const QString&, auto done) { done(QStringLiteral("Fixes")); };
    return std::make_unique<SelfUpdater>(current, QStringLiteral("Kaltor"), sources, options);
  }

  // Runs the whole pipeline and returns the final status.
  SelfUpdater::Status run() {
    auto u = updater();
    u->start();
    if (u->status() != SelfUpdater::Status::availableWithChangelog) return u->status();
    u->updateNow();
    (void)QTest::qWaitFor(
        [&] { return u->status() == SelfUpdater::Status::launched || u->status() == SelfUpdater::Status::error; },
        10000);
    if (!u->launchedPath().isEmpty()) launchedFolder = QFileInfo(u->launchedPath()).path();
    return u->status();
  }
  bool installerRan(int waitMs) {
    return QTest::qWaitFor([&] { return QFile::exists(marker); }, waitMs);
  }
};

class SelfUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ensureGuiApplication("updater_tests");
    ASSERT_GE(sodium_init(), 0);
  }
};

TEST_F(SelfUpdaterTest, ACorrectlySignedInstallerIsLaunched) {
  Trial trial;
  EXPECT_EQ(trial.run(), SelfUpdater::Status::launched);
  EXPECT_TRUE(trial.installerRan(5000));
}

TEST_F(SelfUpdaterTest, ARedirectWithinTheAllowedAddressesIsFollowed) {
  Trial trial;
  const QString moved = QStringLiteral("/moved.sh");
  trial.server.route("/moved.sh", {302, {{"Location", trial.downloadAddress.toUtf8()}}, {}});
  trial.downloadAddress = trial.server.url(moved).toString();
  trial.server.route("/moved.sh.sig", {200, {}, trial.key.sign(trial.installer)});  // raw bytes
  EXPECT_EQ(trial.run(), SelfUpdater::Status::launched);
  EXPECT_TRUE(trial.installerRan(5000));
}

struct Refusal {
  const char* name;
  std::function<void(Trial&)> arrange;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class SelfUpdaterRefuses : public SelfUpdaterTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SelfUpdaterRefuses, NothingRunsAndTheStatusIsError) {
  Trial trial;
  GetParam().arrange(trial);
  EXPECT_EQ(trial.run(), SelfUpdater::Status::error);
  EXPECT_FALSE(trial.installerRan(300));
}

const Refusal kRefusals[] = {
    {"Unsigned",
     [](Trial& t) {
       t.server.route("/files/kaltor-1.3.4.sh.sig", {404, {}, {}});
     }},
    {"Tampered",
     [](Trial& t) {
       t.server.route("/files/kaltor-1.3.4.sh", {200, {}, t.installer + "touch /tmp/x\n"});
     }},
    {"SignedByAnotherKey",
     [](Trial& t) {
       t.server.route("/files/kaltor-1.3.4.sh.sig", {200, {}, KeyPair().sign(t.installer)});
     }},
    {"SignatureNotASignature",
     [](Trial& t) {
       t.server.route("/files/kaltor-1.3.4.sh.sig", {200, {}, "garbage"});
     }},
    {"Oversized", [](Trial& t) { t.options.maxDownloadBytes = 16; }},
    {"NoKeyConfigured", [](Trial& t) { t.options.publicKey.clear(); }},
    {"PlainHttpToARealHost", [](Trial& t) { t.downloadAddress = QStringLiteral("http://example.com/kaltor.sh"); }},
    {"AnotherScheme", [](Trial& t) { t.downloadAddress = QStringLiteral("file:///bin/sh"); }},
    {"RedirectToPlainHttpElsewhere",
     [](Trial& t) {
       t.server.route("/moved.sh", {302, {{"Location", "http://example.com/kaltor.sh"}}, {}});
       t.downloadAddress = t.server.url(QStringLiteral("/moved.sh")).toString();
     }},
    {"ServerError",
     [](Trial& t) {
       t.server.route("/files/kaltor-1.3.4.sh", {500, {}, t.installer});
     }},
    {"LatestIsNotASemanticVersion", [](Trial& t) { t.latest = QStringLiteral("1.3.4 beta"); }},
};

INSTANTIATE_TEST_SUITE_P(Downloads, SelfUpdaterRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfUpdaterTest, PlainHttpToARealHostIsNeverRequested) {
  Trial trial;
  trial.downloadAddress = QStringLiteral("http://example.com/kaltor.sh");
  trial.run();
  EXPECT_TRUE(trial.server.requests().isEmpty());
}

TEST_F(SelfUpdaterTest, NothingNewerOffersNothing) {
  Trial trial;
  for (const char* latest : {"1.3.3", "1.3.2", "1.3.3-rc.1"}) {
    trial.latest = QString::fromLatin1(latest);
    auto u = trial.updater();
    u->start();
    EXPECT_EQ(u->status(), SelfUpdater::Status::upToDate) << latest;
    u->updateNow();  // ignored without an offer
    EXPECT_EQ(u->status(), SelfUpdater::Status::upToDate) << latest;
  }
  EXPECT_TRUE(trial.server.requests().isEmpty());
}

TEST_F(SelfUpdaterTest, ARunningVersionThatIsNotSemanticSkipsTheCheck) {
  Trial trial;
  auto u = trial.updater(QStringLiteral("dev-build"));
  u->start();
  EXPECT_EQ(u->status(), SelfUpdater::Status::idle);
}

TEST_F(SelfUpdaterTest, AnEmptyChangelogIsAPlainOffer) {
  Trial trial;
  SelfUpdater::Sources sources;
  sources.latestVersion = [](SelfUpdater::TextCallback done) { done(QStringLiteral("2.0.0")); };
  sources.changelog = [](const QString& latest, const QString& current, auto done) {
    EXPECT_EQ(latest, QStringLiteral("2.0.0"));
    EXPECT_EQ(current, QStringLiteral("1.3.3+20"));
    done(QString());
  };
  SelfUpdater u(QStringLiteral("1.3.3+20"), QStringLiteral("Kaltor"), sources, trial.options);
  u.start();
  EXPECT_EQ(u.status(), SelfUpdater::Status::available);
  EXPECT_EQ(u.latestVersion(), QStringLiteral("2.0.0"));
}

TEST(SelfUpdaterKey, DecodesBase64AndHexOnly) {
  const QByteArray raw(32, '\x07');
  EXPECT_EQ(SelfUpdater::decodePublicKey(QString::fromLatin1(raw.toBase64())), raw);
  EXPECT_EQ(SelfUpdater::decodePublicKey(QString::fromLatin1(raw.toHex())), raw);
  EXPECT_TRUE(SelfUpdater::decodePublicKey(QString()).isEmpty());
  EXPECT_TRUE(SelfUpdater::decodePublicKey(QStringLiteral("not a key")).isEmpty());
  EXPECT_TRUE(SelfUpdater::decodePublicKey(QString::fromLatin1(QByteArray(31, 'a').toBase64())).isEmpty());
}

}  // namespace
}  // namespace kaltor
