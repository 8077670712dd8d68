// What the program draws and holds on its screens, each figure against its
// yardstick in the same run: screen_waits --scenario (see screen_waits.cpp)
// run on an Xvfb server that this benchmark starts, with the software
// renderer, the program and its yardstick one after the other (the order
// alternating), each run in a fresh process and home folder. An iteration is
// one run of each; the counters are medians over the iterations:
//
//   BM_DuasFrames        the program's Duas against plain pages with the same
//                        12 categories and 72 duas (plain_pages.qml):
//                        duas_open_ms, duas_open_frames, typing_frames (four
//                        letters and a second), typing_frame_ms (their median
//                        cost), typing_draw_ms (their cost in all), key_ms,
//                        each with its *_anchor and *_ratio (program /
//                        yardstick)
//   BM_WheelScroll/S     surah 2 or juz 30 in the reader against the surah
//                        index, 300 wheel notches each (real X wheel events):
//                        fps, moved_fps (the frames that show the page
//                        moved: the index draws frames beside those, which
//                        show nothing new), frame_ms, gui_busy (the GUI
//                        thread's share of the time) and their ratios
//                        (reader / index; 1 or more is the aim)
//   BM_Memory            three rounds of every section against the plain
//                        pages: rss_mb, pss_mb, anon_mb and their ratios, and
//                        the slowest median return to a section (return_ms)
//   BM_StartPeak         a first start (no preferences, so the first guide
//                        comes up by itself) against a start with every
//                        guide seen: peak_rss_mb of each and their ratio
//   BM_FirstSurahOpen    surah 2 opened from the index in a new home folder
//                        against a home folder that already keeps the word
//                        shapes of an earlier run: open_ms and the ratio
//
// KALTOR_BENCH_ROUNDS sets the iterations (default 3); KALTOR_BENCH_CPUS
// pins every run to those cores (taskset, e.g. "6,7"); KALTOR_BENCH_GL=1
// renders with Qt Quick's default OpenGL renderer (on Xvfb: Mesa's llvmpipe,
// what a machine without a GPU draws with) instead of its software renderer.
// The machine's load average at the start is given as the counter load.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_processes.h"

namespace {

using kaltor_bench::median;
using Figures = QMap<QString, double>;

int rounds() {
  const int n = qEnvironmentVariableIntValue("KALTOR_BENCH_ROUNDS");
  return n > 0 ? n : 3;
}

double loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0;
}

// One run of screen_waits; its "figure <name> <value>" lines.
std::optional<Figures> runOnce(const QString& display, const QString& home, const QStringList& arguments) {
  QProcess process;
  const bool gl = qEnvironmentVariableIntValue("KALTOR_BENCH_GL") == 1;
  QProcessEnvironment env = kaltor_bench::runEnvironment({QStringLiteral("xcb"), display, !gl}, home);
  // Set and empty: screen_waits then leaves Qt Quick its default renderer.
  if (gl) env.insert(QStringLiteral("QT_QUICK_BACKEND"), QString());
  process.setProcessEnvironment(env);
  kaltor_bench::pinnedStart(process, QStringLiteral(KALTOR_SCREEN_WAITS), arguments);
  if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(5000);
    std::fprintf(stderr, "screen_waits %s failed (exit code %d):\n%s\n", qPrintable(arguments.join(u' ')),
                 process.exitCode(), process.readAllStandardError().constData());
    return std::nullopt;
  }
  Figures figures;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() == 3 && parts[0] == "figure") figures.insert(QString::fromLatin1(parts[1]), parts[2].toDouble());
  }
  return figures;
}

// Runs `program` and `anchor` (screen_waits arguments) once per iteration,
// alternating which goes first; `homeOf` gives each run's home folder
// (empty: a fresh one). The series of each figure of each.
struct Series {
  std::map<QString, std::vector<double>> program;
  std::map<QString, std::vector<double>> anchor;
};

std::optional<Series> sideBySide(benchmark::State& state, const QStringList& program, const QStringList& anchor,
                                 const std::function<QString(bool isAnchor)>& homeOf = {}) {
  kaltor_bench::Xvfb server;
  if (server.display().isEmpty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return std::nullopt;
  }
  state.counters["load"] = loadAverage();
  Series series;
  int turn = 0;
  for (auto _ : state) {
    std::optional<Figures> p, a;
    const auto run = [&](bool isAnchor) {
      QTemporaryDir fresh;
      const QString kept = homeOf ? homeOf(isAnchor) : QString();
      return runOnce(server.display(), kept.isEmpty() ? fresh.path() : kept, isAnchor ? anchor : program);
    };
    if (turn++ % 2 == 0) {
      a = run(true);
      p = run(false);
    } else {
      p = run(false);
      a = run(true);
    }
    if (!p || !a) {
      state.SkipWithError(!p ? "the program's run failed" : "the yardstick's run failed");
      return std::nullopt;
    }
    for (auto it = p->constBegin(); it != p->constEnd(); ++it) series.program[it.key()].push_back(it.value());
    for (auto it = a->constBegin(); it != a->constEnd(); ++it) series.anchor[it.key()].push_back(it.value());
  }
  return series;
}

// Sets `name` and `name`_ratio (program over yardstick) from the medians of
// the figures `programFigure` and `anchorFigure`.
void counter(benchmark::State& state, const Series& s, const std::string& name, const QString& programFigure,
             const QString& anchorFigure) {
  const auto p = s.program.find(programFigure);
  const auto a = s.anchor.find(anchorFigure);
  const double pm = p == s.program.end() ? 0 : median(p->second);
  const double am = a == s.anchor.end() ? 0 : median(a->second);
  state.counters[name] = pm;
  state.counters[name + "_anchor"] = am;
  state.counters[name + "_ratio"] = am > 0 ? pm / am : 0;
}

QStringList scenario(const char* name, const QStringList& more = {}) {
  return QStringList{QStringLiteral("--scenario"), QString::fromLatin1(name), QStringLiteral("--rounds"),
                     QStringLiteral("1")} +
         more;
}

void BM_DuasFrames(benchmark::State& state) {
  const auto s = sideBySide(state, scenario("duas"), scenario("duas", {QStringLiteral("--anchor")}));
  if (!s) return;
  for (const char* f : {"duas_open_ms", "duas_open_frames", "typing_frames", "typing_frame_ms", "typing_draw_ms",
                        "key_ms"})
    counter(state, *s, f, QString::fromLatin1(f), QString::fromLatin1(f));
}
BENCHMARK(BM_DuasFrames)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void BM_WheelScroll(benchmark::State& state) {
  const char* scene = state.range(0) == 2 ? "surah2" : "juz30";
  state.SetLabel(scene);
  const auto s = sideBySide(state, scenario(scene), scenario("index"));
  if (!s) return;
  counter(state, *s, "fps", QStringLiteral("fps"), QStringLiteral("fps"));
  counter(state, *s, "moved_fps", QStringLiteral("moved_fps"), QStringLiteral("moved_fps"));
  counter(state, *s, "frame_ms", QStringLiteral("frame_ms"), QStringLiteral("frame_ms"));
  counter(state, *s, "gui_busy", QStringLiteral("gui_busy"), QStringLiteral("gui_busy"));
}
BENCHMARK(BM_WheelScroll)->Arg(2)->Arg(30)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void BM_Memory(benchmark::State& state) {
  const QStringList more = {QStringLiteral("--rounds"), QStringLiteral("3")};
  const auto s = sideBySide(state, scenario("memory") + more, scenario("memory", {QStringLiteral("--anchor")}) + more);
  if (!s) return;
  for (const char* f : {"rss_mb", "pss_mb", "anon_mb"}) counter(state, *s, f, QString::fromLatin1(f), QString::fromLatin1(f));
  double slowest = 0;
  for (const char* f : {"return_quran_ms", "return_duas_ms", "return_prayer_ms", "return_athkaar_ms"}) {
    const auto it = s->program.find(QString::fromLatin1(f));
    if (it != s->program.end()) slowest = std::max(slowest, median(it->second));
  }
  state.counters["return_ms"] = slowest;
}
BENCHMARK(BM_Memory)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void BM_StartPeak(benchmark::State& state) {
  // The "anchor" here is the program itself with every guide seen.
  const auto s = sideBySide(state, scenario("start", {QStringLiteral("--guides-unseen")}), scenario("start"));
  if (!s) return;
  counter(state, *s, "peak_rss_mb", QStringLiteral("peak_rss_mb"), QStringLiteral("peak_rss_mb"));
  counter(state, *s, "rss_mb", QStringLiteral("rss_mb"), QStringLiteral("rss_mb"));
}
BENCHMARK(BM_StartPeak)->Iterations(rounds())->Unit(benchmark::kMillisecond);

void BM_FirstSurahOpen(benchmark::State& state) {
  // The "anchor": a home folder kept across runs, filled by one run first.
  QTemporaryDir kept;
  kaltor_bench::Xvfb server;
  const QStringList keptRun = scenario("surah2-open", {QStringLiteral("--keep-home"), kept.path()});
  if (server.display().isEmpty() || !runOnce(server.display(), kept.path(), keptRun)) {
    state.SkipWithError("the run that fills the kept home failed");
    return;
  }
  const auto s = sideBySide(state, scenario("surah2-open"), keptRun, [&kept](bool isAnchor) { return isAnchor ? kept.path() : QString(); });
  if (!s) return;
  counter(state, *s, "open_ms", QStringLiteral("open_ms"), QStringLiteral("open_ms"));
}
BENCHMARK(BM_FirstSurahOpen)->Iterations(rounds())->Unit(benchmark::kMillisecond);

}  // namespace
