// The C interface of the engine over ViewController.
#include "ui_engine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <memory>

#ifdef UI_ENGINE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "gui_application.h"
#include "ui_channels.h"
#include "view_controller.h"

// Sole owner of the ViewController: deleting this handle destroys the controller with it.
struct UiViewController_ {
  std::unique_ptr<ui::ViewController> impl;
};

namespace {

// The fields a caller must provide, up to and including the arguments.
constexpr size_t kMinimumPropertiesSize =
    offsetof(UiEngineProperties, entrypoint_argv) + sizeof(UiEngineProperties::entrypoint_argv);

void reportCreateFailure(const QString& reason) {
  std::fprintf(stderr, "Failed to create view controller. %s\n", reason.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

extern "C" {

UiViewControllerRef UiViewControllerCreate(int width, int height, const UiEngineProperties* properties) {
  // struct_size is checked before any other field is read. A shorter struct is refused, while a
  // longer one passes, so new fields can be added at the end.
  if (!properties || properties->struct_size < kMinimumPropertiesSize) {
    reportCreateFailure(QStringLiteral("The engine properties are missing or too small."));
    return nullptr;
  }
  QString error;
  auto impl = ui::ViewController::create(width, height, *properties, &error);
  if (!impl) {
    reportCreateFailure(error);
    return nullptr;
  }
  return new UiViewController_{std::move(impl)};
}

void UiViewControllerDestroy(UiViewControllerRef controller) { delete controller; }

UiEngineRef UiViewControllerGetEngine(UiViewControllerRef controller) {
  return controller ? controller->impl->engineRef() : nullptr;
}

UiViewRef UiViewControllerGetView(UiViewControllerRef controller) {
  // The controller may be without a view; callers then get null rather than a reference to
  // nothing.
  return controller && controller->impl->view() ? controller->impl->viewRef() : nullptr;
}

void UiViewControllerForceRedraw(UiViewControllerRef controller) {
  if (controller) controller->impl->forceRedraw();
}

// *result is left unwritten, so a host may read it only after a true return.
bool UiViewControllerHandleTopLevelWindowProc(UiViewControllerRef, UiNativeWindow, unsigned int, uintptr_t, intptr_t,
                                              intptr_t*) {
  // Qt delivers its own windows' events; there are no window messages to offer.
  return false;
}

UiNativeWindow UiViewGetNativeWindow(UiViewRef view) {
  if (!view || !view->controller) return nullptr;
  // The cast to QWindow* comes before the conversion to void*. The host casts the pointer back to
  // QWindow*, which is only valid if that exact base address was stored.
  return static_cast<QWindow*>(view->controller->view());
}

void UiEngineSetNextFrameCallback(UiEngineRef engine, UiNextFrameCallback callback, void* user_data) {
  // When running() gives null the request is dropped, and the callback is not stored.
  if (ui::ViewController* c = ui::ViewController::running(engine)) c->setNextFrameCallback(callback, user_data);
}

void UiEngineReloadSystemFonts(UiEngineRef engine) {
  ui::ViewController* c = ui::ViewController::running(engine);
  if (!c) return;
#ifdef UI_ENGINE_HAVE_FONTCONFIG
  FcInitBringUptoDate();
#endif
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack. The
  // redraw is asked for afterwards, when the view has already seen the font change.
  if (c->view()) {
    QEvent event(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(c->view(), &event);
    c->forceRedraw();
  }
}

UiPluginRegistrarRef UiEngineGetPluginRegistrar(UiEngineRef engine, const char* plugin_name) {
  ui::ViewController* c = ui::ViewController::running(engine);
  if (!c) {
    std::fprintf(stderr, "Cannot get plugin registrar on an engine that isn't running; call Run first.\n");
    std::fflush(stderr);
    return nullptr;
  }
  // A null name is passed on as an empty string, not refused.
  return c->registrar(plugin_name ? QString::fromUtf8(plugin_name) : QString());
}

void UiEngineResyncOutputStreams(void) {
  // A stream that failed while its output was unusable keeps its error state and discards all
  // later writes; clear() resets that state so that text flows again. The C streams are then
  // flushed to push out what they still hold.
  std::ios::sync_with_stdio(true);
  std::cout.clear();
  std::cerr.clear();
  std::clog.clear();
  std::fflush(stdout);
  std::fflush(stderr);
}

unsigned int UiEngineGetDpiForMonitor(UiNativeMonitor monitor) {
  // A host may ask for the DPI before it creates a view controller, and the screens are known only
  // once an application object exists.
  ui::ensureGuiApplication();
  // The primary screen can be null too, when no screen is connected; the ratio is then 1 and the
  // answer 96.
  QScreen* screen = monitor ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  // Rounded, not truncated: a ratio of 1.25 gives 120, and 1.33 gives 127.68, hence 128.
  return static_cast<unsigned int>(std::lround(96.0 * ratio));
}

void UiViewSetTitle(UiViewRef view, const char* title) {
  if (view && view->controller && view->controller->view())
    view->controller->view()->setTitle(title ? QString::fromUtf8(title) : QString());
}

void UiViewShow(UiViewRef view) {
  if (view && view->controller && view->controller->view()) view->controller->view()->show();
}

int UiEngineRunEventLoop(UiEngineRef engine) {
  ui::ViewController* c = ui::ViewController::running(engine);
  // Without a running engine no loop is entered; the 1 lets a host that returns this value from
  // main() report failure.
  return c ? c->runEventLoop() : 1;
}

}  // extern "C"

namespace ui {

Messenger* RegistrarMessenger(UiPluginRegistrarRef registrar) {
  // Null for a null registrar or one without a controller, so plug-ins must check before
  // registering handlers.
  return registrar && registrar->controller ? registrar->controller->messenger() : nullptr;
}

QWindow* RegistrarWindow(UiPluginRegistrarRef registrar) {
  return registrar && registrar->controller ? registrar->controller->view() : nullptr;
}

// Unlike the two functions above, this needs no controller: the name is kept in the registrar
// itself.
QString RegistrarPluginName(UiPluginRegistrarRef registrar) { return registrar ? registrar->name : QString(); }

}  // namespace ui
