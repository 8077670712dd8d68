// The real `kaltor` program of the build, run by tests that need the whole
// application: offscreen, with a home and runtime folder of its own. A QML
// fault of ours in its standard error fails the test (qml_faults.h).
#pragma once

#include <gtest/gtest.h>

#include "qml_faults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kaltor::test {

inline const QString kProgram = QStringLiteral(KALTOR_BIN_DIR "/kaltor");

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
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
    for (const QString& fault : qmlFaultsIn(err())) ADD_FAILURE() << "a QML fault of ours in kaltor: " << fault.toStdString();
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
