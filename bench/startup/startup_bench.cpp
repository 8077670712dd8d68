// Start-up time: from the kernel starting the process to the first frame, as
// printed by the host with KALTOR_STARTUP_TIMING=1, against the same figure of
// a minimal Qt Quick Material window built in this tree (minimal_window).
//
// Each iteration runs both programs one after the other (the order alternates)
// with the same display set-up and a fresh, empty home folder each run, so no
// cache a run leaves helps the next one. Two set-ups: the offscreen platform,
// and xcb on an Xvfb server that the benchmark starts itself (skipped when
// Xvfb is not installed).
//
// The iteration time is the program's; the counters give the medians of both
// and their ratio, the figure to watch:
//   kaltor_ms    median first frame of build/bin/kaltor
//   minimal_ms   median first frame of the minimal window
//   ratio        kaltor_ms / minimal_ms
// KALTOR_STARTUP_BIN_DIR names another build's bin folder to measure (a
// build of an earlier commit, say) against the same minimal window.
// BM_StartupWarmHome runs kaltor with one home folder kept across runs (what a
// user sees from the second start on), against a fresh-home minimal window.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kIterations = 15;

struct Display {
  QString platform;    // QT_QPA_PLATFORM
  QString x11Display;  // DISPLAY, for xcb
};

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
  QString display() const { return display_; }

 private:
  QProcess process_;
  QString display_;
};

std::optional<double> runOnce(const QString& program, const Display& display, const QString& home) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), display.platform);
  if (display.x11Display.isEmpty()) {
    env.remove(QStringLiteral("DISPLAY"));
  } else {
    env.insert(QStringLiteral("DISPLAY"), display.x11Display);
  }
  env.insert(QStringLiteral("HOME"), home);
  // A runtime folder of its own, so no other running instance takes this start over.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("KALTOR_STARTUP_TIMING"), QStringLiteral("1"));
  env.insert(QStringLiteral("KALTOR_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
  process.setProcessEnvironment(env);
  process.start(program, {});
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(5000);
    std::fprintf(stderr, "%s failed (exit code %d):\n%s\n", qPrintable(program), process.exitCode(),
                 process.readAllStandardError().constData());
    return std::nullopt;
  }
  static const QRegularExpression line(QStringLiteral("startup: first frame after (\\d+) ms"));
  const QByteArray err = process.readAllStandardError();
  const auto match = line.match(QString::fromUtf8(err));
  if (!match.hasMatch()) {
    std::fprintf(stderr, "%s printed no first frame:\n%s\n", qPrintable(program), err.constData());
    return std::nullopt;
  }
  return match.captured(1).toDouble();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// kaltor and the minimal window side by side; `warmHome` keeps one home
// folder for kaltor across the runs (after one unmeasured run to fill it).
void sideBySide(benchmark::State& state, const Display& display, bool warmHome) {
  const QString bin = qEnvironmentVariable("KALTOR_STARTUP_BIN_DIR", QStringLiteral(KALTOR_BIN_DIR));
  const QString kaltor = bin + QStringLiteral("/kaltor");
  const QString minimal = QStringLiteral(KALTOR_MINIMAL_WINDOW);
  if (!QFile::exists(bin + QStringLiteral("/data/app.so"))) {
    state.SkipWithError("build/bin/data/app.so is not built");
    return;
  }
  QTemporaryDir keptHome;
  if (warmHome && !runOnce(kaltor, display, keptHome.path())) {
    state.SkipWithError("kaltor did not report its first frame");
    return;
  }
  std::vector<double> kaltorMs;
  std::vector<double> minimalMs;
  int turn = 0;
  for (auto _ : state) {
    std::optional<double> k;
    std::optional<double> m;
    QTemporaryDir kaltorHome;
    QTemporaryDir minimalHome;
    const QString home = warmHome ? keptHome.path() : kaltorHome.path();
    if (turn++ % 2 == 0) {
      m = runOnce(minimal, display, minimalHome.path());
      k = runOnce(kaltor, display, home);
    } else {
      k = runOnce(kaltor, display, home);
      m = runOnce(minimal, display, minimalHome.path());
    }
    if (!k || !m) {
      state.SkipWithError(!k ? "kaltor did not report its first frame"
                             : "the minimal window did not report its first frame");
      return;
    }
    kaltorMs.push_back(*k);
    minimalMs.push_back(*m);
    state.SetIterationTime(*k / 1000.0);
  }
  const double k = median(kaltorMs);
  const double m = median(minimalMs);
  state.counters["kaltor_ms"] = k;
  state.counters["minimal_ms"] = m;
  state.counters["ratio"] = m > 0 ? k / m : 0;
}

void BM_StartupOffscreen(benchmark::State& state) { sideBySide(state, {QStringLiteral("offscreen"), {}}, false); }
BENCHMARK(BM_StartupOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_StartupXvfb(benchmark::State& state) {
  Xvfb server;
  if (server.display().isEmpty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  sideBySide(state, {QStringLiteral("xcb"), server.display()}, false);
}
BENCHMARK(BM_StartupXvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_StartupWarmHomeOffscreen(benchmark::State& state) {
  sideBySide(state, {QStringLiteral("offscreen"), {}}, true);
}
BENCHMARK(BM_StartupWarmHomeOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);

}  // namespace
