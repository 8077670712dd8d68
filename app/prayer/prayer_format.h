// Texts, icons and colours of the prayer view's rows and cards.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

namespace kaltor {

// "05:09" / "17:45" in 24-hour form, else "12:05 AM", "01:07 PM". The time of
// day is the one of `time` in its own zone.
QString formatPrayerTime(const QDateTime& time, bool use24Hour);

// The icon (code point, see Icons) of a prayer's display name ("Fajr", …);
// any other name gives the prayer screen's own icon.
int prayerIcon(const QString& name);
// A prayer's accent colour; #2196F3 for any other name.
QColor prayerColor(const QString& name);
// The green of the next prayer's dot and badge.
QColor nextPrayerColor();
// The green of the qibla finder once the device points at the Qibla.
QColor qiblaAlignedColor();
// The icon of a forbidden-times tile by its title.
int forbiddenTileIcon(const QString& title);

// Whole hours, minutes and seconds with at least two digits each: "01:05:09",
// "123:00:00". Negative spans count as zero.
QString formatCountdown(qint64 remainingMs);
// "14 min 05 s left until prayer allowed"; minutes are not padded, so the
// after-Asr window can show "95 min 00 s …". Negative spans count as zero.
QString formatForbiddenRemaining(qint64 remainingMs);

}  // namespace kaltor
