/* Window manager plug-in: answers the channel "kaltor/window_manager" for the
 * engine's top-level window. Sizes and positions are in logical pixels. */
#ifndef KALTOR_WINDOW_MANAGER_PLUGIN_H_
#define KALTOR_WINDOW_MANAGER_PLUGIN_H_

#include "ui_engine.h"

#if defined(_WIN32)
#if defined(WINDOW_MANAGER_PLUGIN_BUILDING)
#define WINDOW_MANAGER_PLUGIN_EXPORT __declspec(dllexport)
#else
#define WINDOW_MANAGER_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define WINDOW_MANAGER_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__cplusplus)
extern "C" {
#endif

WINDOW_MANAGER_PLUGIN_EXPORT void WindowManagerPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);

#if defined(__cplusplus)
}
#endif

#endif /* KALTOR_WINDOW_MANAGER_PLUGIN_H_ */
