// What the stub engine offers its stub plug-ins beyond ui_engine.h.
#pragma once

#include "ui_engine.h"

#if defined(__cplusplus)
extern "C" {
#endif

// The plug-in name the registrar was asked for.
UI_ENGINE_EXPORT const char* UiStubRegistrarName(UiPluginRegistrarRef registrar);

#if defined(__cplusplus)
}
#endif
