/*
 * The UI engine's C interface.
 *
 * A host program creates one view controller, which starts an engine (a Qt
 * Quick runtime with the application library loaded into it) and a view of a
 * given pixel size. The host embeds or shows the view, registers its native
 * plug-ins through registrars that it asks for by name, and runs its event
 * loop. Both the Linux host and the Win32 host are written against this header
 * only; nothing here depends on Qt.
 *
 * Text is UTF-8 everywhere. Native window handles are passed as opaque
 * pointers: an HWND on Windows, the address of the QWindow on Linux.
 */
#ifndef KALTOR_UI_ENGINE_H_
#define KALTOR_UI_ENGINE_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(UI_ENGINE_BUILDING)
#define UI_ENGINE_EXPORT __declspec(dllexport)
#else
#define UI_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define UI_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#if defined(__cplusplus)
extern "C" {
#endif

typedef struct UiViewController_* UiViewControllerRef;
typedef struct UiEngine_* UiEngineRef;
typedef struct UiView_* UiViewRef;
typedef struct UiPluginRegistrar_* UiPluginRegistrarRef;

/* A native window: HWND on Windows, QWindow* on Linux. */
typedef void* UiNativeWindow;
/* A native monitor: HMONITOR on Windows, QScreen* on Linux (NULL: primary). */
typedef void* UiNativeMonitor;

/* What the engine is started with. Relative paths are resolved against the
 * folder of the running program. */
typedef struct {
  /* sizeof(UiEngineProperties), so the struct can grow. */
  size_t struct_size;
  /* Folder of the engine's assets, e.g. "data/app_assets". */
  const char* assets_path;
  /* The ICU data file, e.g. "data/icudtl.dat". Qt brings its own ICU; the
   * engine accepts a missing file. */
  const char* icu_data_path;
  /* The application library, e.g. "data/app.so". */
  const char* app_library_path;
  /* Exported entry point of the application library; NULL or "" picks the
   * default, UI_APP_DEFAULT_ENTRY_POINT. */
  const char* entrypoint;
  /* Arguments handed to the entry point (UTF-8, in order). */
  int entrypoint_argc;
  const char** entrypoint_argv;
} UiEngineProperties;

#define UI_APP_DEFAULT_ENTRY_POINT "ui_app_main"

/* Creates an engine from the properties and a view of width x height pixels.
 * Returns NULL and writes the reason to stderr when the engine cannot start
 * (for example a missing or broken application library). */
UI_ENGINE_EXPORT UiViewControllerRef UiViewControllerCreate(int width, int height,
                                                            const UiEngineProperties* properties);

/* Destroys the view and shuts the engine down. NULL is ignored. */
UI_ENGINE_EXPORT void UiViewControllerDestroy(UiViewControllerRef controller);

/* The controller's engine and view; NULL when the controller is NULL. */
UI_ENGINE_EXPORT UiEngineRef UiViewControllerGetEngine(UiViewControllerRef controller);
UI_ENGINE_EXPORT UiViewRef UiViewControllerGetView(UiViewControllerRef controller);

/* Asks the view to draw a new frame even if nothing changed. */
UI_ENGINE_EXPORT void UiViewControllerForceRedraw(UiViewControllerRef controller);

/* Offers a message of the host's top-level window to the engine. Returns true
 * when the engine handled it, with its result in *result. The engine never
 * claims WM_DESTROY, WM_SIZE, WM_DPICHANGED or WM_ACTIVATE. Hosts without
 * window messages never call it. */
UI_ENGINE_EXPORT bool UiViewControllerHandleTopLevelWindowProc(UiViewControllerRef controller, UiNativeWindow window,
                                                               unsigned int message, uintptr_t wparam, intptr_t lparam,
                                                               intptr_t* result);

/* The view's native window. */
UI_ENGINE_EXPORT UiNativeWindow UiViewGetNativeWindow(UiViewRef view);

/* Calls callback(user_data) once, after the engine has drawn its next frame.
 * A later call replaces a callback that has not fired yet. */
typedef void (*UiNextFrameCallback)(void* user_data);
UI_ENGINE_EXPORT void UiEngineSetNextFrameCallback(UiEngineRef engine, UiNextFrameCallback callback, void* user_data);

/* Reloads the system font list (after a font was installed or removed). */
UI_ENGINE_EXPORT void UiEngineReloadSystemFonts(UiEngineRef engine);

/* The registrar through which the plug-in of that name registers its
 * channels. Writes a message to stderr and returns NULL when the engine is not
 * running. */
UI_ENGINE_EXPORT UiPluginRegistrarRef UiEngineGetPluginRegistrar(UiEngineRef engine, const char* plugin_name);

/* Re-attaches the engine's own output streams after the host reopened its
 * standard output and error (for example onto a new console). */
UI_ENGINE_EXPORT void UiEngineResyncOutputStreams(void);

/* The DPI of a monitor (96 at 100 % scale). */
UI_ENGINE_EXPORT unsigned int UiEngineGetDpiForMonitor(UiNativeMonitor monitor);

/* For hosts whose windowing toolkit is the engine's own (Linux): the view's
 * window is the top-level window. */
UI_ENGINE_EXPORT void UiViewSetTitle(UiViewRef view, const char* title);
UI_ENGINE_EXPORT void UiViewShow(UiViewRef view);
/* Runs the engine's event loop until the view's window is closed; returns
 * the loop's exit code. On Unix, while a view controller exists, SIGTERM and
 * SIGINT close its window as the user would, so the loop ends and the program
 * leaves main() normally. */
UI_ENGINE_EXPORT int UiEngineRunEventLoop(UiEngineRef engine);

/* For a host that does not start: shows `text` (UTF-8, plain text) in a
 * window of its own titled `title`, with an OK button, and returns once the
 * user has closed it. On Unix SIGTERM and SIGINT close it as the user would. */
UI_ENGINE_EXPORT void UiShowMessage(const char* title, const char* text);

#if defined(__cplusplus)
} /* extern "C" */
#endif

#endif /* KALTOR_UI_ENGINE_H_ */
