// The Linux host: opens the top-level window "Kaltor" with the engine's view,
// registers the native plug-ins and runs the event loop until the window is
// closed.
//
// The view's own window is the top-level window. A Quick window embedded as
// a child of another QWindow is never exposed while its parent is hidden, and
// with the threaded render loop it hung under Xvfb; a top-level Quick window
// works with every render loop. It is shown at once: a hidden window never
// draws the first frame that the Windows host waits for.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "deep_links_plugin.h"
#include "native_plugins.h"
#include "startup_clock.h"
#include "ui_engine.h"

namespace {

constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 800;
constexpr char kTitle[] = "Kaltor";

bool envIsOne(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

void reportFirstFrame(void*) {
  std::fprintf(stderr, "startup: first frame after %.0f ms\n", kaltor_host::millisecondsSinceProcessStart());
  std::fflush(stderr);
}

void registerNativePlugins(UiEngineRef engine) {
  for (const auto& plugin : kaltor_host::kNativePlugins) {
    if (!plugin.name) break;
    if (UiPluginRegistrarRef registrar = UiEngineGetPluginRegistrar(engine, plugin.name))
      plugin.registerWithRegistrar(registrar);
  }
}

}  // namespace

int main(int argc, char** argv) {
  kaltor_host::markMainEntered();
  // One instance per data folder: a running one takes this start's link and
  // comes to the front; a start that cannot rule out a running one does not
  // start, and says why.
  const int instance = DeepLinksPluginHandleCommandLine(argc, argv);
  if (instance > 0) return 0;
  if (instance < 0) {
    UiShowMessage(kTitle, DeepLinksPluginRefusal());
    return 1;
  }

  UiEngineProperties properties{};
  properties.struct_size = sizeof properties;
  properties.assets_path = "data/app_assets";
  properties.icu_data_path = "data/icudtl.dat";
  properties.app_library_path = "data/app.so";
  properties.entrypoint = nullptr;
  properties.entrypoint_argc = argc > 1 ? argc - 1 : 0;
  properties.entrypoint_argv = argc > 1 ? const_cast<const char**>(argv + 1) : nullptr;

  const double scale = UiEngineGetDpiForMonitor(nullptr) / 96.0;
  UiViewControllerRef controller = UiViewControllerCreate(static_cast<int>(kLogicalWidth * scale),
                                                          static_cast<int>(kLogicalHeight * scale), &properties);
  if (!controller) return 1;
  UiEngineRef engine = UiViewControllerGetEngine(controller);
  UiViewRef view = UiViewControllerGetView(controller);
  if (!engine || !view) {
    std::fprintf(stderr, "Failed to create view controller.\n");
    UiViewControllerDestroy(controller);
    return 1;
  }

  registerNativePlugins(engine);
  UiViewSetTitle(view, kTitle);
  if (envIsOne("KALTOR_STARTUP_TIMING")) UiEngineSetNextFrameCallback(engine, &reportFirstFrame, nullptr);
  UiViewShow(view);
  UiViewControllerForceRedraw(controller);

  const int status = UiEngineRunEventLoop(engine);
  UiViewControllerDestroy(controller);
  return status;
}
