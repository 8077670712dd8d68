/*
 * Turns times, spans and prayer names into the texts, icon codes and colours of the prayer screen,
 * without keeping any state. Names are compared whole and with case, so a name in another language
 * falls through to the default icon and colour.
 */
#include "prayer/prayer_format.h"

#include "shell/icons.h"

#include <QCoreApplication>
#include <QTime>

#include <algorithm>

namespace kaltor {

namespace {
// Pads with zeros but does not cut: 5 gives "05" and 123 gives "123".
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
}  // namespace

QString formatPrayerTime(const QDateTime& time, bool use24Hour) {
  const QTime t = time.time();
  const int hour = t.hour();
  const int minute = t.minute();
  if (use24Hour) return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
  // Hour 0 is shown as 12 with AM, noon stays 12 with PM, and 13 becomes 1.
  const int h12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
  return twoDigits(h12) + QLatin1Char(':') + twoDigits(minute) +
         (hour < 12 ? QCoreApplication::translate("PrayerFormat", " AM")
                    : QCoreApplication::translate("PrayerFormat", " PM"));
}

int prayerIcon(const QString& name) {
  if (name == QLatin1String("Fajr")) return Icons::WbTwilight;
  if (name == QLatin1String("Sunrise")) return Icons::WbSunny;
  if (name == QLatin1String("Dhuhr")) return Icons::LightMode;
  if (name == QLatin1String("Asr")) return Icons::WbCloudy;
  if (name == QLatin1String("Maghrib")) return Icons::NightsStay;
  if (name == QLatin1String("Isha")) return Icons::DarkMode;
  return Icons::Mosque;
}

QColor prayerColor(const QString& name) {
  if (name == QLatin1String("Fajr")) return QColor(0x79, 0x86, 0xCB);
  if (name == QLatin1String("Sunrise")) return QColor(0xFF, 0xB7, 0x4D);
  if (name == QLatin1String("Dhuhr")) return QColor(0xFF, 0xA7, 0x26);
  if (name == QLatin1String("Asr")) return QColor(0xFF, 0x8A, 0x65);
  if (name == QLatin1String("Maghrib")) return QColor(0xE5, 0x73, 0x73);
  if (name == QLatin1String("Isha")) return QColor(0x95, 0x75, 0xCD);
  return QColor(0x21, 0x96, 0xF3);
}

QColor nextPrayerColor() { return QColor(0x4C, 0xAF, 0x50); }
QColor qiblaAlignedColor() { return QColor(0x66, 0xBB, 0x6A); }

int forbiddenTileIcon(const QString& title) {
  // A part of the title is enough, so "Summit (solar noon)" takes Fajr's icon; "Sunset" matches
  // neither test and takes Maghrib's.
  if (title.contains(QLatin1String("Sunrise"))) return prayerIcon(QStringLiteral("Sunrise"));
  if (title.contains(QLatin1String("Summit"))) return prayerIcon(QStringLiteral("Fajr"));
  return prayerIcon(QStringLiteral("Maghrib"));
}

QString formatCountdown(qint64 remainingMs) {
  // Whole seconds, rounded down: 3,909,999 ms is 3909 s, shown as "01:05:09".
  const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
  return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits((seconds / 60) % 60) + QLatin1Char(':') +
         twoDigits(seconds % 60);
}

QString formatForbiddenRemaining(qint64 remainingMs) {
  const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
  // The texts between the numbers are translated one by one, so each translation has to keep its
  // own spaces.
  return QString::number(seconds / 60) + QCoreApplication::translate("PrayerFormat", " min ") +
         twoDigits(seconds % 60) + QCoreApplication::translate("PrayerFormat", " s left until prayer allowed");
}

}  // namespace kaltor
