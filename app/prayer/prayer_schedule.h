// What the prayer view derives from the loaded days at a moment: the current
// and next prayer, the countdown, solar noon and the window in which prayer
// is not allowed. Pure functions of the loaded times and `now`.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "prayer/prayer_calculator.h"

namespace kaltor {

struct ForbiddenWindow {
  enum class Kind { afterSunrise, solarNoon, afterAsr };
  Kind kind;
  QDateTime endsAt;
  QString label;
};

class PrayerSchedule {
 public:
  PrayerSchedule(PrayerDayTimes today, std::optional<PrayerDayTimes> tomorrow);

  const PrayerDayTimes& today() const { return today_; }
  const std::optional<PrayerDayTimes>& tomorrow() const { return tomorrow_; }

  PrayerEvent currentEvent(const QDateTime& now) const { return today_.currentEvent(now); }
  PrayerEvent nextEvent(const QDateTime& now) const { return today_.nextEvent(now); }

  // Today's time of the current event; none before Fajr.
  std::optional<QDateTime> currentPrayerTime(const QDateTime& now) const;
  // Today's time of the next event; from Isha on, tomorrow's Fajr (none
  // when tomorrow's times are missing).
  std::optional<QDateTime> nextPrayerTime(const QDateTime& now) const;
  // The next event's name; "Fajr (tomorrow)" from Isha on.
  QString nextPrayerLabel(const QDateTime& now) const;
  // Name whose icon and colour the countdown uses: "Fajr" from Isha on.
  QString countdownPrayerName(const QDateTime& now) const;

  // Midway between sunrise and Maghrib, in whole milliseconds (truncated).
  QDateTime solarNoon() const;

  // Share of the span from the current to the next prayer that has passed,
  // in 0..1; 0 when either is missing or the span is not positive.
  double countdownProgress(const QDateTime& now) const;

  bool isInSunriseWindow(const QDateTime& now) const;
  bool isInSolarNoonWindow(const QDateTime& now) const;
  bool isInAfterAsrWindow(const QDateTime& now) const;
  // The first window that holds at `now`, in the order above.
  std::optional<ForbiddenWindow> forbiddenWindow(const QDateTime& now) const;

 private:
  PrayerDayTimes today_;
  std::optional<PrayerDayTimes> tomorrow_;
};

}  // namespace kaltor
