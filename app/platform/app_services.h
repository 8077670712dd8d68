// The application's platform services as the screens made in QML reach them.
// Each QML engine's service set (shell/app_root.h) holds one: the entry point
// hands the real ones in, tests hand in fakes. A screen in an engine without
// services works without them: defaults are shown and nothing is kept.
#pragma once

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
};

}  // namespace kaltor
