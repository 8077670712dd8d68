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
//
// BM_Home* time the start to the first frame of the home screen instead: the
// real engine, application library and plug-ins hosted by screen_waits
// (bench/screens), which prints that figure and the GUI thread's CPU time up
// to it, against the minimal window's first frame. The counters add
//   home_cpu_ms  median GUI-thread CPU time of the start to the home
//   budget_ms    1.2 x minimal_ms plus the splash's own 600 ms of animation
//                and pause, the most the home may take
#include <benchmark/benchmark.h>

#include "bench_processes.h"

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
// The splash's mark and title animations and its pause before it goes home.
constexpr double kSplashMs = 600;

using kaltor_bench::Display;
using kaltor_bench::median;
using kaltor_bench::Xvfb;

// What a run prints: "startup: first frame after N ms" (the host, the
// minimal window) or "startup: home after N ms, GUI thread CPU M ms"
// (screen_waits --home).
struct Run {
  double ms = 0;
  double cpuMs = 0;
};

std::optional<Run> runOnce(const QString& program, const Display& display, const QString& home,
                           const QStringList& arguments = {}) {
  QProcess process;
  QProcessEnvironment env = kaltor_bench::runEnvironment(display, home);
  env.insert(QStringLiteral("KALTOR_STARTUP_TIMING"), QStringLiteral("1"));
  env.insert(QStringLiteral("KALTOR_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
  process.setProcessEnvironment(env);
  kaltor_bench::pinnedStart(process, program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(5000);
    std::fprintf(stderr, "%s failed (exit code %d):\n%s\n", qPrintable(program), process.exitCode(),
                 process.readAllStandardError().constData());
    return std::nullopt;
  }
  static const QRegularExpression line(
      QStringLiteral("startup: (?:first frame|home) after (\\d+) ms(?:, GUI thread CPU (\\d+) ms)?"));
  const QByteArray err = process.readAllStandardError();
  const auto match = line.match(QString::fromUtf8(err));
  if (!match.hasMatch()) {
    std::fprintf(stderr, "%s printed no start-up time:\n%s\n", qPrintable(program), err.constData());
    return std::nullopt;
  }
  return Run{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// kaltor and the minimal window side by side; `warmHome` keeps one home
// folder for kaltor across the runs (after one unmeasured run to fill it);
// `toHome` runs screen_waits --home in place of kaltor, both programs with the
// software renderer.
void sideBySide(benchmark::State& state, Display display, bool warmHome, bool toHome = false) {
  const QString bin = qEnvironmentVariable("KALTOR_STARTUP_BIN_DIR", QStringLiteral(KALTOR_BIN_DIR));
  const QString kaltor = toHome ? QStringLiteral(KALTOR_SCREEN_WAITS) : bin + QStringLiteral("/kaltor");
  const QStringList arguments = toHome ? QStringList{QStringLiteral("--home")} : QStringList{};
  const QString minimal = QStringLiteral(KALTOR_MINIMAL_WINDOW);
  if (!QFile::exists(bin + QStringLiteral("/data/app.so"))) {
    state.SkipWithError("build/bin/data/app.so is not built");
    return;
  }
  display.software = toHome;
  QTemporaryDir keptHome;
  if (warmHome && !runOnce(kaltor, display, keptHome.path(), arguments)) {
    state.SkipWithError("kaltor did not report its start-up time");
    return;
  }
  std::vector<double> kaltorMs;
  std::vector<double> kaltorCpuMs;
  std::vector<double> minimalMs;
  int turn = 0;
  for (auto _ : state) {
    std::optional<Run> k;
    std::optional<Run> m;
    QTemporaryDir kaltorHome;
    QTemporaryDir minimalHome;
    const QString home = warmHome ? keptHome.path() : kaltorHome.path();
    if (turn++ % 2 == 0) {
      m = runOnce(minimal, display, minimalHome.path());
      k = runOnce(kaltor, display, home, arguments);
    } else {
      k = runOnce(kaltor, display, home, arguments);
      m = runOnce(minimal, display, minimalHome.path());
    }
    if (!k || !m) {
      state.SkipWithError(!k ? "kaltor did not report its start-up time"
                             : "the minimal window did not report its first frame");
      return;
    }
    kaltorMs.push_back(k->ms);
    kaltorCpuMs.push_back(k->cpuMs);
    minimalMs.push_back(m->ms);
    state.SetIterationTime(k->ms / 1000.0);
  }
  const double k = median(kaltorMs);
  const double m = median(minimalMs);
  state.counters["kaltor_ms"] = k;
  state.counters["minimal_ms"] = m;
  state.counters["ratio"] = m > 0 ? k / m : 0;
  if (toHome) {
    state.counters["home_cpu_ms"] = median(kaltorCpuMs);
    state.counters["budget_ms"] = 1.2 * m + kSplashMs;
  }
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

void BM_HomeOffscreen(benchmark::State& state) { sideBySide(state, {QStringLiteral("offscreen"), {}}, false, true); }
BENCHMARK(BM_HomeOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_HomeWarmHomeOffscreen(benchmark::State& state) {
  sideBySide(state, {QStringLiteral("offscreen"), {}}, true, true);
}
BENCHMARK(BM_HomeWarmHomeOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_HomeXvfb(benchmark::State& state) {
  Xvfb server;
  if (server.display().isEmpty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  sideBySide(state, {QStringLiteral("xcb"), server.display()}, false, true);
}
BENCHMARK(BM_HomeXvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);

}  // namespace
