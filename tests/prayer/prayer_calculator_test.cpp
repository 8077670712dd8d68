// The calculator against reference timetables, its failures, the local date it
// answers for, and a sweep over latitudes and seasons.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "prayer/prayer_calculator.h"
#include "prayer/solar_coordinates.h"
#include "prayer_test_support.h"

namespace kaltor {
namespace {

using test::localTime;

struct ReferenceDay {
  const char* place;
  double latitude;
  double longitude;
  const char* zone;
  QDate date;
  AsrMadhab madhab;
  // Local times: Fajr, sunrise, Dhuhr, Asr, Maghrib, Isha.
  std::array<const char*, 6> times;
  // 0: measured with the reference calculator of the method (must match to
  // the minute). 1: an independent ephemeris calculation of the same
  // definitions, which may differ by a minute where a time lies near :30 s.
  int toleranceMinutes;
};

void PrintTo(const ReferenceDay& day, std::ostream* os) {
  *os << day.place << " " << day.date.toString(Qt::ISODate).toStdString()
      << (day.madhab == AsrMadhab::shafi ? " shafi" : " hanafi");
}

// clang-format off
const ReferenceDay kReferenceDays[] = {
    // Fajr and Isha come from the middle-of-the-night rule here.
    {"London", 51.5074, -0.1278, "Europe/London", QDate(2024, 6, 21), AsrMadhab::hanafi,
     {"2024-06-21T01:02", "2024-06-21T04:43", "2024-06-21T13:03", "2024-06-21T18:40", "2024-06-21T21:22",
      "2024-06-22T01:03"},
     0},
    {"London", 51.5074, -0.1278, "Europe/London", QDate(2024, 6, 21), AsrMadhab::shafi,
     {"2024-06-21T01:02", "2024-06-21T04:43", "2024-06-21T13:03", "2024-06-21T17:25", "2024-06-21T21:22",
      "2024-06-22T01:03"},
     0},
    {"Oslo", 59.9139, 10.7522, "Europe/Oslo", QDate(2024, 6, 21), AsrMadhab::hanafi,
     {"2024-06-21T01:19", "2024-06-21T03:54", "2024-06-21T13:20", "2024-06-21T19:20", "2024-06-21T22:44",
      "2024-06-22T01:19"},
     1},
    {"Cairo", 30.0444, 31.2357, "Africa/Cairo", QDate(2024, 12, 21), AsrMadhab::hanafi,
     {"2024-12-21T05:21", "2024-12-21T06:47", "2024-12-21T11:54", "2024-12-21T15:23", "2024-12-21T17:00",
      "2024-12-21T18:20"},
     1},
    {"Cairo", 30.0444, 31.2357, "Africa/Cairo", QDate(2024, 12, 21), AsrMadhab::shafi,
     {"2024-12-21T05:21", "2024-12-21T06:47", "2024-12-21T11:54", "2024-12-21T14:41", "2024-12-21T17:00",
      "2024-12-21T18:20"},
     1},
    {"Jakarta", -6.2088, 106.8456, "Asia/Jakarta", QDate(2024, 3, 20), AsrMadhab::shafi,
     {"2024-03-20T04:48", "2024-03-20T05:57", "2024-03-20T12:01", "2024-03-20T15:11", "2024-03-20T18:03",
      "2024-03-20T19:08"},
     1},
    {"Sydney", -33.8688, 151.2093, "Australia/Sydney", QDate(2024, 6, 21), AsrMadhab::hanafi,
     {"2024-06-21T05:31", "2024-06-21T07:00", "2024-06-21T11:58", "2024-06-21T15:16", "2024-06-21T16:54",
      "2024-06-21T18:18"},
     1},
    {"Makkah", 21.4225, 39.8262, "Asia/Riyadh", QDate(2024, 9, 15), AsrMadhab::shafi,
     {"2024-09-15T04:53", "2024-09-15T06:08", "2024-09-15T12:17", "2024-09-15T15:41", "2024-09-15T18:23",
      "2024-09-15T19:33"},
     1},
    {"Reykjavik", 64.1466, -21.9426, "Atlantic/Reykjavik", QDate(2024, 12, 21), AsrMadhab::hanafi,
     {"2024-12-21T07:54", "2024-12-21T11:23", "2024-12-21T13:27", "2024-12-21T13:55", "2024-12-21T15:30",
      "2024-12-21T18:48"},
     1},
    {"Ushuaia", -54.8019, -68.303, "America/Argentina/Ushuaia", QDate(2024, 12, 21), AsrMadhab::shafi,
     {"2024-12-21T01:31", "2024-12-21T04:52", "2024-12-21T13:33", "2024-12-21T18:02", "2024-12-21T22:12",
      "2024-12-22T01:32"},
     1},
    // Clock-change days: spring forward at 01:00 UTC, fall back at 01:00 UTC.
    {"London spring forward", 51.5074, -0.1278, "Europe/London", QDate(2024, 3, 31), AsrMadhab::hanafi,
     {"2024-03-31T04:39", "2024-03-31T06:37", "2024-03-31T13:06", "2024-03-31T17:30", "2024-03-31T19:33",
      "2024-03-31T21:24"},
     1},
    {"London fall back", 51.5074, -0.1278, "Europe/London", QDate(2024, 10, 27), AsrMadhab::shafi,
     {"2024-10-27T04:53", "2024-10-27T06:46", "2024-10-27T11:45", "2024-10-27T14:12", "2024-10-27T16:42",
      "2024-10-27T18:28"},
     1},
    {"New York fall back", 40.7128, -74.006, "America/New_York", QDate(2024, 11, 3), AsrMadhab::shafi,
     {"2024-11-03T04:56", "2024-11-03T06:29", "2024-11-03T11:41", "2024-11-03T14:26", "2024-11-03T16:49",
      "2024-11-03T18:17"},
     1},
    // The sun peaks under 2° up; the day used to have no times.
    {"Rovaniemi", 66.5039, 25.7294, "Europe/Helsinki", QDate(2025, 12, 5), AsrMadhab::shafi,
     {"2025-12-05T06:33", "2025-12-05T10:29", "2025-12-05T12:09", "2025-12-05T12:17", "2025-12-05T13:46",
      "2025-12-05T17:32"},
     1},
    // The sun peaks 0.06° up. Its shadow reaches Asr's length at 12:15:46,
    // 28 s before Dhuhr (the transit at 12:15:14 and a minute): Asr begins
    // with Dhuhr. The day used to have no times.
    {"Rovaniemi solstice", 66.5039, 25.7294, "Europe/Helsinki", QDate(2025, 12, 21), AsrMadhab::shafi,
     {"2025-12-21T06:50", "2025-12-21T11:08", "2025-12-21T12:16", "2025-12-21T12:16", "2025-12-21T13:22",
      "2025-12-21T17:30"},
     1},
    // UTC+13: the UT date of the local noon is the day before.
    {"Apia", -13.8333, -171.75, "Pacific/Apia", QDate(2025, 1, 15), AsrMadhab::hanafi,
     {"2025-01-15T04:53", "2025-01-15T06:11", "2025-01-15T12:37", "2025-01-15T17:08", "2025-01-15T19:02",
      "2025-01-15T20:15"},
     1},
};
// clang-format on

class ReferenceTimes : public ::testing::TestWithParam<ReferenceDay> {};

TEST_P(ReferenceTimes, MatchTheTimetable) {
  const ReferenceDay& day = GetParam();
  const QTimeZone zone(day.zone);
  ASSERT_TRUE(zone.isValid()) << day.zone;
  PrayerCalculator::Failure failure{};
  const auto times = PrayerCalculator::timesFor({day.latitude, day.longitude}, day.date,
                                                CalculationParameters::muslimWorldLeague(day.madhab), zone, &failure);
  ASSERT_TRUE(times.has_value());
  EXPECT_EQ(failure, PrayerCalculator::Failure::none);
  for (size_t i = 0; i < 6; ++i) {
    const PrayerEvent event = PrayerDayTimes::kEvents[i];
    const QDateTime got = times->timeOf(event);
    const QDateTime want = localTime(day.times[i], zone);
    const qint64 diffMinutes = std::llabs(got.secsTo(want)) / 60;
    EXPECT_LE(diffMinutes, day.toleranceMinutes)
        << prayerEventName(event).toStdString() << ": got " << got.toString(Qt::ISODate).toStdString() << ", want "
        << want.toString(Qt::ISODate).toStdString();
    // Whole minutes, in the requested zone.
    EXPECT_EQ(got.time().second(), 0);
    EXPECT_EQ(got.time().msec(), 0);
    EXPECT_EQ(got.offsetFromUtc(), zone.offsetFromUtc(got));
  }
}

INSTANTIATE_TEST_SUITE_P(Places, ReferenceTimes, ::testing::ValuesIn(kReferenceDays));

TEST(PrayerCalculator, OsloFajrFromTheNightRuleRoundsHalfSecondDown) {
  // Measured reference: 2024-06-20T23:19:00.500Z, which is 23:19 at the minute.
  const auto times =
      PrayerCalculator::timesFor({59.9139, 10.7522}, QDate(2024, 6, 21),
                                 CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi), QTimeZone("Europe/Oslo"));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->fajr.toUTC(), QDateTime(QDate(2024, 6, 20), QTime(23, 19), QTimeZone::utc()));
}

struct FailingDay {
  const char* name;
  Coordinates coordinates;
  QDate date;
  PrayerCalculator::Failure failure;
};

void PrintTo(const FailingDay& c, std::ostream* os) { *os << c.name; }

class FailingDays : public ::testing::TestWithParam<FailingDay> {};

TEST_P(FailingDays, FailCleanly) {
  const FailingDay& day = GetParam();
  PrayerCalculator::Failure failure = PrayerCalculator::Failure::none;
  const auto times =
      PrayerCalculator::timesFor(day.coordinates, day.date, CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi),
                                 QTimeZone::utc(), &failure);
  EXPECT_FALSE(times.has_value());
  EXPECT_EQ(failure, day.failure);
}

INSTANTIATE_TEST_SUITE_P(
    PolarAndInvalid, FailingDays,
    ::testing::Values(
        // Polar day: the sun never sets, so neither sunrise nor the night exist.
        FailingDay{"TromsoMidsummer",
                   {69.6492, 18.9553},
                   QDate(2024, 6, 21),
                   PrayerCalculator::Failure::sunNeverReachesAltitude},
        // Polar night: the sun never rises.
        FailingDay{"TromsoMidwinter",
                   {69.6492, 18.9553},
                   QDate(2024, 12, 21),
                   PrayerCalculator::Failure::sunNeverReachesAltitude},
        FailingDay{
            "SouthPoleDecember", {-89.9, 0.0}, QDate(2024, 12, 21), PrayerCalculator::Failure::sunNeverReachesAltitude},
        FailingDay{"LatitudeOutOfRange", {91.0, 0.0}, QDate(2024, 6, 21), PrayerCalculator::Failure::invalidInput},
        FailingDay{
            "LatitudeNotANumber", {std::nan(""), 0.0}, QDate(2024, 6, 21), PrayerCalculator::Failure::invalidInput},
        FailingDay{"InvalidDate", {51.5, 0.0}, QDate(), PrayerCalculator::Failure::invalidInput}),
    [](const auto& info) { return std::string(info.param.name); });

// Only Asr may share Dhuhr's minute; any other two times at one minute
// refuse the day. Dhuhr's adjustment moves it onto another time's minute
// (by whole minutes, so the seconds it is rounded from stay).
struct DhuhrMovedCase {
  const char* name;
  PrayerEvent onto;
  int extraMinutes;
  PrayerCalculator::Failure failure;
};

void PrintTo(const DhuhrMovedCase& c, std::ostream* os) { *os << c.name; }

class DhuhrMoved : public ::testing::TestWithParam<DhuhrMovedCase> {};

TEST_P(DhuhrMoved, SharesAMinuteOnlyWithAsr) {
  const DhuhrMovedCase& c = GetParam();
  const Coordinates london{51.5074, -0.1278};
  const QTimeZone zone("Europe/London");
  const QDate date(2024, 6, 21);
  auto params = CalculationParameters::muslimWorldLeague(AsrMadhab::shafi);
  const auto base = PrayerCalculator::timesFor(london, date, params, zone);
  ASSERT_TRUE(base);
  params.dhuhrAdjustmentMinutes += static_cast<int>(base->dhuhr.secsTo(base->timeOf(c.onto)) / 60) + c.extraMinutes;
  PrayerCalculator::Failure failure{};
  const auto times = PrayerCalculator::timesFor(london, date, params, zone, &failure);
  EXPECT_EQ(failure, c.failure);
  ASSERT_EQ(times.has_value(), c.failure == PrayerCalculator::Failure::none);
  if (!times) return;
  const QDateTime dhuhr = base->timeOf(c.onto).addSecs(60LL * c.extraMinutes);
  EXPECT_EQ(times->dhuhr, dhuhr);
  // Asr begins with Dhuhr where Dhuhr comes at or after the sun's Asr.
  EXPECT_EQ(times->asr, std::max(base->asr, dhuhr));
  EXPECT_EQ(test::firstOutOfOrder(*times), PrayerEvent::none);
  for (PrayerEvent e : {PrayerEvent::fajr, PrayerEvent::sunrise, PrayerEvent::maghrib, PrayerEvent::isha})
    EXPECT_EQ(times->timeOf(e), base->timeOf(e)) << prayerEventName(e).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OrderAtTheMinute, DhuhrMoved,
    ::testing::Values(
        DhuhrMovedCase{"OntoSunrise", PrayerEvent::sunrise, 0, PrayerCalculator::Failure::timesOutOfOrder},
        DhuhrMovedCase{"AMinuteAfterSunrise", PrayerEvent::sunrise, 1, PrayerCalculator::Failure::none},
        DhuhrMovedCase{"AMinuteBeforeAsr", PrayerEvent::asr, -1, PrayerCalculator::Failure::none},
        DhuhrMovedCase{"OntoAsr", PrayerEvent::asr, 0, PrayerCalculator::Failure::none},
        DhuhrMovedCase{"PastAsr", PrayerEvent::asr, 10, PrayerCalculator::Failure::none},
        DhuhrMovedCase{"AMinuteBeforeMaghrib", PrayerEvent::maghrib, -1, PrayerCalculator::Failure::none},
        // Asr, begun with Dhuhr, would share Maghrib's minute.
        DhuhrMovedCase{"OntoMaghrib", PrayerEvent::maghrib, 0, PrayerCalculator::Failure::timesOutOfOrder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrayerCalculator, AnswersForTheLocalDateFarFromGreenwich) {
  // At UTC+13 the UT day 15 January holds the local times of 16 January.
  const QTimeZone apia("Pacific/Apia");
  const auto params = CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi);
  const Coordinates place{-13.8333, -171.75};
  const auto utcDay = PrayerCalculator::timesForUtcDay(place, QDate(2025, 1, 15), params, apia);
  ASSERT_TRUE(utcDay);
  EXPECT_EQ(utcDay->dhuhr.date(), QDate(2025, 1, 16));
  const auto local16 = PrayerCalculator::timesFor(place, QDate(2025, 1, 16), params, apia);
  ASSERT_TRUE(local16);
  for (PrayerEvent e : PrayerDayTimes::kEvents) EXPECT_EQ(local16->timeOf(e), utcDay->timeOf(e));

  // West of the date line at UTC-10 the same holds the other way round.
  const QTimeZone honolulu("Pacific/Honolulu");
  const auto hawaii = PrayerCalculator::timesFor({21.3069, -157.8583}, QDate(2024, 6, 21), params, honolulu);
  ASSERT_TRUE(hawaii);
  for (PrayerEvent e : {PrayerEvent::sunrise, PrayerEvent::dhuhr, PrayerEvent::asr, PrayerEvent::maghrib})
    EXPECT_EQ(hawaii->timeOf(e).date(), QDate(2024, 6, 21)) << prayerEventName(e).toStdString();
}

TEST(PrayerCalculator, ClockChangeKeepsTheUniversalTimesSmooth) {
  // Across a clock change the local times jump by an hour, the instants do not.
  const QTimeZone london("Europe/London");
  const auto params = CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi);
  const Coordinates place{51.5074, -0.1278};
  const auto before = PrayerCalculator::timesFor(place, QDate(2024, 3, 30), params, london);
  const auto after = PrayerCalculator::timesFor(place, QDate(2024, 3, 31), params, london);
  ASSERT_TRUE(before && after);
  const qint64 dhuhrShift = before->dhuhr.secsTo(after->dhuhr) - 86'400;
  EXPECT_LE(std::llabs(dhuhrShift), 60);  // the equation of time moves noon by seconds a day
  EXPECT_EQ(before->dhuhr.time().hour(), 12);
  EXPECT_EQ(after->dhuhr.time().hour(), 13);
}

TEST(PrayerCalculator, SweepBelowThePolarCirclesGivesSixOrderedTimes) {
  const int offsets[] = {-120, -45, 0, 30, 150, 179};
  int checked = 0;
  for (int lat10 = -600; lat10 <= 600; lat10 += 25) {
    for (int longitude : offsets) {
      const QTimeZone zone(static_cast<int>(std::lround(longitude / 15.0)) * 3600);
      for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(9)) {
        for (AsrMadhab madhab : {AsrMadhab::hanafi, AsrMadhab::shafi}) {
          const auto times = PrayerCalculator::timesFor({lat10 / 10.0, static_cast<double>(longitude)}, date,
                                                        CalculationParameters::muslimWorldLeague(madhab), zone);
          ASSERT_TRUE(times) << lat10 / 10.0 << " " << longitude << " " << date.toString(Qt::ISODate).toStdString();
          qint64 previous = std::numeric_limits<qint64>::min();
          for (PrayerEvent e : PrayerDayTimes::kEvents) {
            const qint64 at = times->timeOf(e).toMSecsSinceEpoch();
            ASSERT_GT(at, previous) << prayerEventName(e).toStdString() << " at " << lat10 / 10.0 << " " << longitude
                                    << " " << date.toString(Qt::ISODate).toStdString();
            previous = at;
          }
          ASSERT_EQ(times->dhuhr.date(), date);
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 10'000);
}

// ---- The day's order and the sun's altitude at every returned time --------

// The sun's altitude in degrees at an instant, straight from the solar
// coordinates of that instant (no interpolation between days).
double sunAltitudeAt(qint64 msSinceEpoch, double latitude, double longitude) {
  const double jd = 2440587.5 + static_cast<double>(msSinceEpoch) / 86'400'000.0;
  const SolarCoordinates sun = SolarCoordinates::at(jd);
  const double phi = latitude * M_PI / 180.0;
  const double delta = sun.declination * M_PI / 180.0;
  const double hourAngle = (sun.apparentSiderealTime + longitude - sun.rightAscension) * M_PI / 180.0;
  return std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle)) * 180.0 /
         M_PI;
}

// A returned time is the exact moment rounded to the minute (and truncated to
// the second before), so the sun passes `altitude` within 31 s of it. The
// margin covers the calculator's interpolation of the coordinates.
constexpr qint64 kRoundingMs = 31'000;
constexpr double kAltitudeMargin = 0.01;

struct Observer {
  double latitude;
  double longitude;
  double altitudeAt(const QDateTime& t, qint64 shiftMs = 0) const {
    return sunAltitudeAt(t.toMSecsSinceEpoch() + shiftMs, latitude, longitude);
  }
  // The sun's local hour angle in degrees, in [-180, 180).
  double hourAngleAt(const QDateTime& t, qint64 shiftMs = 0) const {
    const double jd = 2440587.5 + static_cast<double>(t.toMSecsSinceEpoch() + shiftMs) / 86'400'000.0;
    const SolarCoordinates sun = SolarCoordinates::at(jd);
    const double h = std::fmod(sun.apparentSiderealTime + longitude - sun.rightAscension + 540.0, 360.0);
    return (h < 0 ? h + 360.0 : h) - 180.0;
  }
  // Whether the sun passes `altitude` within the rounding of `t`.
  bool passes(const QDateTime& t, double altitude) const {
    const double a = altitudeAt(t, -kRoundingMs);
    const double b = altitudeAt(t, kRoundingMs);
    return std::min(a, b) - kAltitudeMargin <= altitude && altitude <= std::max(a, b) + kAltitudeMargin;
  }
};

constexpr double kHorizon = -50.0 / 60.0;

// The sun's altitude at the transit in degrees, with the declination of
// that moment (near the polar circles in winter the noon altitude is no more
// than the declination moves in a day).
double noonAltitude(double latitude, qint64 transitMs) {
  const double declination =
      SolarCoordinates::at(2440587.5 + static_cast<double>(transitMs) / 86'400'000.0).declination;
  return 90.0 - std::fabs(latitude - declination);
}

// Asr's altitude from the noon shadow, the shadow at the transit.
double asrAltitude(double latitude, qint64 transitMs, AsrMadhab madhab) {
  const double noon = noonAltitude(latitude, transitMs) * M_PI / 180.0;
  if (noon <= 0) return std::nan("");  // no noon shadow
  const double k = madhab == AsrMadhab::shafi ? 1.0 : 2.0;
  return std::atan2(std::sin(noon), k * std::sin(noon) + std::cos(noon)) * 180.0 / M_PI;
}

// Checks one day's times: in order (only Asr may share Dhuhr's minute), and
// each where the sun is at its altitude, Fajr and Isha either there or at the
// middle-of-the-night moment (needs the next day's sunrise; skipped without
// it).
::testing::AssertionResult dayHolds(const Observer& at, AsrMadhab madhab, const PrayerDayTimes& t,
                                    const std::optional<QDateTime>& nextSunrise) {
  const auto where = [&](PrayerEvent e) {
    return prayerEventName(e).toStdString() + " " + t.timeOf(e).toUTC().toString(Qt::ISODate).toStdString() +
           " (altitude " + std::to_string(at.altitudeAt(t.timeOf(e))) + ")";
  };
  if (const PrayerEvent e = test::firstOutOfOrder(t); e != PrayerEvent::none)
    return ::testing::AssertionFailure() << "out of order at " << where(e);
  if (!at.passes(t.sunrise, kHorizon) || at.altitudeAt(t.sunrise, kRoundingMs) < at.altitudeAt(t.sunrise, -kRoundingMs))
    return ::testing::AssertionFailure() << where(PrayerEvent::sunrise);
  if (!at.passes(t.maghrib, kHorizon) || at.altitudeAt(t.maghrib, kRoundingMs) > at.altitudeAt(t.maghrib, -kRoundingMs))
    return ::testing::AssertionFailure() << where(PrayerEvent::maghrib);
  // Dhuhr is a minute after the transit: the sun's hour angle is zero there
  // (the earth turns 0.13° in the 31 s of rounding).
  if (std::fabs(at.hourAngleAt(t.dhuhr, -60'000)) > 0.13 + kAltitudeMargin)
    return ::testing::AssertionFailure() << where(PrayerEvent::dhuhr) << ", hour angle "
                                         << at.hourAngleAt(t.dhuhr, -60'000);
  const qint64 transit = t.dhuhr.toMSecsSinceEpoch() - 60'000;  // within the rounding
  const double asr = asrAltitude(at.latitude, transit, madhab);
  // At Dhuhr's minute, the sun has come down to Asr's altitude by the end of
  // it (Asr begins with Dhuhr where the sun gets there first); else it passes
  // that altitude within the rounding.
  const bool asrHolds =
      t.asr == t.dhuhr ? at.altitudeAt(t.asr, kRoundingMs) <= asr + kAltitudeMargin : at.passes(t.asr, asr);
  if (!asrHolds) return ::testing::AssertionFailure() << where(PrayerEvent::asr) << ", want " << asr;

  // Fajr is the later of the -18° moment and half the night before sunrise;
  // Isha the earlier of the -17° moment and half the night after sunset.
  const bool fajrByAngle = at.passes(t.fajr, -18.0);
  const bool ishaByAngle = at.passes(t.isha, -17.0);
  if (at.altitudeAt(t.fajr) < -18.0 - kAltitudeMargin && !fajrByAngle)
    return ::testing::AssertionFailure() << where(PrayerEvent::fajr) << ": before the sun reaches -18°";
  if (at.altitudeAt(t.isha) < -17.0 - kAltitudeMargin && !ishaByAngle)
    return ::testing::AssertionFailure() << where(PrayerEvent::isha) << ": after the sun sinks below -17°";
  if (nextSunrise) {
    constexpr qint64 kNightRuleMs = 61'000;  // two rounded times halved, rounded again
    const qint64 halfNight = t.maghrib.msecsTo(*nextSunrise) / 2;
    const qint64 fajrRule = t.sunrise.toMSecsSinceEpoch() - halfNight;
    const qint64 ishaRule = t.maghrib.toMSecsSinceEpoch() + halfNight;
    const qint64 fajr = t.fajr.toMSecsSinceEpoch();
    const qint64 isha = t.isha.toMSecsSinceEpoch();
    if (!(std::llabs(fajr - fajrRule) <= kNightRuleMs || (fajrByAngle && fajr >= fajrRule - kNightRuleMs)))
      return ::testing::AssertionFailure() << where(PrayerEvent::fajr) << ": neither at -18° nor half the night";
    if (!(std::llabs(isha - ishaRule) <= kNightRuleMs || (ishaByAngle && isha <= ishaRule + kNightRuleMs)))
      return ::testing::AssertionFailure() << where(PrayerEvent::isha) << ": neither at -17° nor half the night";
  }
  return ::testing::AssertionSuccess();
}

// The sun's highest and lowest altitude over the UT day, sampled every four
// minutes (near its turning points the altitude then moves by thousandths of a
// degree), and when it is highest.
struct AltitudeRange {
  double high = -90;
  double low = 90;
  qint64 highAt = 0;
};

AltitudeRange altitudeRange(const Observer& at, QDate utcDate) {
  const qint64 start = QDateTime(utcDate, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
  AltitudeRange range;
  for (int minute = 0; minute <= 24 * 60; minute += 4) {
    const qint64 ms = start + minute * 60'000LL;
    const double a = sunAltitudeAt(ms, at.latitude, at.longitude);
    if (a > range.high) {
      range.high = a;
      range.highAt = ms;
    }
    range.low = std::min(range.low, a);
  }
  return range;
}

TEST(PrayerCalculator, SweepToSeventyDegreesKeepsOrderAndAltitudes) {
  const double longitudes[] = {-147.7, 104.5};
  int failedDays = 0;
  int checkedDays = 0;
  for (int latitude = -70; latitude <= 70; latitude += 5) {
    for (double longitude : longitudes) {
      const Observer at{static_cast<double>(latitude), longitude};
      for (AsrMadhab madhab : {AsrMadhab::hanafi, AsrMadhab::shafi}) {
        const auto params = CalculationParameters::muslimWorldLeague(madhab);
        const auto compute = [&](QDate d, PrayerCalculator::Failure* failure) {
          return PrayerCalculator::timesForUtcDay({at.latitude, at.longitude}, d, params, QTimeZone::utc(), failure);
        };
        PrayerCalculator::Failure failure{};
        auto times = compute(QDate(2027, 1, 1), &failure);
        for (QDate date(2027, 1, 1); date.year() == 2027; date = date.addDays(1)) {
          PrayerCalculator::Failure nextFailure{};
          auto next = compute(date.addDays(1), &nextFailure);
          const std::string day = std::to_string(latitude) + " " + std::to_string(longitude) + " " +
                                  date.toString(Qt::ISODate).toStdString() +
                                  (madhab == AsrMadhab::shafi ? " shafi" : " hanafi");
          if (times) {
            ++checkedDays;
            ASSERT_EQ(failure, PrayerCalculator::Failure::none) << day;
            ASSERT_TRUE(dayHolds(at, madhab, *times, next ? std::optional<QDateTime>(next->sunrise) : std::nullopt))
                << day;
          } else {
            // Only where the sun does not rise or set today or tomorrow, or
            // is not above the horizon at the transit, so that a stick casts
            // no noon shadow and Asr has no altitude. Where it barely is,
            // Asr shares Dhuhr's minute.
            ++failedDays;
            ASSERT_GE(std::abs(latitude), 60) << day;
            const auto [high, low, highAt] = altitudeRange(at, date);
            const auto [nextHigh, nextLow, nextHighAt] = altitudeRange(at, date.addDays(1));
            const bool polar =
                high < kHorizon + 0.1 || low > kHorizon - 0.1 || nextHigh < kHorizon + 0.1 || nextLow > kHorizon - 0.1;
            const double noon = noonAltitude(at.latitude, highAt);
            ASSERT_TRUE(polar || noon < kAltitudeMargin)
                << day << ": highest " << high << ", lowest " << low << ", at the transit " << noon;
            ASSERT_TRUE(failure == PrayerCalculator::Failure::sunNeverReachesAltitude ||
                        failure == PrayerCalculator::Failure::timesOutOfOrder)
                << day;
          }
          times = std::move(next);
          failure = nextFailure;
        }
      }
    }
  }
  EXPECT_GT(checkedDays, 36'000);
  EXPECT_LT(failedDays, 1'700);  // near the solstices at 65° and 70°
}

// Days near the polar circles that used to come out of order.
struct HighLatitudeDay {
  const char* name;
  Coordinates coordinates;
  const char* zone;
  QDate date;
  AsrMadhab madhab;
  // The expected failure; none when the day has times.
  PrayerCalculator::Failure failure;
  // Isha's local date, when the day has times.
  QDate ishaDate;
};

void PrintTo(const HighLatitudeDay& c, std::ostream* os) { *os << c.name; }

class HighLatitudeDays : public ::testing::TestWithParam<HighLatitudeDay> {};

TEST_P(HighLatitudeDays, AreInOrderOrFail) {
  const HighLatitudeDay& day = GetParam();
  const QTimeZone zone(day.zone);
  ASSERT_TRUE(zone.isValid());
  const auto params = CalculationParameters::muslimWorldLeague(day.madhab);
  PrayerCalculator::Failure failure{};
  const auto times = PrayerCalculator::timesFor(day.coordinates, day.date, params, zone, &failure);
  EXPECT_EQ(failure, day.failure);
  if (day.failure != PrayerCalculator::Failure::none) {
    EXPECT_FALSE(times);
    return;
  }
  ASSERT_TRUE(times);
  // All four places are east of 150° W at local noon on the UT date itself.
  const auto next = PrayerCalculator::timesFor(day.coordinates, day.date.addDays(1), params, zone);
  const Observer at{day.coordinates.latitude, day.coordinates.longitude};
  EXPECT_TRUE(dayHolds(at, day.madhab, *times, next ? std::optional(next->sunrise) : std::nullopt));
  EXPECT_EQ(times->dhuhr.date(), day.date);
  EXPECT_EQ(times->isha.date(), day.ishaDate);
  // Isha does not depend on the madhab.
  const AsrMadhab other = day.madhab == AsrMadhab::shafi ? AsrMadhab::hanafi : AsrMadhab::shafi;
  const auto otherTimes =
      PrayerCalculator::timesFor(day.coordinates, day.date, CalculationParameters::muslimWorldLeague(other), zone);
  ASSERT_TRUE(otherTimes);
  EXPECT_EQ(otherTimes->isha, times->isha);
  EXPECT_EQ(otherTimes->fajr, times->fajr);
}

INSTANTIATE_TEST_SUITE_P(NearThePolarCircles, HighLatitudeDays,
                         ::testing::Values(
                             // The sun stays below the horizon at noon (it rises by refraction
                             // only): no shadow, so no Asr; it used to come after Maghrib.
                             HighLatitudeDay{"TromsoAsrAfterMaghrib",
                                             {69.65, 18.96},
                                             "Europe/Oslo",
                                             QDate(2020, 1, 16),
                                             AsrMadhab::shafi,
                                             PrayerCalculator::Failure::sunNeverReachesAltitude,
                                             {}},
                             // The sun peaks 0.4° up. Asr used to come before Dhuhr, and then
                             // the day had no times: its altitude came from the declination of
                             // 0h UT, which put it above the sun's highest point. From the
                             // declination at the transit, Asr is two minutes after Dhuhr.
                             HighLatitudeDay{"MurmanskAsrBeforeDhuhr",
                                             {68.8, 33.1},
                                             "Europe/Moscow",
                                             QDate(2024, 11, 25),
                                             AsrMadhab::shafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2024, 11, 25)},
                             HighLatitudeDay{"MurmanskAsrBeforeDhuhrHanafi",
                                             {68.8, 33.1},
                                             "Europe/Moscow",
                                             QDate(2024, 11, 25),
                                             AsrMadhab::hanafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2024, 11, 25)},
                             // At the solstice the sun peaks 0.06° up: its Asr is half a minute
                             // after the transit, before Dhuhr a minute after it. The day used to
                             // have no times; Asr now begins with Dhuhr.
                             HighLatitudeDay{"RovaniemiSolsticeAsrWithinDhuhrsMinute",
                                             {66.5039, 25.7294},
                                             "Europe/Helsinki",
                                             QDate(2025, 12, 21),
                                             AsrMadhab::shafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2025, 12, 21)},
                             HighLatitudeDay{"RovaniemiSolsticeHanafi",
                                             {66.5039, 25.7294},
                                             "Europe/Helsinki",
                                             QDate(2025, 12, 21),
                                             AsrMadhab::hanafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2025, 12, 21)},
                             // Weeks earlier the sun still climbs past Asr's altitude.
                             HighLatitudeDay{"MurmanskEarlier",
                                             {68.8, 33.1},
                                             "Europe/Moscow",
                                             QDate(2024, 11, 1),
                                             AsrMadhab::shafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2024, 11, 1)},
                             // The sun barely reaches -17°: Isha used to come before Maghrib and
                             // differ with the madhab.
                             HighLatitudeDay{"FairbanksHanafi",
                                             {64.84, -147.72},
                                             "America/Anchorage",
                                             QDate(2028, 9, 1),
                                             AsrMadhab::hanafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2028, 9, 2)},
                             HighLatitudeDay{"FairbanksShafi",
                                             {64.84, -147.72},
                                             "America/Anchorage",
                                             QDate(2028, 9, 1),
                                             AsrMadhab::shafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2028, 9, 2)},
                             // Isha used to come early that morning, before sunrise.
                             HighLatitudeDay{"GreaterPolandIsha",
                                             {52.70, 17.49},
                                             "Europe/Warsaw",
                                             QDate(2030, 7, 22),
                                             AsrMadhab::shafi,
                                             PrayerCalculator::Failure::none,
                                             QDate(2030, 7, 23)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaltor
