// The calculator against an independent model of the sun (reference_sun.h):
// every time lies within 30 s of the moment the model's sun reaches its
// target (Asr: or of Dhuhr, where the sun reaches Asr's target first), no day
// is refused on which the sun reaches every target, and every day is in
// order; over all latitudes to 70° for a year, and at eight places far north
// through their winters.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "prayer/prayer_calculator.h"
#include "prayer_test_support.h"
#include "reference_sun.h"

namespace kaltor {
namespace {

using test::ReferenceSun;

constexpr double kMinuteMs = 60'000;
constexpr double kDayMs = 86'400'000;
constexpr double kAccuracyHorizon = -50.0 / 60.0;
constexpr double kToleranceMs = 30'000;

// Where the sun only grazes a target, its moment is not defined to 30 s by
// either model: the calculator's solar theory is good to a few thousandths
// of a degree, and a sun whose altitude changes by less than 0.01° a minute
// as it passes the target turns that into more than 18 s. The same holds
// where the sun turns back less than 0.1° short of a target: had it reached
// it, it would have passed it about that slowly, and the two models may
// disagree on whether it does at all.
constexpr double kGrazingSlope = 0.01;  // degrees per minute
constexpr double kNearMiss = 0.1;       // degrees
// Asr's moment needs no allowance for that: its altitude follows the noon
// altitude, so an error in the sun's declination moves both alike.
//
// Asr cannot begin before Dhuhr, which is the transit and its adjustment
// (a minute). Where the sun peaks barely above the horizon (less than about
// 0.2°), a stick's shadow reaches Asr's length within that minute, and Asr
// begins with Dhuhr: later than the sun's moment by up to the adjustment.
// That is the one exception to the 30 s rule, and it applies only where the
// sun's Asr comes before its Dhuhr. Such a day is not refused: Asr shares
// Dhuhr's minute.

// How the model's sun meets one target on one side of the transit.
struct Target {
  std::optional<ReferenceSun::Crossing> crossing;
  bool grazes = false;  // passed slowly or missed narrowly
};

// The sun passing `altitude` before the transit (rising) or after it.
Target targetOf(const ReferenceSun& sun, double transit, double altitude, bool afterTransit) {
  Target t{afterTransit ? sun.setting(transit, altitude) : sun.rising(transit, altitude)};
  const double lowerTransit = transit + (afterTransit ? kDayMs : -kDayMs) / 2;
  t.grazes = t.crossing ? t.crossing->slope < kGrazingSlope
                        : std::fabs(sun.altitudeAt(transit) - altitude) < kNearMiss ||
                              std::fabs(sun.altitudeAt(lowerTransit) - altitude) < kNearMiss;
  return t;
}

// The model's side of one UT day.
struct ModelDay {
  double transit = 0;
  double noonAltitude = 0;
  Target fajr;
  Target sunrise;
  Target sunset;
  Target isha;
};

ModelDay modelDay(const ReferenceSun& sun, double longitude, QDate utcDate) {
  // The day's transit is the one nearest the mean noon of the longitude on
  // that UT date.
  double meanNoon = (12.0 - longitude / 15.0) / 24.0;
  meanNoon -= std::floor(meanNoon);
  const double dayStart = static_cast<double>(QDateTime(utcDate, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch());
  ModelDay d;
  d.transit = sun.transitNear(dayStart + meanNoon * kDayMs);
  d.noonAltitude = sun.altitudeAt(d.transit);
  d.fajr = targetOf(sun, d.transit, -18.0, false);
  d.sunrise = targetOf(sun, d.transit, kAccuracyHorizon, false);
  d.sunset = targetOf(sun, d.transit, kAccuracyHorizon, true);
  d.isha = targetOf(sun, d.transit, -17.0, true);
  return d;
}

// Asr: where a stick's shadow is `factor` times its length plus its shadow
// at the transit. None when the sun is not above the horizon at the transit.
Target asrOf(const ReferenceSun& sun, const ModelDay& day, double factor) {
  if (day.noonAltitude <= 0) return {std::nullopt, day.noonAltitude > -kNearMiss};
  const double noonShadow = 1.0 / std::tan(day.noonAltitude * M_PI / 180.0);
  const double altitude = std::atan(1.0 / (factor + noonShadow)) * 180.0 / M_PI;
  return Target{sun.setting(day.transit, altitude)};
}

// Mean and worst distance of one kind of time from the model's moment.
struct ErrorStats {
  int count = 0;
  int grazing = 0;  // left out
  double sumMs = 0;
  double worstMs = 0;
  std::string worstDay;
  void add(double errorMs, const std::string& day) {
    ++count;
    sumMs += std::fabs(errorMs);
    if (std::fabs(errorMs) > worstMs) {
      worstMs = std::fabs(errorMs);
      worstDay = day;
    }
  }
};

enum Kind {
  kFajr,
  kSunrise,
  kDhuhr,
  kAsrShafi,
  kAsrHanafi,
  kAsrAtDhuhr,       // from Dhuhr's moment
  kAsrBehindTheSun,  // the same times, from the sun's Asr
  kMaghrib,
  kIsha,
  kFajrNightRule,
  kIshaNightRule,
  kKinds
};
constexpr const char* kKindNames[kKinds] = {
    "Fajr (-18°)",      "Sunrise", "Dhuhr",       "Asr (shafi)",       "Asr (hanafi)",     "Asr at Dhuhr",
    "  behind the sun", "Maghrib", "Isha (-17°)", "Fajr (night rule)", "Isha (night rule)"};

struct Sweep {
  std::array<ErrorStats, kKinds> errors;
  int days = 0;  // each with both madhabs
  int refusedShafi = 0;
  int refusedHanafi = 0;
  int refusedReaching = 0;  // refused, though the sun reaches every target (grazing the horizon)

  void print(const char* title) const {
    std::printf("%s: %d days, refused %d (shafi) and %d (hanafi), %d of them where the sun reaches every target\n",
                title, days, refusedShafi, refusedHanafi, refusedReaching);
    for (int k = 0; k < kKinds; ++k) {
      const ErrorStats& e = errors[static_cast<size_t>(k)];
      if (e.count == 0) continue;
      std::printf("  %-18s %6d times, mean %5.2f s, worst %5.1f s (%s); %d grazing\n", kKindNames[k], e.count,
                  e.sumMs / e.count / 1000.0, e.worstMs / 1000.0, e.worstDay.c_str(), e.grazing);
    }
  }
};

// Checks one UT day with one madhab against the model's day and the next.
::testing::AssertionResult referenceDayHolds(const ReferenceSun& sun, const Coordinates& place, QDate utcDate,
                                    const ModelDay& day, const ModelDay& next, AsrMadhab madhab, Sweep& sweep) {
  const std::string where = std::to_string(place.latitude) + " " + std::to_string(place.longitude) + " " +
                            utcDate.toString(Qt::ISODate).toStdString() +
                            (madhab == AsrMadhab::shafi ? " shafi" : " hanafi");
  const auto params = CalculationParameters::muslimWorldLeague(madhab);
  const Target asr = asrOf(sun, day, params.asrShadowFactor());
  const auto exact = PrayerCalculator::momentsForUtcDay(place, utcDate, params);
  const auto times = PrayerCalculator::timesForUtcDay(place, utcDate, params, QTimeZone::utc());
  if (madhab == AsrMadhab::shafi) ++sweep.days;

  // Refused only where the sun misses a target the day needs, or grazes the
  // horizon. Asr's target, once the sun reaches it, is no excuse: where the
  // sun reaches it barely, Asr begins with Dhuhr.
  const Target& nextSunrise = next.sunrise;
  const bool reachesAll = day.sunrise.crossing && day.sunset.crossing && nextSunrise.crossing && asr.crossing;
  const bool ruleGrazes = day.sunrise.grazes || day.sunset.grazes || nextSunrise.grazes;
  const bool grazes = ruleGrazes || asr.grazes;
  if (!times) {
    ++(madhab == AsrMadhab::shafi ? sweep.refusedShafi : sweep.refusedHanafi);
    if (reachesAll) ++sweep.refusedReaching;
    if (reachesAll && !ruleGrazes)
      return ::testing::AssertionFailure() << where << ": refused, but the sun reaches every target";
    return ::testing::AssertionSuccess();
  }

  if (const PrayerEvent e = test::firstOutOfOrder(*times); e != PrayerEvent::none)
    return ::testing::AssertionFailure() << where << ": out of order at " << prayerEventName(e).toStdString();
  if (!exact) return ::testing::AssertionFailure() << where << ": times without moments";
  // Times for a target the sun does not reach, unless it nearly does.
  if (!reachesAll) {
    if (grazes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << ": times, but the sun misses a target";
  }

  const auto check = [&](Kind kind, double calculated, double model, bool exempt,
                         double lateMs = 0) -> ::testing::AssertionResult {
    const double error = calculated - model;
    if (exempt) {
      ++sweep.errors[kind].grazing;
      return ::testing::AssertionSuccess();
    }
    sweep.errors[kind].add(error, where);
    if (error < -kToleranceMs || error > kToleranceMs + lateMs)
      return ::testing::AssertionFailure() << where << ": " << kKindNames[kind] << " off by " << error / 1000.0 << " s";
    return ::testing::AssertionSuccess();
  };
  const auto at = [&](PrayerEvent e) { return static_cast<double>(exact->at[static_cast<size_t>(e) - 1]); };

  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  const auto keep = [&result](::testing::AssertionResult r) {
    if (result && !r) result = r;
  };
  const double adjustmentMs = params.dhuhrAdjustmentMinutes * kMinuteMs;
  const double dhuhr = day.transit + adjustmentMs;
  if (asr.crossing->at < dhuhr) {
    keep(check(kAsrAtDhuhr, at(PrayerEvent::asr), dhuhr, false));
    keep(check(kAsrBehindTheSun, at(PrayerEvent::asr), asr.crossing->at, false, adjustmentMs));
  } else {
    keep(check(madhab == AsrMadhab::shafi ? kAsrShafi : kAsrHanafi, at(PrayerEvent::asr), asr.crossing->at, false));
  }
  // The other five times do not depend on the madhab.
  if (madhab == AsrMadhab::shafi) {
    keep(check(kSunrise, at(PrayerEvent::sunrise), day.sunrise.crossing->at, day.sunrise.grazes));
    keep(check(kMaghrib, at(PrayerEvent::maghrib), day.sunset.crossing->at, day.sunset.grazes));
    keep(check(kDhuhr, at(PrayerEvent::dhuhr) - adjustmentMs, day.transit, false));
    // Fajr is the later of the -18° moment and half the night before
    // sunrise, Isha the earlier of the -17° moment and half the night after
    // sunset.
    const double halfNight = (nextSunrise.crossing->at - day.sunset.crossing->at) / 2;
    const double fajrRule = day.sunrise.crossing->at - halfNight;
    const double ishaRule = day.sunset.crossing->at + halfNight;
    const auto& fajr = day.fajr.crossing;
    const auto& isha = day.isha.crossing;
    if (fajr && fajr->at > fajrRule)
      keep(check(kFajr, at(PrayerEvent::fajr), fajr->at, day.fajr.grazes));
    else
      keep(check(kFajrNightRule, at(PrayerEvent::fajr), fajrRule, ruleGrazes || day.fajr.grazes));
    if (isha && isha->at < ishaRule)
      keep(check(kIsha, at(PrayerEvent::isha), isha->at, day.isha.grazes));
    else
      keep(check(kIshaNightRule, at(PrayerEvent::isha), ishaRule, ruleGrazes || day.isha.grazes));
  }
  return result;
}

// Every UT day from `first` to `last` at one place, both madhabs.
void sweepPlace(const Coordinates& place, QDate first, QDate last, Sweep& sweep) {
  const ReferenceSun sun(place.latitude, place.longitude);
  ModelDay day = modelDay(sun, place.longitude, first);
  for (QDate date = first; date <= last; date = date.addDays(1)) {
    const ModelDay next = modelDay(sun, place.longitude, date.addDays(1));
    for (AsrMadhab madhab : {AsrMadhab::shafi, AsrMadhab::hanafi})
      ASSERT_TRUE(referenceDayHolds(sun, place, date, day, next, madhab, sweep));
    day = next;
  }
}

TEST(ReferenceSun, AgreesWithPublishedPositions) {
  // The apparent sun of 13 October 1992, 0h TD, by the full VSOP87 theory:
  // 13h13m30.749s, -7°47'01.74".
  const test::ApparentSun sun = test::apparentSunAt(2448908.5);
  EXPECT_NEAR(sun.rightAscension, (13 + 13 / 60.0 + 30.749 / 3600.0) * 15.0, 0.0001);
  EXPECT_NEAR(sun.declination, -(7 + 47 / 60.0 + 1.74 / 3600.0), 0.0001);
  // Apparent sidereal time at Greenwich, 10 April 1987, 0h UT: 13h10m46.1351s.
  EXPECT_NEAR(test::apparentSiderealTime(2446895.5), (13 + 10 / 60.0 + 46.1351 / 3600.0) * 15.0, 0.0001);
  // The equinoxes and solstices of 2025 (UTC, to the minute): the apparent
  // longitude is 0°, 90°, 180° and 270° there; the sun moves 0.0007° a minute.
  struct Season {
    const char* at;
    double longitude;
  };
  for (const Season& s : {Season{"2025-03-20T09:01:00Z", 360.0}, Season{"2025-06-21T02:42:00Z", 90.0},
                          Season{"2025-09-22T18:19:00Z", 180.0}, Season{"2025-12-21T15:03:00Z", 270.0}}) {
    const double ms =
        static_cast<double>(QDateTime::fromString(QString::fromLatin1(s.at), Qt::ISODate).toMSecsSinceEpoch());
    const double jde = 2440587.5 + ms / kDayMs + 69.0 / 86'400.0;
    double longitude = test::apparentSunAt(jde).longitude;
    if (s.longitude == 360.0 && longitude < 180.0) longitude += 360.0;
    EXPECT_NEAR(longitude, s.longitude, 0.0007) << s.at;
  }
}

TEST(PrayerAccuracy, EveryLatitudeToSeventyDegreesForAYear) {
  Sweep sweep;
  for (int latitude = -70; latitude <= 70; latitude += 5) {
    // Longitudes spread so that the transits fall at all hours of the UT day.
    const double longitude = std::fmod((latitude + 70) * 37.0 + 3.3, 360.0) - 180.0;
    sweepPlace({static_cast<double>(latitude), longitude}, QDate(2026, 1, 1), QDate(2026, 12, 31), sweep);
    if (HasFatalFailure()) return;
  }
  sweep.print("-70° to 70°, 2026");
  EXPECT_EQ(sweep.days, 29 * 365);
}

struct NamedPlace {
  const char* name;
  Coordinates coordinates;
  const char* zone;
};

void PrintTo(const NamedPlace& p, std::ostream* os) { *os << p.name; }

class WinterFarNorth : public ::testing::TestWithParam<NamedPlace> {};

TEST_P(WinterFarNorth, EveryDayFromOctoberToMidMarch) {
  const NamedPlace& place = GetParam();
  Sweep sweep;
  sweepPlace(place.coordinates, QDate(2025, 10, 1), QDate(2026, 3, 15), sweep);
  if (HasFatalFailure()) return;
  sweep.print(place.name);

  // The local dates: east of 160° W and west of 160° E each local noon falls
  // on its own UT date.
  const QTimeZone zone(place.zone);
  ASSERT_TRUE(zone.isValid());
  for (QDate date(2025, 10, 1); date <= QDate(2026, 3, 15); date = date.addDays(1)) {
    for (AsrMadhab madhab : {AsrMadhab::shafi, AsrMadhab::hanafi}) {
      const auto params = CalculationParameters::muslimWorldLeague(madhab);
      const auto local = PrayerCalculator::timesFor(place.coordinates, date, params, zone);
      const auto utc = PrayerCalculator::timesForUtcDay(place.coordinates, date, params, zone);
      ASSERT_EQ(local.has_value(), utc.has_value()) << date.toString(Qt::ISODate).toStdString();
      if (local) {
        for (PrayerEvent e : PrayerDayTimes::kEvents) ASSERT_EQ(local->timeOf(e), utc->timeOf(e));
        ASSERT_EQ(local->dhuhr.date(), date);
      }
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, WinterFarNorth, ::testing::Values(
    NamedPlace{"Rovaniemi", {66.5039, 25.7294}, "Europe/Helsinki"},
    NamedPlace{"Tromso", {69.6492, 18.9553}, "Europe/Oslo"},
    NamedPlace{"Murmansk", {68.9585, 33.0827}, "Europe/Moscow"},
    NamedPlace{"Salekhard", {66.5300, 66.6019}, "Asia/Yekaterinburg"},
    NamedPlace{"Utqiagvik", {71.2906, -156.7886}, "America/Anchorage"},
    NamedPlace{"Fairbanks", {64.8378, -147.7164}, "America/Anchorage"},
    NamedPlace{"Kiruna", {67.8558, 20.2253}, "Europe/Stockholm"},
    NamedPlace{"Norilsk", {69.3535, 88.2027}, "Asia/Krasnoyarsk"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace kaltor
