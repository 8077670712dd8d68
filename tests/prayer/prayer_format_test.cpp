// Time texts, countdown texts and the per-prayer icon and colour tables.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "prayer/prayer_format.h"

namespace kaltor {
namespace {

// One wall-clock minute and its text in both clock forms. Both forms pad the hour to two digits,
// so 13:07 is expected as "01:07 PM" and "13:07".
struct TimeCase {
  int hour;
  int minute;
  const char* twelveHour;
  const char* twentyFourHour;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimeCase. The numbers are not padded: 05:09 shows as 5:9.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.hour << ":" << c.minute; }

class PrayerTimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PrayerTimeText, BothClockForms) {
  const TimeCase& c = GetParam();
  const QDateTime t(QDate(2024, 6, 21), QTime(c.hour, c.minute), QTimeZone("Europe/London"));
  EXPECT_EQ(formatPrayerTime(t, false).toStdString(), c.twelveHour);
  EXPECT_EQ(formatPrayerTime(t, true).toStdString(), c.twentyFourHour);
}

// The rows sit where a 12-hour clock goes wrong: hour 0 and hour 12 both read 12, AM turns to PM
// between 11:59 and 12:00, and 13 starts again at 01.
INSTANTIATE_TEST_SUITE_P(Clock, PrayerTimeText,
                         ::testing::Values(TimeCase{0, 0, "12:00 AM", "00:00"}, TimeCase{0, 5, "12:05 AM", "00:05"},
                                           TimeCase{5, 9, "05:09 AM", "05:09"}, TimeCase{11, 59, "11:59 AM", "11:59"},
                                           TimeCase{12, 0, "12:00 PM", "12:00"}, TimeCase{12, 30, "12:30 PM", "12:30"},
                                           TimeCase{13, 7, "01:07 PM", "13:07"}, TimeCase{17, 45, "05:45 PM", "17:45"},
                                           TimeCase{23, 59, "11:59 PM", "23:59"}));

TEST(PrayerFormat, TimeOfDayIsTheOneOfTheTimesOwnZone) {
  // 23:30 UTC is 00:30 the next day in London summer time.
  const QDateTime utc(QDate(2024, 6, 21), QTime(23, 30), QTimeZone::utc());
  EXPECT_EQ(formatPrayerTime(utc.toTimeZone(QTimeZone("Europe/London")), true), QStringLiteral("00:30"));
}

// Both texts cut to whole seconds and stop at zero, so 999 ms and -5 s read as nothing left. The
// countdown splits off hours, which may grow to three digits; the remaining text has no hours and
// lets the minutes run on. With 3,723,999 ms, 3723 whole seconds give 01:02:03 in one and 62 min
// 03 s in the other.
TEST(PrayerFormat, CountdownAndRemainingTexts) {
  struct Case {
    qint64 ms;
    const char* countdown;
    const char* remaining;
  };
  const Case cases[] = {
      {0, "00:00:00", "0 min 00 s left until prayer allowed"},
      {-5'000, "00:00:00", "0 min 00 s left until prayer allowed"},
      {999, "00:00:00", "0 min 00 s left until prayer allowed"},
      {(14 * 60 + 5) * 1000, "00:14:05", "14 min 05 s left until prayer allowed"},
      {95 * 60 * 1000, "01:35:00", "95 min 00 s left until prayer allowed"},
      {(3600 + 2 * 60 + 3) * 1000 + 999, "01:02:03", "62 min 03 s left until prayer allowed"},
      {100LL * 3600 * 1000, "100:00:00", "6000 min 00 s left until prayer allowed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatCountdown(c.ms).toStdString(), c.countdown) << c.ms;
    EXPECT_EQ(formatForbiddenRemaining(c.ms).toStdString(), c.remaining) << c.ms;
  }
}

TEST(PrayerFormat, IconAndColourTables) {
  struct Case {
    const char* name;
    // Held as an int because the fallback 0xF0636 lies above 0xFFFF and would not fit a single
    // QChar.
    int icon;  // the design's code point
    QRgb colour;
  };
  const Case cases[] = {
      {"Fajr", 0xF4BD, 0xFF7986CB},
      {"Sunrise", 0xF4BC, 0xFFFFB74D},
      {"Dhuhr", 0xF162, 0xFFFFA726},
      {"Asr", 0xF4B8, 0xFFFF8A65},
      {"Maghrib", 0xF215, 0xFFE57373},
      {"Isha", 0xEF9F, 0xFF9575CD},
      {"fajr", 0xF0636, 0xFF2196F3},
      {"", 0xF0636, 0xFF2196F3},
      {"Fajr (tomorrow)", 0xF0636, 0xFF2196F3},
  };
  // Names match exactly. Lower-case "fajr", the empty name and the label "Fajr (tomorrow)" get the
  // fallback icon and colour, so callers have to pass the plain prayer name.
  for (const Case& c : cases) {
    EXPECT_EQ(prayerIcon(QString::fromUtf8(c.name)), c.icon) << c.name;
    // rgba() includes the alpha byte, which is why the expected colours begin with FF.
    EXPECT_EQ(prayerColor(QString::fromUtf8(c.name)).rgba(), c.colour) << c.name;
  }
  // The tiles have their own names: the noon tile is looked up by "Summit (solar noon)", which
  // differs from the window label "Summit / solar noon".
  EXPECT_EQ(forbiddenTileIcon(QStringLiteral("Sunrise")), 0xF4BC);
  EXPECT_EQ(forbiddenTileIcon(QStringLiteral("Summit (solar noon)")), 0xF4BD);
  EXPECT_EQ(forbiddenTileIcon(QStringLiteral("Sunset")), 0xF215);
}

}  // namespace
}  // namespace kaltor
