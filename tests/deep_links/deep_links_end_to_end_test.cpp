// The real program started again and again on one data folder: only one
// start becomes the window, every later one hands its link over and exits 0
// once the window took it, ten at once included, and one started with
// another runtime folder as well; a frozen window holds a start a few
// seconds, the start tells the user, and the thawed window never acts on
// that link; links longer than 64 KiB are refused, never cut. Also the
// scheme registration script against a private XDG tree (opened with plain
// xdg-open), and the desktop entry that `cmake --install` lays out.
#include <gtest/gtest.h>

#include "common_test_support.h"
#include "real_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kaltor::test::kProgram;
using kaltor::test::RealProgram;

class DeepLinksEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(RealProgram::prepare(dir.path()));
  }
  QTemporaryDir dir;
};

TEST_F(DeepLinksEndToEnd, SecondStartHandsItsLinkToTheRunningWindowAndExitsZero) {
  RealProgram first(dir.path(), {});
  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /athkaar\n"))) << first.err().toStdString();

  RealProgram second(dir.path(), {QStringLiteral("kaltor:///settings?token=secret")});
  ASSERT_TRUE(second.finished(30000)) << second.err().toStdString();
  EXPECT_EQ(second.exitCode(), 0) << second.err().toStdString();
  // The second start never ran an application of its own.
  EXPECT_FALSE(second.err().contains(QStringLiteral("route: "))) << second.err().toStdString();

  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /settings\n"))) << first.err().toStdString();
  EXPECT_EQ(first.routes().last(), QStringLiteral("/settings"));
  // The link is logged without its query.
  EXPECT_TRUE(first.err().contains(QStringLiteral("Deep link received: kaltor:///settings")))
      << first.err().toStdString();
  EXPECT_FALSE(first.err().contains(QStringLiteral("secret")));

  // A second link goes through as well: the running window keeps listening.
  RealProgram third(dir.path(), {QStringLiteral("kaltor:///login")});
  ASSERT_TRUE(third.finished(30000));
  EXPECT_EQ(third.exitCode(), 0);
  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /login\n"))) << first.err().toStdString();
}

TEST_F(DeepLinksEndToEnd, StartLinkIsRoutedOnceAndTheSplashDoesNotOverrideIt) {
  RealProgram first(dir.path(), {QStringLiteral("kaltor:///settings")});
  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /settings\n"))) << first.err().toStdString();
  // Longer than the splash's whole sequence: nothing goes anywhere else.
  QThread::msleep(2500);
  const QStringList routes = first.routes();
  EXPECT_EQ(routes.last(), QStringLiteral("/settings")) << routes.join(' ').toStdString();
  EXPECT_EQ(routes.count(QStringLiteral("/settings")), 1) << routes.join(' ').toStdString();
}

TEST_F(DeepLinksEndToEnd, TenSimultaneousStartsGiveOneWindowAndEveryLinkArrives) {
  std::vector<std::unique_ptr<RealProgram>> starts;
  // The window answers once it runs; on a busy machine that may take a while.
  for (int i = 0; i < 10; ++i)
    starts.push_back(std::make_unique<RealProgram>(dir.path(), QStringList{QStringLiteral("kaltor:///probe-%1").arg(i)},
                                                   QStringList{QStringLiteral("KALTOR_HANDOFF_TIMEOUT_MS=60000")}));
  // Nine hand their link over and exit 0; one stays as the window.
  RealProgram* window = nullptr;
  QElapsedTimer clock;
  clock.start();
  int exited = 0;
  while (exited < 9 && clock.elapsed() < 120000) {
    exited = 0;
    for (auto& start : starts) {
      start->finished(50);
      if (!start->running()) ++exited;
    }
  }
  for (auto& start : starts) {
    if (start->running()) {
      EXPECT_EQ(window, nullptr) << "a second window";
      window = start.get();
    } else {
      EXPECT_EQ(start->exitCode(), 0) << start->err().toStdString();
      EXPECT_FALSE(start->err().contains(QStringLiteral("route: "))) << start->err().toStdString();
    }
  }
  ASSERT_EQ(exited, 9);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(window->waitFor(QStringLiteral("Deep link received: kaltor:///probe-%1\n").arg(i)))
        << window->err().toStdString();
  }
}

// A frozen window: a later start waits a few seconds (the hand-over's own
// limit, not the test's), tells the user in a window of its own and does not
// run; the thawed window drops that start's link and takes later ones.
TEST_F(DeepLinksEndToEnd, AFrozenWindowHoldsAStartAFewSecondsAndNeverActsOnItsLinkLater) {
  RealProgram first(dir.path(), {});
  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /athkaar\n"))) << first.err().toStdString();
  ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGSTOP), 0);

  RealProgram second(dir.path(), {QStringLiteral("kaltor:///settings")});
  const bool told = second.waitFor(QStringLiteral("Kaltor is already running but is not responding"));
  // Still there: its message waits for the user.
  const bool waiting = second.running();
  ::kill(static_cast<pid_t>(first.pid()), SIGCONT);
  ASSERT_TRUE(told) << second.err().toStdString();
  EXPECT_TRUE(waiting);
  // It never ran an application of its own.
  EXPECT_FALSE(second.err().contains(QStringLiteral("route: "))) << second.err().toStdString();

  // Thawed, the window drops that link and takes links again.
  EXPECT_TRUE(first.waitFor(QStringLiteral("Deep link dropped: the start that sent it gave up waiting")))
      << first.err().toStdString();
  RealProgram third(dir.path(), {QStringLiteral("kaltor:///login")});
  ASSERT_TRUE(third.finishedBeside(first, 60000));
  EXPECT_EQ(third.exitCode(), 0) << third.err().toStdString();
  EXPECT_TRUE(first.waitFor(QStringLiteral("route: /login\n"))) << first.err().toStdString();
  EXPECT_FALSE(first.routes().contains(QStringLiteral("/settings"))) << first.routes().join(' ').toStdString();
}

// A link longer than 64 KiB is never cut: as the start link, or handed over
// by a later start, it is refused and the window says so.
TEST_F(DeepLinksEndToEnd, LinksUpTo64KiBArriveWholeAndLongerOnesAreRefused) {
  const QString longest = QStringLiteral("kaltor:///") + QString(64 * 1024 - 10, QLatin1Char('a'));
  RealProgram first(dir.path(), {longest + QLatin1Char('a')});
  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /athkaar\n"))) << first.err().left(2000).toStdString();
  EXPECT_TRUE(first.err().contains(QStringLiteral("Deep link refused: longer than 65536 bytes")));
  EXPECT_TRUE(first.waitFor(QStringLiteral("Deep link refused: too long\n"))) << first.err().right(2000).toStdString();
  EXPECT_FALSE(first.err().contains(QStringLiteral("Deep link received: ")));

  RealProgram second(dir.path(), {longest});
  ASSERT_TRUE(second.finishedBeside(first, 60000));
  EXPECT_EQ(second.exitCode(), 0) << second.err().left(2000).toStdString();
  EXPECT_TRUE(first.waitFor(QStringLiteral("Deep link received: ") + longest + QLatin1Char('\n')))
      << first.err().right(2000).toStdString();

  RealProgram third(dir.path(), {longest + QLatin1Char('a')});
  ASSERT_TRUE(third.finishedBeside(first, 60000));
  EXPECT_EQ(third.exitCode(), 0) << third.err().left(2000).toStdString();
  EXPECT_TRUE(kaltor::test::waitUntil(
      [&] { return first.err().count(QStringLiteral("Deep link refused: too long\n")) == 2; }))
      << first.err().right(2000).toStdString();
  EXPECT_EQ(first.err().count(QStringLiteral("Deep link received: ")), 1);
}

// Another runtime folder (an open one, or none, falling back to a shared
// temporary folder) does not make a second copy: the lock and the socket
// live in the data folder, beside the preferences.
TEST_F(DeepLinksEndToEnd, AStartWithAnotherRuntimeFolderHandsOverToTheRunningWindow) {
  RealProgram first(dir.path(), {});
  ASSERT_TRUE(first.waitFor(QStringLiteral("route: /athkaar\n"))) << first.err().toStdString();
  const QString data = dir.path() + QStringLiteral("/home/.local/share/com.vestrin/Kaltor");
  EXPECT_TRUE(QFile::exists(data + QStringLiteral("/kaltor.lock")));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/kaltor.socket")));

  const QString open = RealProgram::layOutUnusableRuntimeFolders(dir.path());
  ASSERT_FALSE(open.isEmpty());
  const struct {
    const char* name;
    QStringList environment;
    const char* link;
  } starts[] = {
      {"an open runtime folder", {QStringLiteral("XDG_RUNTIME_DIR=") + open, QStringLiteral("TMPDIR=") + dir.path()},
       "kaltor:///settings"},
      {"no runtime folder", {QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR=") + dir.path()},
       "kaltor:///login"},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.name);
    RealProgram second(dir.path(), {QString::fromLatin1(start.link)}, start.environment);
    ASSERT_TRUE(second.finishedBeside(first, 60000)) << second.err().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.err().toStdString();
    EXPECT_FALSE(second.err().contains(QStringLiteral("route: "))) << second.err().toStdString();
    const QString route = QUrl(QString::fromLatin1(start.link)).path();
    EXPECT_TRUE(first.waitFor(QStringLiteral("route: ") + route + QLatin1Char('\n'))) << first.err().toStdString();
  }
}

// The registration script against a private XDG tree, read back with xdg-mime.
TEST(SchemeRegistration, RegisterSchemeMakesKaltorTheHandlerOfKaltorLinks) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) GTEST_SKIP() << "xdg-mime missing";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), dir.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + "/data");
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + "/config");
  env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));

  QProcess script;
  script.setProcessEnvironment(env);
  script.start(QStringLiteral(KALTOR_SOURCE_DIR "/scripts/register-scheme"), {kProgram});
  ASSERT_TRUE(script.waitForFinished(30000));
  ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

  const QByteArray entry = [&] {
    QFile f(dir.path() + "/data/applications/kaltor.desktop");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_TRUE(entry.contains("MimeType=x-scheme-handler/kaltor;\n")) << entry.toStdString();
  EXPECT_TRUE(entry.contains("Exec=" + QFileInfo(kProgram).canonicalFilePath().toUtf8() + " %u\n") ||
              entry.contains("Exec=" + QDir::cleanPath(kProgram).toUtf8() + " %u\n"))
      << entry.toStdString();

  QProcess query;
  query.setProcessEnvironment(env);
  query.start(QStringLiteral("xdg-mime"), {"query", "default", "x-scheme-handler/kaltor"});
  ASSERT_TRUE(query.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(), QStringLiteral("kaltor.desktop"));

  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (!validator.isEmpty()) {
    QProcess validate;
    validate.start(validator, {dir.path() + "/data/applications/kaltor.desktop"});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  }
}

TEST(SchemeRegistration, RefusesAProgramPathTheExecLineCannotCarry) {
  for (const char* folder : {"a$b", "with space", "a\"b", "tilde~"}) {
    SCOPED_TRACE(folder);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString odd = dir.path() + "/" + QString::fromUtf8(folder);
    ASSERT_TRUE(QDir().mkpath(odd));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KALTOR_SOURCE_DIR "/scripts/register-scheme"), odd + "/kaltor"));  // any executable
    QFile::setPermissions(odd + "/kaltor", QFile::ReadOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + "/data");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + "/config");
    QProcess script;
    script.setProcessEnvironment(env);
    script.start(QStringLiteral(KALTOR_SOURCE_DIR "/scripts/register-scheme"), {odd + "/kaltor"});
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_NE(script.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/data/applications/kaltor.desktop"));
  }
}

// After registering, plain xdg-open without a desktop environment (its
// generic mode, which reads the Exec line itself) starts the program with
// the link.
TEST(SchemeRegistration, PlainXdgOpenWithoutADesktopStartsTheProgramWithTheLink) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) GTEST_SKIP() << "xdg-open missing";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A stand-in program that writes down what it was given.
  const QString program = dir.filePath(QStringLiteral("bin/kaltor"));
  const QString record = dir.filePath(QStringLiteral("arguments"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
  {
    QFile stub(program);
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n");
  }
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), dir.path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + "/data");
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + "/config");
  env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.path() + "/none");
  env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
  env.remove(QStringLiteral("DESKTOP_SESSION"));
  env.remove(QStringLiteral("KDE_FULL_SESSION"));
  env.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
  env.remove(QStringLiteral("BROWSER"));
  // The generic mode opens links only with a display named; nothing connects to it.
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));

  QProcess script;
  script.setProcessEnvironment(env);
  script.start(QStringLiteral(KALTOR_SOURCE_DIR "/scripts/register-scheme"), {program});
  ASSERT_TRUE(script.waitForFinished(30000));
  ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

  QProcess open;
  open.setProcessEnvironment(env);
  open.start(QStringLiteral("xdg-open"), {QStringLiteral("kaltor:///settings?tab=1")});
  ASSERT_TRUE(open.waitForFinished(30000));
  EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
  QFile given(record);
  ASSERT_TRUE(QTest::qWaitFor([&] { return given.exists() && given.size() > 0; }, kaltor::test::kHangGuardMs));
  ASSERT_TRUE(given.open(QIODevice::ReadOnly));
  EXPECT_EQ(given.readAll(), "kaltor:///settings?tab=1\n");
}

// `cmake --install` into a temporary prefix lays out the program and the
// desktop entry pointing at the installed program.
TEST(Install, LaysOutTheDesktopEntryForTheInstalledProgram) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  QProcess install;
  install.start(QStringLiteral(KALTOR_CMAKE_COMMAND),
                {"--install", QStringLiteral(KALTOR_BUILD_DIR), "--prefix", prefix.path()});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo(prefix.path() + "/bin/kaltor").isExecutable());
  EXPECT_TRUE(QFileInfo::exists(prefix.path() + "/bin/data/app.so"));
  QFile entry(prefix.path() + "/share/applications/kaltor.desktop");
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QByteArray text = entry.readAll();
  EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/kaltor;\n"));
  EXPECT_TRUE(text.contains("Exec=" + prefix.path().toUtf8() + "/bin/kaltor %u\n")) << text.toStdString();
}

// A prefix the Exec line cannot carry unquoted is refused, not quoted.
TEST(Install, RefusesAPrefixTheExecLineCannotCarry) {
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString prefix = base.filePath(QStringLiteral("with space"));
  QProcess install;
  install.start(QStringLiteral(KALTOR_CMAKE_COMMAND), {"--install", QStringLiteral(KALTOR_BUILD_DIR), "--prefix", prefix});
  ASSERT_TRUE(install.waitForFinished(120000));
  EXPECT_NE(install.exitCode(), 0);
  EXPECT_TRUE(install.readAllStandardError().simplified().contains("Exec line cannot carry"));
  EXPECT_FALSE(QFile::exists(prefix + "/share/applications/kaltor.desktop"));
}

}  // namespace
