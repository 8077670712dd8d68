/*
 * Keeps a fixed table of plug-in names and registration functions, and walks it against the engine
 * it is given. The functions are imported from DLLs with C linkage, so the declared names must
 * match the exports exactly. Table order is registration order.
 */
#include "native_plugins.h"

#define KALTOR_PLUGIN_IMPORT extern "C" __declspec(dllimport)

KALTOR_PLUGIN_IMPORT void DeepLinksPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);
KALTOR_PLUGIN_IMPORT void LocationPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);
KALTOR_PLUGIN_IMPORT void DisplayInfoPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);
KALTOR_PLUGIN_IMPORT void SharePluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);
KALTOR_PLUGIN_IMPORT void UrlOpenerPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);
KALTOR_PLUGIN_IMPORT void WindowManagerPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar);

namespace kaltor {
namespace {

struct NativePlugin {
  const char* name;
  void (*register_with_registrar)(UiPluginRegistrarRef registrar);
};

// The name is what the engine is asked for, and the function beside it receives the registrar that
// comes back. A further plug-in needs an import above and a row here.
const NativePlugin kNativePlugins[] = {
    {"deep_links", &DeepLinksPluginRegisterWithRegistrar},
    {"location", &LocationPluginRegisterWithRegistrar},
    {"display_info", &DisplayInfoPluginRegisterWithRegistrar},
    {"share", &SharePluginRegisterWithRegistrar},
    {"url_opener", &UrlOpenerPluginRegisterWithRegistrar},
    {"window_manager", &WindowManagerPluginRegisterWithRegistrar},
};

}  // namespace

void RegisterNativePlugins(UiEngineRef engine) {
  for (const NativePlugin& plugin : kNativePlugins) {
    // A plug-in handed no registrar would have nothing to register with.
    if (UiPluginRegistrarRef registrar = UiEngineGetPluginRegistrar(engine, plugin.name)) {
      plugin.register_with_registrar(registrar);
    }
  }
}

}  // namespace kaltor
