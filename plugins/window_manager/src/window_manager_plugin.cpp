#include "window_manager_plugin.h"

#include <QPointer>
#include <QScreen>
#include <QVariantMap>
#include <QWindow>

#include <cmath>
#include <functional>
#include <optional>

#include "ui_channels.h"

namespace {

constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxExtent = 1e5;

const QString kBadArgs = QStringLiteral("bad_args");

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// A member of an argument map that is a finite number within [min, max].
std::optional<int> member(const QVariantMap& map, const char* key, double min, double max) {
  const auto it = map.constFind(QLatin1String(key));
  if (it == map.constEnd() || !isNumber(*it)) return std::nullopt;
  const double v = it->toDouble();
  if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
  return static_cast<int>(std::lround(v));
}

std::optional<QSize> sizeArgument(const QVariant& arguments) {
  if (arguments.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = arguments.toMap();
  const auto w = member(map, "width", 1, kMaxExtent);
  const auto h = member(map, "height", 1, kMaxExtent);
  if (!w || !h) return std::nullopt;
  return QSize(*w, *h);
}

std::optional<QRect> boundsArgument(const QVariant& arguments) {
  const auto size = sizeArgument(arguments);
  if (!size) return std::nullopt;
  const QVariantMap map = arguments.toMap();
  const auto x = member(map, "x", -kMaxCoordinate, kMaxCoordinate);
  const auto y = member(map, "y", -kMaxCoordinate, kMaxCoordinate);
  if (!x || !y) return std::nullopt;
  return QRect(QPoint(*x, *y), *size);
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

QVariantMap describeSize(const QSize& size) {
  return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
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
      {QStringLiteral("getSize"), [&] { result.success(describeSize(window->size())); }},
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
      {QStringLiteral("getBounds"),
       [&] {
         const QRect g = window->geometry();
         QVariantMap bounds = describeSize(g.size());
         bounds.insert(QStringLiteral("x"), g.x());
         bounds.insert(QStringLiteral("y"), g.y());
         result.success(bounds);
       }},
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
  messenger->setHandler(QStringLiteral("kaltor/window_manager"),
                        [window](const QString& method, const QVariant& arguments, const ui::MethodResult& result) {
                          handle(window.data(), method, arguments, result);
                        });
}
