// The services that the prayer screen's views use, installed once by the
// application's entry point. Controllers made in QML take them from here;
// tests hand their fakes to the controllers directly.
#pragma once

#include <QObject>
#include <QPointer>

namespace kaltor {

class Clock;
class Haptics;
class HeadingSource;
class LocationService;
class PreferenceStore;

struct PrayerServices {
  LocationService* location = nullptr;  // none: location services count as off
  HeadingSource* heading = nullptr;     // none: no compass stream at all
  PreferenceStore* prefs = nullptr;     // none: Hanafi, choices are not kept
  Haptics* haptics = nullptr;           // none: no pulses
  const Clock* clock = nullptr;         // none: the system clock

  // The services of this process; the entry point installs them before the
  // first screen is built.
  static void install(const PrayerServices& services);
  static const PrayerServices& installed();
};

}  // namespace kaltor
