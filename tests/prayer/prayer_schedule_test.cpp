// Current and next prayer, countdown progress and the windows in which
// prayer is not allowed, at their boundaries.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "prayer/prayer_schedule.h"

namespace kaltor {
namespace {

// A moment on 21 June 2024, or dayOffset days later. UTC has no clock changes, so the spans
// between two such moments are exact and the progress fractions below can be worked out by hand.
QDateTime at(int hour, int minute, int second = 0, int ms = 0, int dayOffset = 0) {
  return QDateTime(QDate(2024, 6, 21).addDays(dayOffset), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// The offset also moves Fajr by as many minutes: day(0) has 04:00 and day(1) has 04:01. A schedule
// that reused today's Fajr for tomorrow would therefore be a minute off and fail.
PrayerDayTimes day(int dayOffset) {
  PrayerDayTimes t;
  t.fajr = at(4, 0 + dayOffset, 0, 0, dayOffset);
  t.sunrise = at(5, 30, 0, 0, dayOffset);
  t.dhuhr = at(12, 0, 0, 0, dayOffset);
  t.asr = at(15, 30, 0, 0, dayOffset);
  t.maghrib = at(18, 30, 0, 0, dayOffset);
  t.isha = at(20, 0, 0, 0, dayOffset);
  return t;
}

PrayerSchedule schedule() { return PrayerSchedule(day(0), day(1)); }

// A day on which the sun peaks barely above the horizon: Asr begins with
// Dhuhr, at the same minute. Solar noon is 12:15.
PrayerSchedule asrAtDhuhr() {
  // Solar noon follows from sunrise and Maghrib: 11:08 to 13:22 is 134 minutes, and half of that
  // after 11:08 is 12:15, one minute before Dhuhr.
  PrayerDayTimes t;
  t.fajr = at(6, 50);
  t.sunrise = at(11, 8);
  t.dhuhr = at(12, 16);
  t.asr = at(12, 16);
  t.maghrib = at(13, 22);
  t.isha = at(17, 30);
  return PrayerSchedule(t, day(1));
}

// One moment and all that the schedule must say about it. The schedule is given as a function,
// with the ordinary day as default, so rows name one only when they need another day.
struct MomentCase {
  const char* name;
  QDateTime now;
  PrayerEvent current;
  // From Isha on this is none, since the day has no further event, while nextLabel and nextTime
  // still point to tomorrow's Fajr.
  PrayerEvent next;
  const char* nextLabel;
  QDateTime nextTime;
  // The share of the span from the current event to the next that has gone by; 0 before Fajr,
  // where no event has begun yet.
  double progress;
  PrayerSchedule (*makeSchedule)() = schedule;
};

void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class Moments : public ::testing::TestWithParam<MomentCase> {};

TEST_P(Moments, CurrentNextAndProgress) {
  const MomentCase& c = GetParam();
  const PrayerSchedule s = c.makeSchedule();
  EXPECT_EQ(s.currentEvent(c.now), c.current);
  EXPECT_EQ(s.nextEvent(c.now), c.next);
  EXPECT_EQ(s.nextPrayerLabel(c.now).toStdString(), c.nextLabel);
  // Stops the case here when there is no next time, because the lines below dereference the
  // optional.
  ASSERT_TRUE(s.nextPrayerTime(c.now));
  EXPECT_EQ(*s.nextPrayerTime(c.now), c.nextTime);
  // The tolerance is far below one millisecond's share of the spans tested (1 / 5,400,000 is about
  // 1.9e-7), so the rows one millisecond off a boundary still tell the two sides apart.
  EXPECT_NEAR(s.countdownProgress(c.now), c.progress, 1e-9);
  EXPECT_EQ(s.currentPrayerTime(c.now).has_value(), c.current != PrayerEvent::none);
  // The countdown never runs to the moment itself.
  EXPECT_GT(*s.nextPrayerTime(c.now), c.now);
  // The countdown name equals the label except that "Fajr (tomorrow)" is cut to "Fajr". The
  // std::string makes the comparison one of contents, not of pointers.
  EXPECT_EQ(s.countdownPrayerName(c.now).toStdString(),
            c.nextLabel == std::string("Fajr (tomorrow)") ? "Fajr" : c.nextLabel);
}

// An event is current from its very millisecond, and the progress starts again at 0 there. 08:45
// is 195 of the 390 minutes from 05:30 to 12:00, so 0.5; 22:00 is 120 of the 481 minutes from Isha
// to tomorrow's Fajr.
INSTANTIATE_TEST_SUITE_P(Boundaries, Moments,
                         ::testing::Values(MomentCase{"BeforeFajr", at(3, 59, 59, 999), PrayerEvent::none,
                                                      PrayerEvent::fajr, "Fajr", at(4, 0), 0.0},
                                           MomentCase{"AtFajrCountsAsCurrent", at(4, 0), PrayerEvent::fajr,
                                                      PrayerEvent::sunrise, "Sunrise", at(5, 30), 0.0},
                                           MomentCase{"OneMsAfterFajr", at(4, 0, 0, 1), PrayerEvent::fajr,
                                                      PrayerEvent::sunrise, "Sunrise", at(5, 30), 1.0 / 5'400'000},
                                           MomentCase{"BetweenSunriseAndDhuhr", at(8, 45), PrayerEvent::sunrise,
                                                      PrayerEvent::dhuhr, "Dhuhr", at(12, 0), 0.5},
                                           MomentCase{"JustBeforeIsha", at(19, 59, 59, 999), PrayerEvent::maghrib,
                                                      PrayerEvent::isha, "Isha", at(20, 0), 5'399'999.0 / 5'400'000},
                                           MomentCase{"AtIsha", at(20, 0), PrayerEvent::isha, PrayerEvent::none,
                                                      "Fajr (tomorrow)", at(4, 1, 0, 0, 1), 0.0},
                                           // From Isha on the countdown runs to tomorrow's Fajr (8 h 1 min away).
                                           MomentCase{"AfterIsha", at(22, 0), PrayerEvent::isha, PrayerEvent::none,
                                                      "Fajr (tomorrow)", at(4, 1, 0, 0, 1), 120.0 / 481.0},
                                           // After midnight the loaded day stays: Isha is still the current prayer.
                                           MomentCase{"AfterMidnight", at(1, 0, 0, 0, 1), PrayerEvent::isha,
                                                      PrayerEvent::none, "Fajr (tomorrow)", at(4, 1, 0, 0, 1),
                                                      300.0 / 481.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Until the minute that Dhuhr and Asr share, Dhuhr is next; from it, Asr is
// current (the later of the two) and Maghrib next.
INSTANTIATE_TEST_SUITE_P(
    AsrAtDhuhr, Moments,
    ::testing::Values(MomentCase{"HalfWayToDhuhr", at(11, 42), PrayerEvent::sunrise, PrayerEvent::dhuhr, "Dhuhr",
                                 at(12, 16), 0.5, asrAtDhuhr},
                      MomentCase{"JustBeforeDhuhr", at(12, 15, 59, 999), PrayerEvent::sunrise, PrayerEvent::dhuhr,
                                 "Dhuhr", at(12, 16), 4'079'999.0 / 4'080'000, asrAtDhuhr},
                      MomentCase{"AtDhuhrAsrIsCurrent", at(12, 16), PrayerEvent::asr, PrayerEvent::maghrib, "Maghrib",
                                 at(13, 22), 0.0, asrAtDhuhr},
                      MomentCase{"OneMsLater", at(12, 16, 0, 1), PrayerEvent::asr, PrayerEvent::maghrib, "Maghrib",
                                 at(13, 22), 1.0 / 3'960'000, asrAtDhuhr},
                      MomentCase{"HalfWayToMaghrib", at(12, 49), PrayerEvent::asr, PrayerEvent::maghrib, "Maghrib",
                                 at(13, 22), 0.5, asrAtDhuhr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrayerSchedule, CountdownUsesFajrFromIshaOn) {
  const PrayerSchedule s = schedule();
  EXPECT_EQ(s.countdownPrayerName(at(21, 0)), QStringLiteral("Fajr"));
  EXPECT_EQ(s.countdownPrayerName(at(13, 0)), QStringLiteral("Asr"));
}

TEST(PrayerSchedule, ProgressClampsAndHandlesMissingTomorrow) {
  const PrayerSchedule noTomorrow(day(0), std::nullopt);
  // At 21:00 Isha is current, so the next time could come from tomorrow alone. Without it the time
  // is empty and the progress is 0, as there is no span to divide by.
  EXPECT_FALSE(noTomorrow.nextPrayerTime(at(21, 0)).has_value());
  EXPECT_EQ(noTomorrow.countdownProgress(at(21, 0)), 0.0);
  // Past tomorrow's Fajr the share is capped at 1.
  EXPECT_EQ(schedule().countdownProgress(at(5, 0, 0, 0, 1)), 1.0);
}

// Dhuhr stays at 12:00 here, so the expected 12:00:30 shows that noon is worked out from sunrise
// and Maghrib and that its seconds are kept.
TEST(PrayerSchedule, SolarNoonIsMidwayBetweenSunriseAndMaghrib) {
  PrayerDayTimes t = day(0);
  t.maghrib = at(18, 31);  // 13 h 1 min after sunrise: the midpoint falls on 30 s
  const PrayerSchedule s(t, std::nullopt);
  EXPECT_EQ(s.solarNoon(), at(12, 0, 30));
}

struct WindowCase {
  const char* name;
  QDateTime now;
  // Empty when prayer is allowed at that moment; endsAt is then left unset and not looked at.
  std::optional<ForbiddenWindow::Kind> kind;
  QDateTime endsAt;
  PrayerSchedule (*makeSchedule)() = schedule;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class Windows : public ::testing::TestWithParam<WindowCase> {};

// Windows include their start and exclude their end, except at sunrise: 05:30 itself is free,
// 05:31 is not, and 05:45 is free again. Noon holds from 11:55 up to 12:05, Asr from 15:30 up to
// Maghrib. Where two windows overlap, the noon window is the one returned.
TEST_P(Windows, FirstWindowInForce) {
  const WindowCase& c = GetParam();
  const auto window = c.makeSchedule().forbiddenWindow(c.now);
  // Presence is compared first, so that an unexpected or a lacking window fails here and the
  // optionals below are read only when both have a value.
  ASSERT_EQ(window.has_value(), c.kind.has_value());
  if (!window) return;
  EXPECT_EQ(window->kind, *c.kind);
  EXPECT_EQ(window->endsAt, c.endsAt);
}

// Sunrise 05:30, solar noon 12:00, Asr 15:30, Maghrib 18:30.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Windows,
    ::testing::Values(WindowCase{"AtSunrise", at(5, 30), std::nullopt, {}},
                      WindowCase{"OneMinuteAfterSunrise", at(5, 31), ForbiddenWindow::Kind::afterSunrise, at(5, 45)},
                      WindowCase{"JustBeforeIshraq", at(5, 44, 59, 999), ForbiddenWindow::Kind::afterSunrise,
                                 at(5, 45)},
                      WindowCase{"AtIshraq", at(5, 45), std::nullopt, {}},
                      WindowCase{"JustBeforeNoonWindow", at(11, 54, 59, 999), std::nullopt, {}},
                      WindowCase{"NoonMinusFive", at(11, 55), ForbiddenWindow::Kind::solarNoon, at(12, 5)},
                      WindowCase{"NoonPlusFive", at(12, 5), std::nullopt, {}},
                      WindowCase{"AtAsr", at(15, 30), ForbiddenWindow::Kind::afterAsr, at(18, 30)},
                      WindowCase{"JustBeforeMaghrib", at(18, 29, 59, 999), ForbiddenWindow::Kind::afterAsr, at(18, 30)},
                      WindowCase{"AtMaghrib", at(18, 30), std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sunrise 11:08, solar noon 12:15, Dhuhr and Asr 12:16, Maghrib 13:22: the
// noon window holds first; after it, the window after Asr.
INSTANTIATE_TEST_SUITE_P(
    AsrAtDhuhr, Windows,
    ::testing::Values(WindowCase{"AtDhuhrAndAsr", at(12, 16), ForbiddenWindow::Kind::solarNoon, at(12, 20), asrAtDhuhr},
                      WindowCase{"NoonPlusFive", at(12, 20), ForbiddenWindow::Kind::afterAsr, at(13, 22), asrAtDhuhr},
                      WindowCase{"AtMaghrib", at(13, 22), std::nullopt, {}, asrAtDhuhr}),
    [](const auto& info) { return std::string(info.param.name); });

// Each moment lies inside its window (05:31, 12:00 and 16:00), which the arrow on the returned
// optional relies on.
TEST(PrayerSchedule, WindowLabels) {
  const PrayerSchedule s = schedule();
  EXPECT_EQ(s.forbiddenWindow(at(5, 31))->label, QStringLiteral("After sunrise (prayer allowed after Ishraq)"));
  EXPECT_EQ(s.forbiddenWindow(at(12, 0))->label, QStringLiteral("Summit / solar noon"));
  EXPECT_EQ(s.forbiddenWindow(at(16, 0))->label, QStringLiteral("After Asr until sunset"));
}

}  // namespace
}  // namespace kaltor
