/* Location plug-in: answers the channel "kaltor/location" with the state of
 * the location service, the permission and one current position, over Qt
 * Positioning. */
#ifndef KALTOR_LOCATION_PLUGIN_H_
#define KALTOR_LOCATION_PLUGIN_H_

#include "ui_engine.h"

#if defined(_WIN32)
#if defined(LOCATION_PLUGIN_BUILDING)
#define LOCATION_PLUGIN_EXPORT __declspec(dllexport)
#else
#define LOCATION_PLUGIN_EXPORT __declspec(dllimport)
#endif
#else
#define LOCATION_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__cplusplus)
extern "C" {
#endif

LOCATION_PLUGIN_EXPORT void LocationPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);

#if defined(__cplusplus)
}
#endif

#endif /* KALTOR_LOCATION_PLUGIN_H_ */
