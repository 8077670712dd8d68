// The calculator against reference timetables, its failures, the local date it
// answers for, and a sweep over latitudes and seasons.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>

#include "prayer/prayer_calculator.h"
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
    // UTC+13: the UT date of the local noon is the day before.
    {"Apia", -13.8333, -171.75, "Pacific/Apia", QDate(2025, 1, 15), AsrMadhab::hanafi,
     {"2025-01-15T04:53", "2025-01-15T06:11", "2025-01-15T12:37", "2025-01-15T17:08", "2025-01-15T19:02",
      "2025-01-15T20:15"},
     1},
};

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
  const auto times = PrayerCalculator::timesFor({59.9139, 10.7522}, QDate(2024, 6, 21),
                                                CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi),
                                                QTimeZone("Europe/Oslo"));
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
  const auto times = PrayerCalculator::timesFor(day.coordinates, day.date,
                                                CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi),
                                                QTimeZone::utc(), &failure);
  EXPECT_FALSE(times.has_value());
  EXPECT_EQ(failure, day.failure);
}

INSTANTIATE_TEST_SUITE_P(
    PolarAndInvalid, FailingDays,
    ::testing::Values(
        // Polar day: the sun never sets, so neither sunrise nor the night exist.
        FailingDay{"TromsoMidsummer", {69.6492, 18.9553}, QDate(2024, 6, 21),
                   PrayerCalculator::Failure::sunNeverReachesAltitude},
        // Polar night: the sun never rises.
        FailingDay{"TromsoMidwinter", {69.6492, 18.9553}, QDate(2024, 12, 21),
                   PrayerCalculator::Failure::sunNeverReachesAltitude},
        FailingDay{"SouthPoleDecember", {-89.9, 0.0}, QDate(2024, 12, 21),
                   PrayerCalculator::Failure::sunNeverReachesAltitude},
        FailingDay{"LatitudeOutOfRange", {91.0, 0.0}, QDate(2024, 6, 21), PrayerCalculator::Failure::invalidInput},
        FailingDay{"LatitudeNotANumber", {std::nan(""), 0.0}, QDate(2024, 6, 21),
                   PrayerCalculator::Failure::invalidInput},
        FailingDay{"InvalidDate", {51.5, 0.0}, QDate(), PrayerCalculator::Failure::invalidInput}),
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
            ASSERT_GT(at, previous) << prayerEventName(e).toStdString() << " at " << lat10 / 10.0 << " "
                                    << longitude << " " << date.toString(Qt::ISODate).toStdString();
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

}  // namespace
}  // namespace kaltor
