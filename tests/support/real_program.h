// The real `kaltor` program of the build, run by tests that need the whole
// application: offscreen, with a home and runtime folder of its own, and
// with the test tree's route log on. A run still going at the end is ended
// as a closed window ends it (SIGTERM), and must then exit by itself. A
// QML fault of ours (qml_faults.h) or a sanitizer report in its standard
// error fails the test.
#pragma once

#include <gtest/gtest.h>

#include "common_test_support.h"
#include "qml_faults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kaltor::test {

inline const QString kProgram = QStringLiteral(KALTOR_BIN_DIR "/kaltor");

// The lines of a program's output that report a fault found by
// AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer (the test
// tree builds every program with them).
inline QStringList sanitizerReportsIn(const QString& output) {
  static const QRegularExpression report(
      QStringLiteral("ERROR: AddressSanitizer|ERROR: LeakSanitizer|: runtime error: |SUMMARY: \\w+Sanitizer"));
  QStringList lines;
  for (const QString& line : output.split(QLatin1Char('\n'))) {
    if (report.match(line).hasMatch()) lines << line;
  }
  return lines;
}

// What a test says about a program's output: each QML fault of ours and
// each sanitizer report fails it.
inline void expectNoFaultsIn(const QString& output, const char* program = "kaltor") {
  for (const QString& fault : qmlFaultsIn(output)) ADD_FAILURE() << "a QML fault of ours in " << program << ": " << fault.toStdString();
  if (const QStringList reports = sanitizerReportsIn(output); !reports.isEmpty()) {
    // The whole report from its first line: the stacks follow it.
    ADD_FAILURE() << "a sanitizer report in " << program << "'s output:\n"
                  << output.mid(output.indexOf(reports.first())).left(30000).toStdString();
  }
}

// Ends a running program as a closed window ends it (SIGTERM: it closes its
// window and leaves its event loop) and waits for it. Empty when it then
// exited by itself, with the code that closing its window gives (exitCode());
// otherwise what went wrong (it is killed when it does not end within the
// hang guard).
inline QString endAsAWindowClose(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return {};
  process.terminate();  // SIGTERM
  if (!process.waitForFinished(kHangGuardMs)) {
    process.kill();
    process.waitForFinished(kHangGuardMs);
    return QStringLiteral("it did not end within %1 ms of SIGTERM and was killed").arg(kHangGuardMs);
  }
  if (process.exitStatus() != QProcess::NormalExit) return QStringLiteral("it was ended by SIGTERM instead of closing");
  return {};
}

// One run of the real program under `root` (home, data and runtime
// folder), with "NAME=value" entries added to its environment; its standard
// error is collected as it comes. Runs under one root share the data
// folder, and so the one instance that owns it.
class RealProgram {
 public:
  // Makes `root`'s home and its private runtime folder (0700, as a
  // session's is).
  static bool prepare(const QString& root) {
    const QString run = root + QStringLiteral("/run");
    return QDir().mkpath(run) && QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
           QDir().mkpath(root + QStringLiteral("/home"));
  }

  // Lays out, under `root`, runtime folders other than the prepared one: one
  // open to others (returned, for XDG_RUNTIME_DIR) and, with `root` as the
  // temporary folder (TMPDIR), a kaltor-runtime-<uid> open to all, where an
  // older program fell back to without a private runtime folder. Empty when
  // they cannot be made.
  static QString layOutUnusableRuntimeFolders(const QString& root) {
    const QString open = root + QStringLiteral("/open");
    const QString fallback = root + QStringLiteral("/kaltor-runtime-%1").arg(::getuid());
    const bool made = QDir().mkdir(open) && ::chmod(QFile::encodeName(open).constData(), 0755) == 0 &&
                      QDir().mkdir(fallback) && ::chmod(QFile::encodeName(fallback).constData(), 0777) == 0;
    return made ? open : QString();
  }

  RealProgram(const QString& root, const QStringList& arguments, const QStringList& environment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/.local/share"));
    env.insert(QStringLiteral("KALTOR_TEST_ROUTE_LOG"), QStringLiteral("1"));
    for (const QString& kv : environment) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(kProgram, arguments);
  }
  ~RealProgram() {
    stop();
    expectNoFaultsIn(err());
  }

  // Ends the program, when it still runs, as a closed window ends it; it
  // must exit by itself (a test failure otherwise).
  void stop() {
    if (const QString wrong = endAsAWindowClose(process_); !wrong.isEmpty())
      ADD_FAILURE() << "kaltor: " << wrong.toStdString() << "\n" << err().toStdString();
  }

  // Waits until standard error holds `text`; false after `ms`.
  bool waitFor(const QString& text, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!stderr_.contains(text)) {
      if (timer.elapsed() > ms || process_.state() == QProcess::NotRunning) {
        stderr_ += QString::fromUtf8(process_.readAllStandardError());
        return stderr_.contains(text);
      }
      process_.waitForReadyRead(100);
      stderr_ += QString::fromUtf8(process_.readAllStandardError());
    }
    return true;
  }
  bool finished(int ms) { return process_.waitForFinished(ms); }
  // As finished(), while `other` keeps running: its output is taken as it
  // comes, so a long log line of its never blocks it on a full pipe.
  bool finishedBeside(RealProgram& other, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      if (process_.waitForFinished(50)) return true;
      other.process_.waitForReadyRead(0);
    }
    return process_.waitForFinished(0);
  }
  bool running() const { return process_.state() != QProcess::NotRunning; }
  qint64 pid() const { return process_.processId(); }
  int exitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
  QString err() {
    stderr_ += QString::fromUtf8(process_.readAllStandardError());
    return stderr_;
  }
  // The route lines, in order.
  QStringList routes() {
    QStringList out;
    for (const QString& line : err().split('\n'))
      if (line.startsWith(QStringLiteral("route: "))) out << line.mid(7);
    return out;
  }

 private:
  QProcess process_;
  QString stderr_;
};

}  // namespace kaltor::test
