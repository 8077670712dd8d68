// Opening the duas section (read the shipped file, parse it, build the list,
// filter and chip models) and one keystroke of the search over it.
#include "duas/duas_view_state.h"
#include "platform/asset_store.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using namespace kaltor;

void ensureApp() {
  static int argc = 1;
  static char name[] = "duas_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Each iteration reads the file afresh (a new asset store, so no cache).
void BM_OpenDuasSection(benchmark::State& state) {
  ensureApp();
  for (auto _ : state) {
    AssetStore assets(QStringLiteral(KALTOR_SOURCE_DIR));
    DuasViewState view;
    view.setServices({nullptr, &assets});
    view.start();
    benchmark::DoNotOptimize(view.duas()->rowCount());
  }
}
BENCHMARK(BM_OpenDuasSection)->Unit(benchmark::kMicrosecond);

// One typed letter that changes the list: "forgive" (13 duas) becomes
// "forgiven" (3), and back, in the "All" list.
void BM_FilterKeystroke(benchmark::State& state) {
  ensureApp();
  AssetStore assets(QStringLiteral(KALTOR_SOURCE_DIR));
  DuasViewState view;
  view.setServices({nullptr, &assets});
  view.start();
  bool longer = false;
  for (auto _ : state) {
    view.setQuery(longer ? QStringLiteral("forgiven") : QStringLiteral("forgive"));
    longer = !longer;
    benchmark::DoNotOptimize(view.duas()->rowCount());
  }
  state.counters["duas"] = view.allDuas()->count();
  view.setQuery(QStringLiteral("forgive"));
  state.counters["forgive"] = view.duas()->count();
  view.setQuery(QStringLiteral("forgiven"));
  state.counters["forgiven"] = view.duas()->count();
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
