// One day's six prayer times for one place.
#include <benchmark/benchmark.h>

#include <QTimeZone>

#include "prayer/prayer_calculator.h"

namespace {

// Times one day's prayer calculation for fixed London coordinates on 21 June 2024, once through
// timesFor with the Europe/London zone and once through timesForUtcDay with UTC. Place, date,
// parameters and zone are built before each loop, so only the call and DoNotOptimize are timed;
// the latter keeps the unused result from being optimised away.
void BM_OneDayLondon(benchmark::State& state) {
  const QTimeZone zone("Europe/London");
  const auto params = kaltor::CalculationParameters::muslimWorldLeague(kaltor::AsrMadhab::hanafi);
  const kaltor::Coordinates london{51.5074, -0.1278};
  const QDate date(2024, 6, 21);
  for (auto _ : state) {
    auto times = kaltor::PrayerCalculator::timesFor(london, date, params, zone);
    benchmark::DoNotOptimize(times);
  }
}
BENCHMARK(BM_OneDayLondon);

// The astronomy alone, without the conversion to the local zone.
void BM_OneDayLondonUtc(benchmark::State& state) {
  const auto params = kaltor::CalculationParameters::muslimWorldLeague(kaltor::AsrMadhab::hanafi);
  const kaltor::Coordinates london{51.5074, -0.1278};
  const QDate date(2024, 6, 21);
  const QTimeZone utc = QTimeZone::utc();
  for (auto _ : state) {
    auto times = kaltor::PrayerCalculator::timesForUtcDay(london, date, params, utc);
    benchmark::DoNotOptimize(times);
  }
}
BENCHMARK(BM_OneDayLondonUtc);

}  // namespace
