/*
 * Runs window commands by looking up the method name in a table of closures built for each call.
 * Registration captures a guarded window pointer, and handle checks it before anything else.
 * Queries answer from the window's state or geometry; commands change the window and answer at
 * once, so success means that Qt was given the request, not that the window system has carried it
 * out. Arguments are checked before the window is touched.
 */
#include "window_manager_plugin.h"

#include <QPointer>
#include <QScreen>
#include <QVariantMap>
#include <QWindow>

#include <cmath>
#include <functional>
#include <optional>

#include "channels/window_manager_channel.h"
#include "ui_channels.h"

namespace {

namespace wm = ui::channels::window_manager;

const QString kBadArgs = QStringLiteral("bad_args");

// An empty optional means the arguments were missing, malformed or out of range; the callers turn
// it into bad_args.
std::optional<QSize> sizeArgument(const QVariant& arguments) { return wm::readSize(arguments, wm::kArgumentLimits); }

std::optional<QRect> boundsArgument(const QVariant& arguments) {
  return wm::readBounds(arguments, wm::kArgumentLimits);
}

// Changes one flag and keeps the others: a maximized window that goes full screen keeps its
// maximized flag, and has it still when full screen is switched off.
void setState(QWindow* window, Qt::WindowState state, bool on) {
  Qt::WindowStates states = window->windowStates();
  // Minimized takes precedence over maximized in Qt, so without this a minimized window would stay
  // hidden when maximized.
  if (on && state == Qt::WindowMaximized) states &= ~Qt::WindowMinimized;
  states.setFlag(state, on);
  window->setWindowStates(states);
}

void centre(QWindow* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The frame counts here, so title bar and borders are centred too. An 800x600 frame in an
  // available area of 1920x1040 at 0,40 goes to x 560, y 260; a frame larger than the area
  // overhangs both sides equally.
  const QSize outer = window->frameGeometry().size();
  window->setFramePosition(QPoint(available.x() + (available.width() - outer.width()) / 2,
                                  available.y() + (available.height() - outer.height()) / 2));
}

void handle(QWindow* window, const QString& method, const QVariant& arguments, const ui::MethodResult& result) {
  using Handler = std::function<void()>;
  // Comes before the lookup, so without a window even an unknown method answers no_window.
  if (!window) {
    result.error(QStringLiteral("no_window"), QStringLiteral("The engine has no window."));
    return;
  }
  const Qt::WindowStates states = window->windowStates();
  // Building the table runs none of the closures. They capture locals by reference, which holds
  // because the chosen one runs before this function returns.
  const QHash<QString, Handler> handlers = {
      {wm::kEnsureInitialized, [&] { result.success(); }},
      {wm::kWaitUntilReadyToShow, [&] { result.success(); }},
      {wm::kIsFullScreen, [&] { result.success(states.testFlag(Qt::WindowFullScreen)); }},
      {wm::kSetFullScreen,
       [&] {
         // Checked by type because toBool would convert other values: the number 1 would pass as
         // true.
         if (arguments.typeId() != QMetaType::Bool) {
           result.error(kBadArgs, QStringLiteral("setFullScreen expects a bool."));
           return;
         }
         setState(window, Qt::WindowFullScreen, arguments.toBool());
         result.success();
       }},
      {wm::kIsMaximized, [&] { result.success(states.testFlag(Qt::WindowMaximized)); }},
      {wm::kMaximize,
       [&] {
         setState(window, Qt::WindowMaximized, true);
         result.success();
       }},
      {wm::kUnmaximize,
       [&] {
         setState(window, Qt::WindowMaximized, false);
         result.success();
       }},
      {wm::kIsMinimized, [&] { result.success(states.testFlag(Qt::WindowMinimized)); }},
      {wm::kMinimize,
       [&] {
         setState(window, Qt::WindowMinimized, true);
         result.success();
       }},
      {wm::kRestore,
       [&] {
         // Clears only the minimized flag, so a window that was maximized before it was minimized
         // comes back maximized.
         setState(window, Qt::WindowMinimized, false);
         result.success();
       }},
      {wm::kGetSize, [&] { result.success(wm::sizeMap(window->size())); }},
      {wm::kSetSize,
       [&] {
         const auto size = sizeArgument(arguments);
         if (!size) {
           result.error(kBadArgs, QStringLiteral("setSize expects {width, height}: numbers from 1 to 100000."));
           return;
         }
         // Like getSize, this leaves out the window frame, so a size read earlier can be set again
         // unchanged.
         window->resize(*size);
         result.success();
       }},
      {wm::kGetBounds, [&] { result.success(wm::boundsMap(window->geometry())); }},
      {wm::kSetBounds,
       [&] {
         const auto bounds = boundsArgument(arguments);
         if (!bounds) {
           result.error(kBadArgs, QStringLiteral("setBounds expects {x, y, width, height} as numbers."));
           return;
         }
         // The position is that of the content, not of the frame around it, matching getBounds.
         window->setGeometry(*bounds);
         result.success();
       }},
      {wm::kCenter,
       [&] {
         centre(window);
         result.success();
       }},
      {wm::kShow,
       [&] {
         window->show();
         result.success();
       }},
      {wm::kFocus,
       [&] {
         // Only a request: the window system may decline to move the focus.
         window->requestActivate();
         result.success();
       }},
  };
  const auto it = handlers.constFind(method);
  if (it == handlers.constEnd()) {
    result.notImplemented();
    return;
  }
  (*it)();
}

}  // namespace

void WindowManagerPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar) {
  ui::Messenger* messenger = ui::RegistrarMessenger(registrar);
  if (!messenger) return;
  // Looked up once, at registration. The QPointer turns null when the window is destroyed, so
  // later calls get an error instead of a dangling pointer.
  QPointer<QWindow> window = ui::RegistrarWindow(registrar);
  messenger->setHandler(wm::kName,
                        [window](const QString& method, const QVariant& arguments, const ui::MethodResult& result) {
                          handle(window.data(), method, arguments, result);
                        });
}
