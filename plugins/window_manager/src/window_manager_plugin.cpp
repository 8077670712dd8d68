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

std::optional<QSize> sizeArgument(const QVariant& arguments) { return wm::readSize(arguments, wm::kArgumentLimits); }

std::optional<QRect> boundsArgument(const QVariant& arguments) {
  return wm::readBounds(arguments, wm::kArgumentLimits);
}

void setState(QWindow* window, Qt::WindowState state, bool on) {
  Qt::WindowStates states = window->windowStates();
  if (on && state == Qt::WindowMaximized) states &= ~Qt::WindowMinimized;
  states.setFlag(state, on);
  window->setWindowStates(states);
}

void centre(QWindow* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QSize outer = window->frameGeometry().size();
  window->setFramePosition(QPoint(available.x() + (available.width() - outer.width()) / 2,
                                  available.y() + (available.height() - outer.height()) / 2));
}

void handle(QWindow* window, const QString& method, const QVariant& arguments, const ui::MethodResult& result) {
  using Handler = std::function<void()>;
  if (!window) {
    result.error(QStringLiteral("no_window"), QStringLiteral("The engine has no window."));
    return;
  }
  const Qt::WindowStates states = window->windowStates();
  const QHash<QString, Handler> handlers = {
      {QStringLiteral("ensureInitialized"), [&] { result.success(); }},
      {QStringLiteral("waitUntilReadyToShow"), [&] { result.success(); }},
      {QStringLiteral("isFullScreen"), [&] { result.success(states.testFlag(Qt::WindowFullScreen)); }},
      {QStringLiteral("setFullScreen"),
       [&] {
         if (arguments.typeId() != QMetaType::Bool) {
           result.error(kBadArgs, QStringLiteral("setFullScreen expects a bool."));
           return;
         }
         setState(window, Qt::WindowFullScreen, arguments.toBool());
         result.success();
       }},
      {QStringLiteral("isMaximized"), [&] { result.success(states.testFlag(Qt::WindowMaximized)); }},
      {QStringLiteral("maximize"),
       [&] {
         setState(window, Qt::WindowMaximized, true);
         result.success();
       }},
      {QStringLiteral("unmaximize"),
       [&] {
         setState(window, Qt::WindowMaximized, false);
         result.success();
       }},
      {QStringLiteral("isMinimized"), [&] { result.success(states.testFlag(Qt::WindowMinimized)); }},
      {QStringLiteral("minimize"),
       [&] {
         setState(window, Qt::WindowMinimized, true);
         result.success();
       }},
      {QStringLiteral("restore"),
       [&] {
         setState(window, Qt::WindowMinimized, false);
         result.success();
       }},
      {QStringLiteral("getSize"), [&] { result.success(wm::sizeMap(window->size())); }},
      {QStringLiteral("setSize"),
       [&] {
         const auto size = sizeArgument(arguments);
         if (!size) {
           result.error(kBadArgs, QStringLiteral("setSize expects {width, height}: numbers from 1 to 100000."));
           return;
         }
         window->resize(*size);
         result.success();
       }},
      {QStringLiteral("getBounds"), [&] { result.success(wm::boundsMap(window->geometry())); }},
      {QStringLiteral("setBounds"),
       [&] {
         const auto bounds = boundsArgument(arguments);
         if (!bounds) {
           result.error(kBadArgs, QStringLiteral("setBounds expects {x, y, width, height} as numbers."));
           return;
         }
         window->setGeometry(*bounds);
         result.success();
       }},
      {QStringLiteral("center"),
       [&] {
         centre(window);
         result.success();
       }},
      {QStringLiteral("show"),
       [&] {
         window->show();
         result.success();
       }},
      {QStringLiteral("focus"),
       [&] {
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
  QPointer<QWindow> window = ui::RegistrarWindow(registrar);
  messenger->setHandler(wm::kName,
                        [window](const QString& method, const QVariant& arguments, const ui::MethodResult& result) {
                          handle(window.data(), method, arguments, result);
                        });
}
