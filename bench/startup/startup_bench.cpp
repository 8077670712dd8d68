// Start-up time: from the kernel starting the process to the first frame, as
// printed by the host with KALTOR_STARTUP_TIMING=1. Each iteration is one run
// of build/bin/kaltor on the offscreen platform that leaves after its first
// frame; the printed figure is the iteration's manual time.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

std::optional<double> runOnce(const QString& program) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("KALTOR_STARTUP_TIMING", "1");
  env.insert("KALTOR_EXIT_AFTER_FIRST_FRAME", "1");
  process.setProcessEnvironment(env);
  process.start(program, {});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    process.kill();
    return std::nullopt;
  }
  static const QRegularExpression line(QStringLiteral("startup: first frame after (\\d+) ms"));
  const auto match = line.match(QString::fromUtf8(process.readAllStandardError()));
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toDouble();
}

void measure(benchmark::State& state, const QString& program) {
  for (auto _ : state) {
    const auto ms = runOnce(program);
    if (!ms) {
      state.SkipWithError("kaltor did not report its first frame");
      break;
    }
    state.SetIterationTime(*ms / 1000.0);
  }
}

// The build's own folder with the real application library.
void BM_StartupRealApp(benchmark::State& state) {
  const QString bin = QStringLiteral(KALTOR_BIN_DIR);
  if (!QFile::exists(bin + "/data/app.so")) {
    state.SkipWithError("build/bin/data/app.so is not built");
    return;
  }
  measure(state, bin + "/kaltor");
}
BENCHMARK(BM_StartupRealApp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

#ifdef KALTOR_FIXTURE_APP
// The same program with the tests' small fixture application library: the
// cost of the host, the engine and Qt Quick alone.
void BM_StartupFixtureApp(benchmark::State& state) {
  QTemporaryDir dir;
  const QDir bin(QStringLiteral(KALTOR_BIN_DIR));
  QStringList files = bin.entryList({QStringLiteral("*.so")}, QDir::Files);
  files << QStringLiteral("kaltor");
  bool ok = dir.isValid() && QDir(dir.path()).mkpath("data") &&
            QFile::copy(QStringLiteral(KALTOR_FIXTURE_APP), dir.filePath("data/app.so"));
  for (const QString& f : files) ok = ok && QFile::copy(bin.filePath(f), dir.filePath(f));
  if (!ok) {
    state.SkipWithError("cannot lay out the program with the fixture");
    return;
  }
  measure(state, dir.filePath("kaltor"));
}
BENCHMARK(BM_StartupFixtureApp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace
