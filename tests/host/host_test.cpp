// Runs the real host program from a temporary folder laid out like build/bin.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>

#include <signal.h>

#include "common_test_support.h"
#include "real_program.h"

namespace {

// Lays out a copy of the host program in a temporary folder, starts it as a child process on Qt's
// offscreen platform, and judges it by its exit code, its standard error and the files it writes.
// layOut comes first, as it puts the program and its application library where run() and the
// signal test start them. Most cases go through run(), which waits for the end; the signal test
// handles its own process because it has to act while the program is up. Settings reach the child
// as arguments and environment variables.
struct ProcessRun {
  // Stays -1 for a program that crashed or was ended by a signal, so that cannot pass for an
  // ordinary exit code.
  int exitCode = -1;
  bool finished = false;
  QString err;
};

class HostTest : public ::testing::Test {
 protected:

  // kaltor and every shared library beside it; data/app.so as asked.
  enum class App { None, Fixture, NotALibrary };
  // Call it once in a test: QFile::copy does not overwrite, so a second call would fail on the
  // files already there. With None not even the data folder is made.
  void layOut(App app) {
    ASSERT_TRUE(dir.isValid());
    const QDir bin(QStringLiteral(KALTOR_BIN_DIR));
    QStringList files = bin.entryList({QStringLiteral("*.so")}, QDir::Files);
    files << QStringLiteral("kaltor");
    for (const QString& f : files) ASSERT_TRUE(QFile::copy(bin.filePath(f), dir.filePath(f))) << f.toStdString();
    if (app == App::None) return;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    const QString target = dir.filePath(QStringLiteral("data/app.so"));
    if (app == App::Fixture) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(KALTOR_FIXTURE_APP), target));
    } else {
      // The file is flushed and closed when it goes out of scope, so the bytes are on disk before
      // the program starts.
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("garbage");
    }
  }

  // Entries of environment have the form NAME=value and are applied last, so a test can override
  // the defaults set here. Check finished before exitCode: after a timeout the process is killed
  // without waiting, and its exit code means nothing.
  ProcessRun run(const QStringList& arguments, const QStringList& environment = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A data folder of its own (where the instance lock lives), so no other
    // running instance takes this start over.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home-data")));
    // The name ends at the first equals sign and the value is all that follows, so a value such as
    // a path may contain further ones.
    for (const QString& kv : environment) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::rootPath());  // runs from any folder
    process.start(dir.filePath(QStringLiteral("kaltor")), arguments);
    ProcessRun r;
    r.finished = process.waitForFinished(60000);
    if (!r.finished) process.kill();
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.err = QString::fromUtf8(process.readAllStandardError());
    // Applies to the runs that should fail too: exiting with 1 does not excuse a fault in the
    // output.
    kaltor::test::expectNoFaultsIn(r.err);
    return r;
  }

  // Serves as the program's folder, its HOME and its runtime folder, and goes away with the
  // fixture, so nothing a test writes there reaches the next test.
  QTemporaryDir dir;
};

struct FailureCase {
  const char* name;
  // An int because App is a protected member of HostTest and cannot be named here. The values
  // follow the enum's order, 0 for None, 1 for Fixture and 2 for NotALibrary, so reordering App
  // changes the cases.
  int app;  // HostTest::App
  QStringList arguments;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HostFailureTest : public HostTest, public ::testing::WithParamInterface<FailureCase> {};

// A missing library, a file that cannot be loaded and an entry point that reports failure must
// look the same from outside: exit code 1 and one message.
TEST_P(HostFailureTest, ExitsWithOneAndExplains) {
  layOut(static_cast<App>(GetParam().app));
  const ProcessRun r = run(GetParam().arguments);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Failed to create view controller."))) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, HostFailureTest,
                         ::testing::Values(FailureCase{"noAppLibrary", 0, {}},
                                           FailureCase{"appLibraryNotALibrary", 2, {}},
                                           FailureCase{"entryPointFails", 1, {QStringLiteral("--fail-entry")}}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(HostTest, OpensTheKaltorWindowPassesArgumentsAndExitsZeroWhenClosed) {
  layOut(App::Fixture);
  const QString report = dir.filePath(QStringLiteral("report.txt"));
  // The non-ASCII arguments show that the text survives the way through the host, and the empty
  // one that it is not dropped.
  const QStringList arguments{QStringLiteral("--close-after-first-frame"), QStringLiteral("--report=") + report,
                              QString::fromUtf8("ünïcödé"), QString::fromUtf8("بسم الله"), QString()};
  const ProcessRun r = run(arguments);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Skipping empty parts removes the piece after the last line break. The empty argument is still
  // there, since its line reads "arg=".
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  QStringList expected{QStringLiteral("title=Kaltor"), QStringLiteral("size=1280x800"), QStringLiteral("visible=1"),
                       QStringLiteral("style=Material")};
  for (const QString& a : arguments) expected << QStringLiteral("arg=") + a;
  // The plug-ins answer through the host's registration, also to a call the
  // application made while the engine was starting.
  expected << QStringLiteral("entry.window_manager.getSize=ok");
  expected << QStringLiteral("window_manager.getSize=ok:1280x800");
  // Four window lines, five arguments and two getSize answers make 11 expected lines, and the
  // screens line makes at least 12. That last one depends on the display, so only its start is
  // compared.
  ASSERT_GE(lines.size(), expected.size() + 1);
  EXPECT_EQ(lines.mid(0, expected.size()), expected);
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("display_info.getScreens=ok:"))) << lines.last().toStdString();
}

// SIGTERM and SIGINT end the program as a closed window does: the event loop
// ends, the application hears that it is quitting, and the program exits 0
// by itself (not killed by the signal), so what runs at a normal exit runs.
class HostSignalTest : public HostTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostSignalTest, EndsTheProgramAsAWindowCloseDoes) {
  layOut(App::Fixture);
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
  // The timing line is the sign that the first frame is out. A signal sent sooner could arrive
  // while the program is still starting.
  env.insert(QStringLiteral("KALTOR_STARTUP_TIMING"), QStringLiteral("1"));
  process.setProcessEnvironment(env);
  process.start(dir.filePath(QStringLiteral("kaltor")), QStringList());
  QString err;
  // Also stops when the program has ended, so an early exit shows at once with its output instead
  // of after the full wait. The short wait inside lets QProcess serve its pipes, and standard
  // error is then read whatever it returned.
  ASSERT_TRUE(kaltor::test::waitUntil([&] {
    process.waitForReadyRead(50);
    err += QString::fromUtf8(process.readAllStandardError());
    return err.contains(QStringLiteral("startup: first frame after")) || process.state() == QProcess::NotRunning;
  })) << err.toStdString();
  ASSERT_EQ(process.state(), QProcess::Running) << err.toStdString();

  ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), GetParam()), 0);
  const bool ended = process.waitForFinished(kaltor::test::kHangGuardMs);
  if (!ended) process.kill();
  // Adds to what the loop has already taken out of the pipe, so the checks below see the whole
  // output.
  err += QString::fromUtf8(process.readAllStandardError());
  ASSERT_TRUE(ended) << err.toStdString();
  // A process ended by the signal itself would report CrashExit here.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
  // Printed by the fixture application, so it shows that the application heard of the quit and not
  // just that the process ended.
  EXPECT_TRUE(err.contains(QStringLiteral("fixture: quitting"))) << err.toStdString();
  kaltor::test::expectNoFaultsIn(err);
}

INSTANTIATE_TEST_SUITE_P(Signals, HostSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST_F(HostTest, StartupTimingIsPrintedOnlyWhenAsked) {
  layOut(App::Fixture);
  const QRegularExpression line(QStringLiteral("startup: first frame after (\\d+) ms"));
  for (const bool asked : {true, false}) {
    // Makes both runs end by themselves; without it the window would stay open until run() gives
    // up.
    QStringList env{QStringLiteral("KALTOR_EXIT_AFTER_FIRST_FRAME=1")};
    if (asked) env << QStringLiteral("KALTOR_STARTUP_TIMING=1");
    const ProcessRun r = run({}, env);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto match = line.match(r.err);
    EXPECT_EQ(match.hasMatch(), asked) << r.err.toStdString();
    if (asked) {
      EXPECT_GT(match.captured(1).toInt(), 0);
    }
  }
}

TEST_F(HostTest, ScreenshotWritesThePngAtTheAskedSizeAndQuits) {
  layOut(App::Fixture);
  const QString shot = dir.filePath(QStringLiteral("shot.png"));
  const ProcessRun r =
      run({}, {QStringLiteral("KALTOR_SCREENSHOT=") + shot, QStringLiteral("KALTOR_SCREENSHOT_DELAY_MS=0"),
               QStringLiteral("KALTOR_WINDOW_SIZE=800x600")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  // The size asked for differs from the 1280x800 the window has otherwise, so a match shows that
  // the setting was followed.
  EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(800, 600));

  // The folder does not exist, so the image cannot be saved. The program must still end by itself,
  // and say so with exit code 1.
  const ProcessRun unwritable = run({}, {QStringLiteral("KALTOR_SCREENSHOT=/nonexistent/dir/shot.png"),
                                         QStringLiteral("KALTOR_SCREENSHOT_DELAY_MS=0")});
  ASSERT_TRUE(unwritable.finished);
  EXPECT_EQ(unwritable.exitCode, 1) << "a screenshot that was not written is not a success";
}

}  // namespace
