/* Display information plug-in: answers the channel "kaltor/display_info" with
 * the screens (logical geometry, scale factor, refresh rate, primary). */
#ifndef KALTOR_DISPLAY_INFO_PLUGIN_H_
#define KALTOR_DISPLAY_INFO_PLUGIN_H_

#include "ui_engine.h"

#if defined(_WIN32)
#if defined(DISPLAY_INFO_PLUGIN_BUILDING)
#define DISPLAY_INFO_PLUGIN_EXPORT __declspec(dllexport)
#else
#define DISPLAY_INFO_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define DISPLAY_INFO_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__cplusplus)
extern "C" {
#endif

DISPLAY_INFO_PLUGIN_EXPORT void DisplayInfoPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);

#if defined(__cplusplus)
}
#endif

#endif /* KALTOR_DISPLAY_INFO_PLUGIN_H_ */
