/*
 * Answers what holds at a moment from today's prayer times and, if there are any, tomorrow's.
 * Nothing is cached: callers pass `now`, and answers belong together only if they were asked with
 * the same one. The countdown builds on the current and next prayer time, the forbidden window on
 * three tests tried in turn. Instants are compared as epoch milliseconds, so their time zones play
 * no part.
 */
#include "prayer/prayer_schedule.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>

namespace kaltor {

namespace {
constexpr qint64 kScheduleMinuteMs = 60'000;
qint64 ms(const QDateTime& t) { return t.toMSecsSinceEpoch(); }
}  // namespace

PrayerSchedule::PrayerSchedule(PrayerDayTimes today, std::optional<PrayerDayTimes> tomorrow)
    : today_(std::move(today)), tomorrow_(std::move(tomorrow)) {}

std::optional<QDateTime> PrayerSchedule::currentPrayerTime(const QDateTime& now) const {
  const PrayerEvent current = currentEvent(now);
  if (current == PrayerEvent::none) return std::nullopt;
  return today_.timeOf(current);
}

std::optional<QDateTime> PrayerSchedule::nextPrayerTime(const QDateTime& now) const {
  const PrayerEvent next = nextEvent(now);
  if (next != PrayerEvent::none) return today_.timeOf(next);
  if (tomorrow_) return tomorrow_->fajr;
  return std::nullopt;
}

QString PrayerSchedule::nextPrayerLabel(const QDateTime& now) const {
  const PrayerEvent next = nextEvent(now);
  // Given even when tomorrow's times are missing and nextPrayerTime returns none.
  if (next == PrayerEvent::none) return QCoreApplication::translate("PrayerSchedule", "Fajr (tomorrow)");
  return prayerEventName(next);
}

QString PrayerSchedule::countdownPrayerName(const QDateTime& now) const {
  const PrayerEvent next = nextEvent(now);
  // Without "(tomorrow)", since prayerIcon and prayerColor compare whole names.
  return next == PrayerEvent::none ? prayerEventName(PrayerEvent::fajr) : prayerEventName(next);
}

QDateTime PrayerSchedule::solarNoon() const {
  const qint64 s = ms(today_.sunrise);
  const qint64 m = ms(today_.maghrib);
  // Sunrise at 06:00 and Maghrib at 18:30 give 12:15, kept in sunrise's zone for display.
  return QDateTime::fromMSecsSinceEpoch(s + (m - s) / 2, today_.sunrise.timeZone());
}

double PrayerSchedule::countdownProgress(const QDateTime& now) const {
  const auto current = currentPrayerTime(now);
  const auto next = nextPrayerTime(now);
  if (!current || !next) return 0.0;
  const qint64 span = ms(*next) - ms(*current);
  if (span <= 0) return 0.0;
  // With the current prayer at 12:00 and the next at 15:00, 12:45 gives 45 / 180 = 0.25.
  const double progress = static_cast<double>(ms(now) - ms(*current)) / static_cast<double>(span);
  return std::clamp(progress, 0.0, 1.0);
}

bool PrayerSchedule::isInSunriseWindow(const QDateTime& now) const {
  const qint64 t = ms(now);
  const qint64 sunrise = ms(today_.sunrise);
  // At the very millisecond of sunrise this is still false.
  return sunrise < t && t < sunrise + 15 * kScheduleMinuteMs;
}

bool PrayerSchedule::isInSolarNoonWindow(const QDateTime& now) const {
  const qint64 t = ms(now);
  const qint64 noon = ms(solarNoon());
  return noon - 5 * kScheduleMinuteMs <= t && t < noon + 5 * kScheduleMinuteMs;
}

bool PrayerSchedule::isInAfterAsrWindow(const QDateTime& now) const {
  const qint64 t = ms(now);
  return ms(today_.asr) <= t && t < ms(today_.maghrib);
}

std::optional<ForbiddenWindow> PrayerSchedule::forbiddenWindow(const QDateTime& now) const {
  // Each endsAt repeats the limit its test uses, so it is later than `now` whenever a window is
  // returned. Change the 15 or 5 minutes in both places.
  if (isInSunriseWindow(now))
    return ForbiddenWindow{
        ForbiddenWindow::Kind::afterSunrise, today_.sunrise.addMSecs(15 * kScheduleMinuteMs),
        QCoreApplication::translate("PrayerSchedule", "After sunrise (prayer allowed after Ishraq)")};
  if (isInSolarNoonWindow(now))
    return ForbiddenWindow{ForbiddenWindow::Kind::solarNoon, solarNoon().addMSecs(5 * kScheduleMinuteMs),
                           QCoreApplication::translate("PrayerSchedule", "Summit / solar noon")};
  if (isInAfterAsrWindow(now))
    return ForbiddenWindow{ForbiddenWindow::Kind::afterAsr, today_.maghrib,
                           QCoreApplication::translate("PrayerSchedule", "After Asr until sunset")};
  return std::nullopt;
}

}  // namespace kaltor
