// The day's six prayer times by the Muslim World League method, in local time.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

namespace kaltor {

enum class AsrMadhab { hanafi, shafi };

// The calculator's event kinds, in the day's order.
enum class PrayerEvent { none, fajr, sunrise, dhuhr, asr, maghrib, isha };

// "Fajr", "Sunrise", …; the empty text for none.
QString prayerEventName(PrayerEvent event);

struct Coordinates {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};

struct CalculationParameters {
  double fajrAngle = 18.0;
  double ishaAngle = 17.0;
  AsrMadhab madhab = AsrMadhab::hanafi;
  int dhuhrAdjustmentMinutes = 1;

  // Muslim World League with the middle-of-the-night rule and the given madhab.
  static CalculationParameters muslimWorldLeague(AsrMadhab madhab);
  // Shadow length factor of Asr: 1 (shafi) or 2 (hanafi).
  double asrShadowFactor() const { return madhab == AsrMadhab::shafi ? 1.0 : 2.0; }
};

// One date's times, each at a whole minute, in the zone they were computed
// for, each later than the one before; only Asr may share Dhuhr's minute.
struct PrayerDayTimes {
  QDateTime fajr;
  QDateTime sunrise;
  QDateTime dhuhr;
  QDateTime asr;
  QDateTime maghrib;
  QDateTime isha;

  // The time of an event; an invalid date-time for none.
  QDateTime timeOf(PrayerEvent event) const;
  // The last event whose time is not after `now`; none before Fajr. From a
  // minute that Dhuhr and Asr share, Asr.
  PrayerEvent currentEvent(const QDateTime& now) const;
  // The first event whose time is after `now`; none from Isha on.
  PrayerEvent nextEvent(const QDateTime& now) const;

  static constexpr std::array<PrayerEvent, 6> kEvents{PrayerEvent::fajr, PrayerEvent::sunrise, PrayerEvent::dhuhr,
                                                      PrayerEvent::asr,  PrayerEvent::maghrib, PrayerEvent::isha};
};

// One UT day's six moments before they are rounded to the minute, in
// milliseconds since the epoch (whole seconds), in the order of
// PrayerDayTimes::kEvents. Dhuhr includes its adjustment; Asr is no earlier
// than Dhuhr.
struct PrayerMoments {
  std::array<qint64, 6> at{};
};

class PrayerCalculator {
 public:
  // Why a day has no times.
  enum class Failure {
    none,
    // The sun does not reach one of the altitudes (polar day or night) and
    // the night is not defined either.
    // That includes Asr: the sun stays at or below the horizon at noon.
    sunNeverReachesAltitude,
    // The times would not follow the day's order (Fajr, sunrise, Dhuhr, Asr,
    // Maghrib, Isha, each at least a minute after the one before; only Asr
    // may share Dhuhr's minute).
    timesOutOfOrder,
    invalidInput,
  };

  // The times of the local calendar date `date` at `coordinates`, in `zone`.
  // The day is the one whose Dhuhr falls on `date` in `zone`, so places far
  // from Greenwich get the times of their own date. None when a time cannot
  // be computed; `failure` then tells why.
  static std::optional<PrayerDayTimes> timesFor(const Coordinates& coordinates, QDate date,
                                                const CalculationParameters& parameters, const QTimeZone& zone,
                                                Failure* failure = nullptr);

  // The same for a UT calendar date as the astronomical day, without moving
  // to the local date; the times are still given in `zone`.
  static std::optional<PrayerDayTimes> timesForUtcDay(const Coordinates& coordinates, QDate utcDate,
                                                      const CalculationParameters& parameters, const QTimeZone& zone,
                                                      Failure* failure = nullptr);

  // The moments that the times of a UT day are rounded from. None when the
  // sun does not reach one of the altitudes (or the input is invalid);
  // their order is checked only once they are rounded.
  static std::optional<PrayerMoments> momentsForUtcDay(const Coordinates& coordinates, QDate utcDate,
                                                       const CalculationParameters& parameters,
                                                       Failure* failure = nullptr);
};

}  // namespace kaltor
