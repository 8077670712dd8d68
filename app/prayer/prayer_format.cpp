#include "prayer/prayer_format.h"

#include <QTime>

#include <algorithm>

namespace kaltor {

namespace {
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
}  // namespace

QString formatPrayerTime(const QDateTime& time, bool use24Hour) {
  const QTime t = time.time();
  const int hour = t.hour();
  const int minute = t.minute();
  if (use24Hour) return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
  const int h12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
  return twoDigits(h12) + QLatin1Char(':') + twoDigits(minute) +
         (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString prayerIconName(const QString& name) {
  if (name == QLatin1String("Fajr")) return QStringLiteral("wb_twilight");
  if (name == QLatin1String("Sunrise")) return QStringLiteral("wb_sunny");
  if (name == QLatin1String("Dhuhr")) return QStringLiteral("light_mode");
  if (name == QLatin1String("Asr")) return QStringLiteral("brightness_5");
  if (name == QLatin1String("Maghrib")) return QStringLiteral("nights_stay");
  if (name == QLatin1String("Isha")) return QStringLiteral("dark_mode");
  return QStringLiteral("mosque");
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

QString forbiddenTileIconName(const QString& title) {
  if (title.contains(QLatin1String("Sunrise"))) return prayerIconName(QStringLiteral("Sunrise"));
  if (title.contains(QLatin1String("Summit"))) return prayerIconName(QStringLiteral("Fajr"));
  return prayerIconName(QStringLiteral("Maghrib"));
}

QString formatCountdown(qint64 remainingMs) {
  const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
  return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits((seconds / 60) % 60) + QLatin1Char(':') +
         twoDigits(seconds % 60);
}

QString formatForbiddenRemaining(qint64 remainingMs) {
  const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
  return QString::number(seconds / 60) + QStringLiteral(" min ") + twoDigits(seconds % 60) +
         QStringLiteral(" s left until prayer allowed");
}

}  // namespace kaltor
