#include "prayer/prayer_calculator.h"

#include <QTime>

#include <algorithm>
#include <cmath>

#include "prayer/solar_time.h"

namespace kaltor {

QString prayerEventName(PrayerEvent event) {
  switch (event) {
    case PrayerEvent::fajr:
      return QStringLiteral("Fajr");
    case PrayerEvent::sunrise:
      return QStringLiteral("Sunrise");
    case PrayerEvent::dhuhr:
      return QStringLiteral("Dhuhr");
    case PrayerEvent::asr:
      return QStringLiteral("Asr");
    case PrayerEvent::maghrib:
      return QStringLiteral("Maghrib");
    case PrayerEvent::isha:
      return QStringLiteral("Isha");
    case PrayerEvent::none:
      break;
  }
  return QString();
}

CalculationParameters CalculationParameters::muslimWorldLeague(AsrMadhab madhab) {
  CalculationParameters p;
  p.fajrAngle = 18.0;
  p.ishaAngle = 17.0;
  p.madhab = madhab;
  p.dhuhrAdjustmentMinutes = 1;
  return p;
}

QDateTime PrayerDayTimes::timeOf(PrayerEvent event) const {
  switch (event) {
    case PrayerEvent::fajr:
      return fajr;
    case PrayerEvent::sunrise:
      return sunrise;
    case PrayerEvent::dhuhr:
      return dhuhr;
    case PrayerEvent::asr:
      return asr;
    case PrayerEvent::maghrib:
      return maghrib;
    case PrayerEvent::isha:
      return isha;
    case PrayerEvent::none:
      break;
  }
  return QDateTime();
}

PrayerEvent PrayerDayTimes::currentEvent(const QDateTime& now) const {
  const qint64 at = now.toMSecsSinceEpoch();
  PrayerEvent current = PrayerEvent::none;
  for (PrayerEvent e : kEvents) {
    if (timeOf(e).toMSecsSinceEpoch() <= at) current = e;
  }
  return current;
}

PrayerEvent PrayerDayTimes::nextEvent(const QDateTime& now) const {
  const qint64 at = now.toMSecsSinceEpoch();
  for (PrayerEvent e : kEvents) {
    if (timeOf(e).toMSecsSinceEpoch() > at) return e;
  }
  return PrayerEvent::none;
}

namespace {

constexpr qint64 kMinuteMs = 60'000;

// Hours after 0h UT of `date` as milliseconds since the epoch, truncated to
// whole hours, minutes and seconds in turn. A day's events lie within half a
// day of its transit, which is within the date give or take the equation of
// time; none for NaN or anything farther than a day from the date.
std::optional<qint64> momentFromHours(QDate date, double hours) {
  if (!std::isfinite(hours) || hours < -24.0 || hours > 48.0) return std::nullopt;
  const double h = std::floor(hours);
  const double minutesPart = (hours - h) * 60.0;
  const double m = std::floor(minutesPart);
  const double s = std::floor((minutesPart - m) * 60.0);
  const qint64 seconds = static_cast<qint64>(h) * 3600 + static_cast<qint64>(m) * 60 + static_cast<qint64>(s);
  const qint64 dayStart = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
  return dayStart + seconds * 1000;
}

// To the nearest minute: 30 seconds and more round up; seconds and
// milliseconds become zero.
qint64 roundToMinute(qint64 ms) {
  qint64 minuteStart = ms - (((ms % kMinuteMs) + kMinuteMs) % kMinuteMs);
  const qint64 seconds = (ms - minuteStart) / 1000;
  if (seconds >= 30) minuteStart += kMinuteMs;
  return minuteStart;
}

bool validCoordinates(const Coordinates& c) {
  return std::isfinite(c.latitude) && std::isfinite(c.longitude) && c.latitude >= -90.0 && c.latitude <= 90.0 &&
         c.longitude >= -180.0 && c.longitude <= 180.0;
}

bool validInput(const Coordinates& c, QDate date, const QTimeZone& zone) {
  return validCoordinates(c) && date.isValid() && zone.isValid();
}

void setFailure(PrayerCalculator::Failure* out, PrayerCalculator::Failure value) {
  if (out) *out = value;
}

}  // namespace

std::optional<PrayerMoments> PrayerCalculator::momentsForUtcDay(const Coordinates& coordinates, QDate utcDate,
                                                                const CalculationParameters& parameters,
                                                                Failure* failure) {
  setFailure(failure, Failure::none);
  if (!validCoordinates(coordinates) || !utcDate.isValid() || !std::isfinite(parameters.fajrAngle) ||
      !std::isfinite(parameters.ishaAngle)) {
    setFailure(failure, Failure::invalidInput);
    return std::nullopt;
  }
  const SolarTime today(utcDate, coordinates.latitude, coordinates.longitude);
  const QDate nextDate = utcDate.addDays(1);
  const SolarTime tomorrow(nextDate, coordinates.latitude, coordinates.longitude);

  const auto transit = momentFromHours(utcDate, today.transit());
  const auto sunrise = momentFromHours(utcDate, today.sunrise());
  const auto sunset = momentFromHours(utcDate, today.sunset());
  const auto asr = momentFromHours(utcDate, today.afternoon(parameters.asrShadowFactor()));
  const auto tomorrowSunrise = momentFromHours(nextDate, tomorrow.sunrise());
  const auto fajrByAngle = momentFromHours(utcDate, today.hourAngle(-parameters.fajrAngle, false));
  const auto ishaByAngle = momentFromHours(utcDate, today.hourAngle(-parameters.ishaAngle, true));
  if (!transit || !sunrise || !sunset || !asr || !tomorrowSunrise) {
    setFailure(failure, Failure::sunNeverReachesAltitude);
    return std::nullopt;
  }

  // Middle of the night: Fajr no earlier than half the night before sunrise,
  // Isha no later than half the night after sunset.
  const qint64 halfNight = (*tomorrowSunrise - *sunset) / 2;
  const qint64 safeFajr = *sunrise - halfNight;
  const qint64 safeIsha = *sunset + halfNight;
  const qint64 fajr = (!fajrByAngle || safeFajr > *fajrByAngle) ? safeFajr : *fajrByAngle;
  const qint64 isha = (!ishaByAngle || safeIsha < *ishaByAngle) ? safeIsha : *ishaByAngle;
  const qint64 dhuhr = *transit + parameters.dhuhrAdjustmentMinutes * kMinuteMs;
  // Where the sun peaks barely above the horizon, its shadow reaches Asr's
  // length within a minute of the transit, before Dhuhr with its adjustment.
  // Asr cannot begin before Dhuhr: it begins with it then.
  const qint64 asrBegins = std::max(*asr, dhuhr);
  return PrayerMoments{{fajr, *sunrise, dhuhr, asrBegins, *sunset, isha}};
}

std::optional<PrayerDayTimes> PrayerCalculator::timesForUtcDay(const Coordinates& coordinates, QDate utcDate,
                                                               const CalculationParameters& parameters,
                                                               const QTimeZone& zone, Failure* failure) {
  setFailure(failure, Failure::none);
  if (!zone.isValid()) {
    setFailure(failure, Failure::invalidInput);
    return std::nullopt;
  }
  const auto exact = momentsForUtcDay(coordinates, utcDate, parameters, failure);
  if (!exact) return std::nullopt;

  // The day's order holds for the exact moments; check it again at the
  // minute, where a day whose sun barely rises could tie two times. Asr may
  // share Dhuhr's minute: it begins with Dhuhr where the sun peaks that low.
  constexpr size_t kAsr = static_cast<size_t>(PrayerEvent::asr) - 1;  // its place in kEvents, after Dhuhr
  std::array<qint64, 6> moments{};
  for (size_t i = 0; i < moments.size(); ++i) moments[i] = roundToMinute(exact->at[i]);
  for (size_t i = 1; i < moments.size(); ++i) {
    const bool tied = moments[i] == moments[i - 1];
    if (moments[i] < moments[i - 1] || (tied && i != kAsr)) {
      setFailure(failure, Failure::timesOutOfOrder);
      return std::nullopt;
    }
  }

  const auto local = [&zone](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, zone); };
  PrayerDayTimes times;
  times.fajr = local(moments[0]);
  times.sunrise = local(moments[1]);
  times.dhuhr = local(moments[2]);
  times.asr = local(moments[3]);
  times.maghrib = local(moments[4]);
  times.isha = local(moments[5]);
  return times;
}

std::optional<PrayerDayTimes> PrayerCalculator::timesFor(const Coordinates& coordinates, QDate date,
                                                         const CalculationParameters& parameters, const QTimeZone& zone,
                                                         Failure* failure) {
  if (!validInput(coordinates, date, zone)) {
    setFailure(failure, Failure::invalidInput);
    return std::nullopt;
  }
  // The astronomical day is the one whose noon falls on the local date.
  const SolarTime probe(date, coordinates.latitude, coordinates.longitude);
  QDate utcDate = date;
  if (const auto noon = momentFromHours(date, probe.transit())) {
    const QDate noonDate = QDateTime::fromMSecsSinceEpoch(*noon, zone).date();
    utcDate = date.addDays(noonDate.daysTo(date));
  }
  return timesForUtcDay(coordinates, utcDate, parameters, zone, failure);
}

}  // namespace kaltor
