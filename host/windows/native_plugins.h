// The native plug-ins through which the application reaches the system.
#pragma once

#include "ui_engine.h"

namespace kaltor {

// Registers the plug-ins with the engine in this order: deep links, location,
// display information, share, URL opener, window manager. A plug-in for which
// the engine has no registrar is skipped.
void RegisterNativePlugins(UiEngineRef engine);

}  // namespace kaltor
