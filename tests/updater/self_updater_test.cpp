// The self-updater end to end over a loopback server: only an installer
// whose signed statement holds (the offered version, newer than the running
// one, this platform, the installer's SHA-256) is ever launched.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "common_test_support.h"
#include "full_filesystem.h"
#include "loopback_http_server.h"
#include "updater/self_updater.h"
#include "updater/update_statement.h"

namespace kaltor {
namespace {

using Server = test::LoopbackHttpServer;

// Generates a new Ed25519 pair on construction. libsodium must be initialised first, so a KeyPair,
// and a Trial that holds one, is made in a test body, after SetUp() has run.
struct KeyPair {
  // Both buffers have their full size before crypto_sign_keypair runs, because it takes bare
  // pointers and writes fixed lengths through them.
  QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
  QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
  KeyPair() {
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
  }
  // Returns the raw detached signature of crypto_sign_BYTES bytes. The caller picks the form it is
  // served in: publish() encodes it as base64, the redirect test serves it as it is.
  QByteArray sign(const QByteArray& bytes) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The null argument is the optional output for the signature's length, which is fixed for a
    // detached signature.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature;
  }
};

// One trial: a server offering version 1.3.4, an installer script that
// writes a marker file when it runs, and the installer's statement signed
// with the trial's key.
struct Trial {
  // The order of the members matters: the initialisers below read earlier members (marker needs
  // folder, installer needs marker, downloadAddress needs server), and members are built in the
  // order they are declared.
  Server server;
  QTemporaryDir folder;
  KeyPair key;
  QString marker = folder.filePath(QStringLiteral("ran"));
  QByteArray installer = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
  QString downloadAddress = server.url(QStringLiteral("/files/kaltor-1.3.4.sh")).toString();
  // The version the updater is told about, kept apart from the one in the signed statement so that
  // a test can make the two disagree.
  QString latest = QStringLiteral("1.3.4");
  SelfUpdater::Options options;
  QString downloads = folder.filePath(QStringLiteral("downloads"));
  QString launchedFolder;  // left for the installer by the updater; tidied after the trial

  // Sets up an update that should succeed. A test then changes a route, an option or an address
  // before it calls run().
  Trial() {
    options.publicKey = key.publicKey;
    options.platform = QStringLiteral("linux");
    options.downloadFolder = downloads;
    QDir().mkpath(downloads);
    server.route("/files/kaltor-1.3.4.sh", {200, {}, installer});
    publish(statementFor(QStringLiteral("1.3.4"), installer));
  }

  ~Trial() {
    // The check for empty matters: QDir of an empty path means the working directory, which would
    // then be removed with all it holds.
    if (!launchedFolder.isEmpty()) QDir(launchedFolder).removeRecursively();
  }

  // Hashes exactly the bytes given, so a statement matches a served installer only when both come
  // from the same bytes. Signing is left to publish().
  static UpdateStatement statementFor(const QString& version, const QByteArray& bytes,
                                      const QString& platform = QStringLiteral("linux")) {
    return {version, platform, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
  }
  // Serves `statement` signed by `signer` (the trial's key by default) next to `path`.
  void publish(const UpdateStatement& statement, const QByteArray& path = "/files/kaltor-1.3.4.sh",
               const KeyPair* signer = nullptr) {
    // One text is both served and signed. A test that wants them to differ replaces one of the two
    // routes afterwards.
    const QByteArray text = statement.text();
    server.route(path + ".statement", {200, {}, text});
    server.route(path + ".statement.sig", {200, {}, (signer ? signer : &key)->sign(text).toBase64()});
  }

  // The sources capture this trial, so the updater must not outlive it. They call back before they
  // return, so an offer can be read right after start(), with no event loop in between.
  std::unique_ptr<SelfUpdater> updater(const QString& current = QStringLiteral("1.3.3")) {
    SelfUpdater::Sources sources;
    // Reads `latest` when asked, not when the updater is built; downloadAddress below is read the
    // same way.
    sources.latestVersion = [this](SelfUpdater::TextCallback done) { done(latest); };
    sources.downloadUrl = [this](const QString&, SelfUpdater::TextCallback done) { done(downloadAddress); };
    // The text must not be empty: run() goes on to the download only from availableWithChangelog.
    sources.changelog = [](const QString&, const QString&, auto done) { done(QStringLiteral("Fixes")); };
    return std::make_unique<SelfUpdater>(current, QStringLiteral("Kaltor"), sources, options);
  }

  // Runs the whole pipeline and returns the final status.
  SelfUpdater::Status run(const QString& current = QStringLiteral("1.3.3")) {
    auto u = updater(current);
    u->start();
    // Without such an offer the trial ends here, and `error` and `launchedFolder` stay empty. A
    // plain `available` offer returns here too.
    if (u->status() != SelfUpdater::Status::availableWithChangelog) return u->status();
    u->updateNow();
    (void)QTest::qWaitFor(
        [&] { return u->status() == SelfUpdater::Status::launched || u->status() == SelfUpdater::Status::error; },
        test::kHangGuardMs);
    // Taken now because the updater is destroyed when run() returns. The destructor removes this
    // folder, and anythingRan() takes a non-empty value as a launch.
    if (!u->launchedPath().isEmpty()) launchedFolder = QFileInfo(u->launchedPath()).path();
    error = u->errorText();
    // The result of the wait is not checked: after a timeout this is still an unfinished status,
    // which fails the caller's comparison.
    return u->status();
  }
  // Whether the launched installer has run (it runs on its own, after the launch).
  bool installerRan() {
    return QTest::qWaitFor([&] { return QFile::exists(marker); }, test::kHangGuardMs);
  }
  // Whether anything ran: with no launch, nothing can run later.
  bool anythingRan() const { return launchedFolder.isEmpty() ? QFile::exists(marker) : true; }
  // What a refused update left in the download folder.
  QStringList leftovers() const {
    QStringList out;
    // Hidden entries and subfolders are listed as well, so a dot file or an emptied private folder
    // counts as a leftover.
    QDirIterator it(downloads, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
  }

  QString error;
};

class SelfUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // sodium_init() gives 0 the first time, 1 when it was already initialised and -1 on failure. A
    // fatal failure here keeps the test body, which makes keys, from running.
    ASSERT_GE(sodium_init(), 0);
  }
};

// The baseline for the refusals below: an unchanged Trial launches, so an error there comes from
// what the case arranged.
TEST_F(SelfUpdaterTest, AnInstallerWhoseSignedStatementHoldsIsLaunched) {
  Trial trial;
  EXPECT_EQ(trial.run(), SelfUpdater::Status::launched) << trial.error.toStdString();
  EXPECT_TRUE(trial.installerRan());
}

TEST_F(SelfUpdaterTest, ARedirectWithinTheAllowedAddressesIsFollowed) {
  Trial trial;
  const QString moved = QStringLiteral("/moved.sh");
  // This must come before downloadAddress is changed: the Location is the original address, and
  // with the two lines swapped /moved.sh would redirect to itself.
  trial.server.route("/moved.sh", {302, {{"Location", trial.downloadAddress.toUtf8()}}, {}});
  trial.downloadAddress = trial.server.url(moved).toString();
  trial.publish(Trial::statementFor(QStringLiteral("1.3.4"), trial.installer), "/moved.sh");
  // Replaces the base64 signature that publish() has just put at this path with the raw bytes, so
  // both encodings are covered. The rebuilt statement has the same text as the served one.
  trial.server.route("/moved.sh.statement.sig",
                     {200, {}, trial.key.sign(Trial::statementFor(QStringLiteral("1.3.4"), trial.installer).text())});
  EXPECT_EQ(trial.run(), SelfUpdater::Status::launched) << trial.error.toStdString();  // a raw signature
  EXPECT_TRUE(trial.installerRan());
}

// One way to spoil a valid trial. The name becomes part of the GoogleTest case name, so it must be
// unique and made of letters, digits or underscores.
struct Refusal {
  const char* name;
  std::function<void(Trial&)> arrange;
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the
// bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class SelfUpdaterRefuses : public SelfUpdaterTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SelfUpdaterRefuses, NothingRunsNothingIsLeftAndTheStatusIsError) {
  Trial trial;
  // Comes before run(), which builds the updater from the trial's options.
  GetParam().arrange(trial);
  EXPECT_EQ(trial.run(), SelfUpdater::Status::error);
  EXPECT_FALSE(trial.anythingRan());
  EXPECT_TRUE(trial.leftovers().isEmpty()) << trial.leftovers().join(' ').toStdString();
}

// The lambdas run inside the test, after SetUp(), so the one that makes a second key pair does so
// with libsodium initialised.
const Refusal kRefusals[] = {
    {"StatementMissing", [](Trial& t) { t.server.route("/files/kaltor-1.3.4.sh.statement", {404, {}, {}}); }},
    {"StatementUnsigned", [](Trial& t) { t.server.route("/files/kaltor-1.3.4.sh.statement.sig", {404, {}, {}}); }},
    {"StatementTampered",
     [](Trial& t) {
       // Signed for 1.3.4, then the version in it changed.
       const auto statement = Trial::statementFor(QStringLiteral("1.3.4"), t.installer);
       QByteArray text = statement.text();
       text.replace("1.3.4", "1.3.5");
       t.server.route("/files/kaltor-1.3.4.sh.statement", {200, {}, text});
       // The offer is moved to 1.3.5 as well, so the altered statement agrees with it and only the
       // signature, still that of the 1.3.4 text, is wrong.
       t.latest = QStringLiteral("1.3.5");
     }},
    {"InstallerTampered",
     [](Trial& t) { t.server.route("/files/kaltor-1.3.4.sh", {200, {}, t.installer + "touch /tmp/x\n"}); }},
    {"InstallerTruncated",
     [](Trial& t) { t.server.route("/files/kaltor-1.3.4.sh", {200, {}, t.installer.chopped(3)}); }},
    {"OlderSignedInstallerOfferedAsNewer",
     [](Trial& t) {
       // A validly signed statement of an older release, offered as 1.3.4.
       const QByteArray old = "#!/bin/sh\necho old > '" + t.marker.toUtf8() + "'\n";
       // The served bytes match the digest in the statement, and the signature holds too. What
       // remains to refuse is the version: 1.3.2 is older than the running 1.3.3 and is not the
       // offered 1.3.4.
       t.server.route("/files/kaltor-1.3.4.sh", {200, {}, old});
       t.publish(Trial::statementFor(QStringLiteral("1.3.2"), old));
     }},
    {"EqualVersion",
     [](Trial& t) { t.publish(Trial::statementFor(QStringLiteral("1.3.3"), t.installer)); }},
    {"NotTheOfferedVersion",
     [](Trial& t) { t.publish(Trial::statementFor(QStringLiteral("1.3.5"), t.installer)); }},
    {"WrongPlatform",
     [](Trial& t) {
       t.publish(Trial::statementFor(QStringLiteral("1.3.4"), t.installer, QStringLiteral("windows")));
     }},
    {"StatementNotAStatement",
     [](Trial& t) {
       const QByteArray text = "version 1.3.4\n";
       t.server.route("/files/kaltor-1.3.4.sh.statement", {200, {}, text});
       // Signed with the right key, so the refusal has to come from the form of the text and not
       // from its signature.
       t.server.route("/files/kaltor-1.3.4.sh.statement.sig", {200, {}, t.key.sign(text).toBase64()});
     }},
    {"SignedByAnotherKey",
     [](Trial& t) {
       const KeyPair other;
       t.publish(Trial::statementFor(QStringLiteral("1.3.4"), t.installer), "/files/kaltor-1.3.4.sh", &other);
     }},
    {"SignatureNotASignature",
     [](Trial& t) { t.server.route("/files/kaltor-1.3.4.sh.statement.sig", {200, {}, "garbage"}); }},
    {"Oversized", [](Trial& t) { t.options.maxDownloadBytes = 16; }},
    {"OversizedWithoutALength",
     [](Trial& t) {
       Server::Response r{200, {}, t.installer};
       // With no Content-Length to compare with the limit beforehand, the excess shows only in the
       // bytes received.
       r.withLength = false;
       t.server.route("/files/kaltor-1.3.4.sh", r);
       t.options.maxDownloadBytes = 16;
     }},
    {"OneByteAtATimeForever",
     [](Trial& t) {
       // Each byte comes well within the stall limit; the whole update's
       // limit ends it.
       Server::Response r{200, {}, t.installer};
       r.pieceBytes = 1;
       r.pieceMs = 100;
       t.server.route("/files/kaltor-1.3.4.sh", r);
       t.options.stallTimeoutMs = 60000;
       // At one byte every 100 ms about 15 bytes arrive in 1500 ms, while the script has more than
       // 24. The stall limit of 60 s is too long to be what ends the update.
       t.options.totalTimeoutMs = 1500;
     }},
    {"NoKeyConfigured", [](Trial& t) { t.options.publicKey.clear(); }},
    {"PlainHttpToARealHost", [](Trial& t) { t.downloadAddress = QStringLiteral("http://example.com/kaltor.sh"); }},
    {"AnotherScheme", [](Trial& t) { t.downloadAddress = QStringLiteral("file:///bin/sh"); }},
    {"RedirectToPlainHttpElsewhere",
     [](Trial& t) {
       t.server.route("/moved.sh", {302, {{"Location", "http://example.com/kaltor.sh"}}, {}});
       t.downloadAddress = t.server.url(QStringLiteral("/moved.sh")).toString();
       // A valid statement stands beside the redirecting address, so a missing statement is not
       // the reason for the refusal.
       t.publish(Trial::statementFor(QStringLiteral("1.3.4"), t.installer), "/moved.sh");
     }},
    {"ServerError", [](Trial& t) { t.server.route("/files/kaltor-1.3.4.sh", {500, {}, t.installer}); }},
    {"LatestIsNotASemanticVersion", [](Trial& t) { t.latest = QStringLiteral("1.3.4 beta"); }},
};

// Names each case after its Refusal, as in
// Downloads/SelfUpdaterRefuses.NothingRunsNothingIsLeftAndTheStatusIsError/EqualVersion.
INSTANTIATE_TEST_SUITE_P(Downloads, SelfUpdaterRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfUpdaterTest, TheInstallerStreamsToItsPrivateFileAndIsNeverHeldWhole) {
  Trial trial;
  // 4 MiB, of which the server sends the first 3 MiB and then nothing more.
  const QByteArray big(4 * 1024 * 1024, 'x');
  Server::Response r{200, {}, big};
  r.withLength = false;
  r.stallAfter = 3 * 1024 * 1024;
  trial.server.route("/files/kaltor-1.3.4.sh", r);
  trial.publish(Trial::statementFor(QStringLiteral("1.3.4"), big));
  // Driven by hand because run() waits for launched or error, and this test looks at the download
  // while it is under way.
  auto u = trial.updater();
  u->start();
  u->updateNow();
  // The bytes reach the private folder as they come: the largest file open
  // under it (the file is unnamed until complete, so it is found through
  // this process's open files).
  const auto onDisk = [&] {
    qint64 size = 0;
    // Entries here are symbolic links, and the link of an unnamed file points to a path that does
    // not exist. QDir::System is what makes such broken links appear in the list.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
      if (!fd.symLinkTarget().startsWith(trial.downloads)) continue;
      struct stat info {};
      // stat() through the /proc entry reaches the open file even though it has no name. A
      // descriptor closed since the listing makes the call fail and is passed over.
      if (::stat(QFile::encodeName(fd.absoluteFilePath()).constData(), &info) == 0) size = std::max<qint64>(size, info.st_size);
    }
    return size;
  };
  // All that came, but for what the file's write buffer may still hold: a
  // QFileDevice keeps writes of less than its 16 KiB buffer until it fills
  // (the tail of the 3 MiB stayed there when the network handed it over in
  // small reads).
  constexpr qint64 kFileBuffer = 16 * 1024;
  EXPECT_TRUE(QTest::qWaitFor([&] { return onDisk() >= 3 * 1024 * 1024 - kFileBuffer; }, test::kHangGuardMs))
      << onDisk();
  // The body is still incomplete, so the bytes counted above were written during the download and
  // not at its end.
  EXPECT_EQ(u->status(), SelfUpdater::Status::downloading);
  u.reset();
}

TEST_F(SelfUpdaterTest, AFullDiskEndsTheUpdateAndLeavesNothing) {
  test::FullFilesystem disk;
  // Under CI this skip fails the program unless its reason is one that test_main.cpp accepts.
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
  Trial trial;
  // Both are needed: leftovers() looks in `downloads`, while the updater uses the option, which
  // the constructor set from the old value.
  trial.downloads = disk.path();
  trial.options.downloadFolder = disk.path();
  ASSERT_TRUE(disk.fill());
  EXPECT_EQ(trial.run(), SelfUpdater::Status::error);
  // A full disk can stop the update when its private folder is made or later when the installer is
  // written, so either message will do.
  EXPECT_TRUE(trial.error.contains(QStringLiteral("cannot write the installer")) ||
              trial.error.contains(QStringLiteral("private folder")))
      << trial.error.toStdString();
  EXPECT_FALSE(trial.anythingRan());
  QStringList left = trial.leftovers();
  left.removeIf([](const QString& path) { return path.endsWith(QStringLiteral("/.filler")); });
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(SelfUpdaterTest, PlainHttpToARealHostIsNeverRequested) {
  Trial trial;
  trial.downloadAddress = QStringLiteral("http://example.com/kaltor.sh");
  trial.run();
  EXPECT_TRUE(trial.server.requests().isEmpty());
}

TEST_F(SelfUpdaterTest, NothingNewerOffersNothing) {
  Trial trial;
  // Equal, older, and a pre-release of the running 1.3.3, which semantic versioning orders before
  // 1.3.3 itself.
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
  // The status stays idle and does not become upToDate: no comparison was made.
  EXPECT_EQ(u->status(), SelfUpdater::Status::idle);
}

TEST_F(SelfUpdaterTest, AnEmptyChangelogIsAPlainOffer) {
  Trial trial;
  SelfUpdater::Sources sources;
  // Sources of its own, to offer 2.0.0 and check what changelog is asked for. downloadUrl stays
  // unset, as the test stops at the offer.
  sources.latestVersion = [](SelfUpdater::TextCallback done) { done(QStringLiteral("2.0.0")); };
  sources.changelog = [](const QString& latest, const QString& current, auto done) {
    EXPECT_EQ(latest, QStringLiteral("2.0.0"));
    // The running version is passed on whole, with its build part "+20".
    EXPECT_EQ(current, QStringLiteral("1.3.3+20"));
    done(QString());
  };
  SelfUpdater u(QStringLiteral("1.3.3+20"), QStringLiteral("Kaltor"), sources, trial.options);
  u.start();
  EXPECT_EQ(u.status(), SelfUpdater::Status::available);
  EXPECT_EQ(u.latestVersion(), QStringLiteral("2.0.0"));
}

TEST(UpdateStatementText, OnlyTheExactThreeLineFormReads) {
  const QByteArray digest(32, '\xab');
  const QByteArray hex = digest.toHex();
  const UpdateStatement good{QStringLiteral("1.3.4"), QStringLiteral("windows"), digest};
  // Pins the text byte by byte, since the signature is made over exactly these bytes.
  EXPECT_EQ(good.text(), "version: 1.3.4\nplatform: windows\nsha256: " + hex + "\n");
  const auto read = UpdateStatement::parse(good.text(), nullptr);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->version, good.version);
  EXPECT_EQ(read->platform, good.platform);
  EXPECT_EQ(read->sha256, digest);
  // Near misses of the accepted text. For example, hex.left(62) is valid hex but describes 31
  // bytes instead of 32.
  const QByteArray refused[] = {
      "version: 1.3.4\nplatform: windows\nsha256: " + hex,                  // no final line feed
      "platform: windows\nversion: 1.3.4\nsha256: " + hex + "\n",          // another order
      "version: 1.3.4\r\nplatform: windows\r\nsha256: " + hex + "\r\n",  // CR LF
      "version: 1.3.4\nplatform: windows\nsha256: " + hex + "\nextra: 1\n",
      "version: 1.3\nplatform: windows\nsha256: " + hex + "\n",
      "version: 1.3.4\nplatform: Win dows\nsha256: " + hex + "\n",
      "version: 1.3.4\nplatform: windows\nsha256: " + hex.left(62) + "\n",
      "version:1.3.4\nplatform: windows\nsha256: " + hex + "\n",
      "",
  };
  for (const QByteArray& text : refused) {
    // Declared anew for each text, so a message found below comes from this parse and not from an
    // earlier one.
    QString error;
    EXPECT_FALSE(UpdateStatement::parse(text, &error)) << text.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(SelfUpdaterKey, DecodesBase64AndHexOnly) {
  const QByteArray raw(32, '\x07');
  EXPECT_EQ(SelfUpdater::decodePublicKey(QString::fromLatin1(raw.toBase64())), raw);
  // The 64 hex digits are also valid base64, which would decode to 48 bytes; the expected result
  // is the 32-byte key.
  EXPECT_EQ(SelfUpdater::decodePublicKey(QString::fromLatin1(raw.toHex())), raw);
  EXPECT_TRUE(SelfUpdater::decodePublicKey(QString()).isEmpty());
  EXPECT_TRUE(SelfUpdater::decodePublicKey(QStringLiteral("not a key")).isEmpty());
  // Well-formed base64, but of 31 bytes, one short of a key.
  EXPECT_TRUE(SelfUpdater::decodePublicKey(QString::fromLatin1(QByteArray(31, 'a').toBase64())).isEmpty());
}

}  // namespace
}  // namespace kaltor
