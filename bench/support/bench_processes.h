// What the benchmarks that run programs side by side share: an Xvfb server
// of their own, the median of a series, and one run of a program with a
// display set-up and a home folder of its own.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace kaltor_bench {

// An Xvfb server for the life of the object; it picks a free display itself.
class Xvfb {
 public:
  Xvfb() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) return;
    process_.setProgram(program);
    process_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1920x1200x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    QByteArray out;
    while (!out.contains('\n') && process_.waitForReadyRead(10000)) out += process_.readAllStandardOutput();
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (ok) display_ = QStringLiteral(":%1").arg(number);
  }
  ~Xvfb() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(5000)) process_.kill();
      process_.waitForFinished(5000);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  QString display() const { return display_; }

 private:
  QProcess process_;
  QString display_;
};

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Display {
  QString platform;       // QT_QPA_PLATFORM
  QString x11Display;     // DISPLAY, for xcb
  bool software = false;  // QT_QUICK_BACKEND=software
};

// The environment of one run: the display set-up, `home` as HOME and as
// the runtime folder (so no other running instance takes the start over),
// and no other XDG folders.
inline QProcessEnvironment runEnvironment(const Display& display, const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), display.platform);
  if (display.x11Display.isEmpty()) {
    env.remove(QStringLiteral("DISPLAY"));
  } else {
    env.insert(QStringLiteral("DISPLAY"), display.x11Display);
  }
  if (display.software) env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    env.remove(QString::fromLatin1(name));
  return env;
}

// KALTOR_BENCH_CPUS (a taskset list such as "6,7") pins each run to those
// cores: on a shared machine, both programs of a comparison then get the
// same cores.
inline void pinnedStart(QProcess& process, const QString& program, const QStringList& arguments) {
  const QString cpus = qEnvironmentVariable("KALTOR_BENCH_CPUS");
  const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
  if (cpus.isEmpty() || taskset.isEmpty()) {
    process.start(program, arguments);
    return;
  }
  process.start(taskset, QStringList{QStringLiteral("-c"), cpus, program} + arguments);
}

}  // namespace kaltor_bench
