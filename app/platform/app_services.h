// The application's services as the screens made in QML reach them: one set
// per QML engine, installed by the entry point (tests install fakes). A
// screen in an engine without installed services works without them:
// defaults are shown and nothing is kept.
#pragma once

#include <QObject>

namespace kaltor {

class AssetStore;
class Clipboard;
class Clock;
class DisplayInfo;
class Haptics;
class HeadingSource;
class LocationService;
class PreferenceStore;
class PreferenceUploadHook;
class WindowManager;

struct AppServices {
  PreferenceStore* prefs = nullptr;
  AssetStore* assets = nullptr;
  Haptics* haptics = nullptr;              // none: no pulses
  PreferenceUploadHook* upload = nullptr;  // none: nothing is uploaded
  LocationService* location = nullptr;     // none: location services count as off
  HeadingSource* heading = nullptr;        // none: no compass stream at all
  const Clock* clock = nullptr;            // none: the system clock
  Clipboard* clipboard = nullptr;          // none: the system clipboard
  WindowManager* windowManager = nullptr;  // none: the window is left as it is
  DisplayInfo* displayInfo = nullptr;      // none: the screens are unknown

  // Makes `services` the services of `engine` (they must outlive it).
  static void install(QObject* engine, const AppServices& services);
  // The services installed for `engine`; an empty set when none are.
  static AppServices forEngine(QObject* engine);
};

}  // namespace kaltor
