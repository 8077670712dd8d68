// A QML warning from one of our modules is a fault: a TypeError or
// ReferenceError thrown in a handler, a binding loop, or a value that could
// not be assigned. So is a warning with which Qt refuses a call of ours: a
// connection it cannot make, a style set after the controls were loaded.
// Qt only prints them and goes on, so the tests watch for them: the test
// mains install a message handler that fails the running test (GoogleTest)
// or the whole program (Qt Quick Test), and the tests that run the real
// program look for them in its standard error.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

#ifdef QT_QUICK_LIB
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

#include "ci_skips.h"
#endif

namespace kaltor::test {

// True when `line` (a message, after its category and file when it has
// them, as Qt prints it) is a fault reported from a QML file of ours, or a
// call that Qt refused.
inline bool isQmlFault(const QString& line) {
  static const char* const kRefusedCalls[] = {
      "qt.core.qobject.connect: ",  // every connection Qt cannot make
      "QQuickStyle::setStyle() must be called before loading QML",
      "Cannot set activeFocusOnTab to false once item is the active focus item",
  };
  for (const char* refused : kRefusedCalls) {
    if (line.contains(QLatin1String(refused))) return true;
  }
  if (!line.contains(QLatin1String("qrc:/qt/qml/Kaltor/"))) return false;
  static const char* const kFaults[] = {"TypeError", "ReferenceError", "Binding loop detected", "Unable to assign"};
  for (const char* fault : kFaults) {
    if (line.contains(QLatin1String(fault))) return true;
  }
  return false;
}

// The fault lines in a program's output, one per line.
inline QStringList qmlFaultsIn(const QString& output) {
  QStringList faults;
  for (const QString& line : output.split(QLatin1Char('\n'))) {
    if (isQmlFault(line)) faults << line;
  }
  return faults;
}

namespace qml_faults_detail {
inline QtMessageHandler& previous() {
  static QtMessageHandler handler = nullptr;
  return handler;
}
inline QMutex& mutex() {
  static QMutex m;
  return m;
}
inline QStringList& seen() {
  static QStringList faults;
  return faults;
}
inline void (*&onFault())(const QString&) {
  static void (*report)(const QString&) = nullptr;
  return report;
}
inline void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt passes the file in the context for some warnings and in the text for
  // others; the category as it prints it ("qt.core.qobject.connect: ").
  QString line = QString::fromUtf8(context.file ? context.file : "") + QLatin1Char(' ') + message;
  if (context.category && qstrcmp(context.category, "default") != 0)
    line.prepend(QString::fromUtf8(context.category) + QStringLiteral(": "));
  if (type != QtDebugMsg && type != QtInfoMsg && isQmlFault(line)) {
    {
      QMutexLocker lock(&mutex());
      seen() << message;
    }
    if (onFault()) onFault()(message);
  }
  if (previous()) previous()(type, context, message);
}
}  // namespace qml_faults_detail

// Installs the handler; `report` (if any) runs for each fault as it happens.
inline void installQmlFaultHandler(void (*report)(const QString&) = nullptr) {
  qml_faults_detail::onFault() = report;
  qml_faults_detail::previous() = qInstallMessageHandler(&qml_faults_detail::handle);
}

// The faults seen since the handler was installed.
inline QStringList qmlFaultsSeen() {
  QMutexLocker lock(&qml_faults_detail::mutex());
  return qml_faults_detail::seen();
}

// The end of a Qt Quick Test program: its result, or a failure when any
// fault was seen (each one printed), whatever the test functions said.
inline int withQmlFaults(int result) {
  const QStringList faults = qmlFaultsSeen();
  for (const QString& fault : faults) std::fprintf(stderr, "FAIL: a QML fault of ours: %s\n", qPrintable(fault));
  return faults.isEmpty() ? result : (result != 0 ? result : 1);
}

}  // namespace kaltor::test

#ifdef QUICK_TEST_SOURCE_DIR
#define KALTOR_QUICK_TEST_SOURCE_DIR QUICK_TEST_SOURCE_DIR
#else
#define KALTOR_QUICK_TEST_SOURCE_DIR nullptr
#endif

#ifdef QT_QUICK_LIB
namespace kaltor::test {

// Qt Quick frees the scene graph's textures of images that were dropped when
// a window is destroyed (its pixmap cache purge) only at the next frame that
// any window draws. After Qt Quick Test's last test file none comes, and they
// would be left behind: a window of the harness draws that frame.
inline void drawOneMoreFrame() {
  QQuickWindow window;
  window.resize(8, 8);
  window.show();
  QEventLoop loop;
  QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // against a hang
  loop.exec();
}

// A Qt Quick Test run as CI treats its skips (ci_skips.h). Under CI, and
// unless the command line chooses the outputs itself, the run also writes
// its log to a file of its own (Qt Test's "-o <file>,txt", beside the usual
// log on standard output), where each skipped case is a "SKIP" line with its
// reason: a skip CI does not accept fails the program.
class QuickTestRun {
 public:
  QuickTestRun(int argc, char** argv) : arguments_(argv, argv + argc) {
    bool outputsChosen = false;
    for (int i = 1; i < argc; ++i) outputsChosen = outputsChosen || qstrcmp(argv[i], "-o") == 0;
    if (underCi() && !outputsChosen && logFolder_.isValid()) {
      log_ = logFolder_.filePath(QStringLiteral("log.txt"));
      logArgument_ = QFile::encodeName(log_) + ",txt";
      arguments_.insert(arguments_.end(), {option_.data(), logArgument_.data(), option_.data(), standardOutput_.data()});
    }
    arguments_.push_back(nullptr);
  }

  int argc() const { return static_cast<int>(arguments_.size()) - 1; }
  char** argv() { return arguments_.data(); }

  // The program's result: `result`, or a failure when a case skipped for a
  // reason CI does not accept (each one printed).
  int withSkips(int result) const {
    if (log_.isEmpty()) return result;
    QFile log(log_);
    if (!log.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "FAIL: the log of the run (%s) cannot be read under CI\n", qPrintable(log_));
      return result != 0 ? result : 1;
    }
    bool refused = false;
    for (const QByteArray& line : log.readAll().split('\n')) {
      if (!line.startsWith("SKIP")) continue;
      const QString skip = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
      if (skipAcceptedUnderCi(skip)) continue;
      std::fprintf(stderr, "FAIL: skipped under CI: %s\n", qPrintable(skip));
      refused = true;
    }
    return refused && result == 0 ? 1 : result;
  }

 private:
  QByteArray option_ = "-o";
  QByteArray standardOutput_ = "-,txt";
  QTemporaryDir logFolder_;
  QString log_;
  QByteArray logArgument_;
  std::vector<char*> arguments_;
};

}  // namespace kaltor::test
#endif

// QUICK_TEST_MAIN_WITH_SETUP with the fault handler installed and skips
// treated as CI treats them. The application is made here (Qt Quick Test
// makes one only when there is none), so that it outlives the run for
// drawOneMoreFrame().
#define KALTOR_QUICK_TEST_MAIN(name, QuickTestSetupClass)                                              \
  int main(int argc, char** argv) {                                                                    \
    kaltor::test::installQmlFaultHandler();                                                            \
    QGuiApplication app(argc, argv);                                                                   \
    QTEST_SET_MAIN_SOURCE_PATH                                                                         \
    QuickTestSetupClass setup;                                                                         \
    kaltor::test::QuickTestRun run(argc, argv);                                                        \
    const int result =                                                                                 \
        quick_test_main_with_setup(run.argc(), run.argv(), #name, KALTOR_QUICK_TEST_SOURCE_DIR, &setup); \
    kaltor::test::drawOneMoreFrame();                                                                  \
    return kaltor::test::withQmlFaults(run.withSkips(result));                                         \
  }
