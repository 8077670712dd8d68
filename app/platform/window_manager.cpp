/*
 * Turns typed window requests into method calls on one messenger channel, and the responses back
 * into typed callbacks. Actions go through command(), which reduces a response to a success flag,
 * and yes-or-no questions through query(); the size and bounds getters use call() directly because
 * they parse their own reply values. All of these paths end in call(), which logs a failure before
 * handing the response on. No window state is cached here, so an answer rests on the plug-in's
 * reply alone.
 */
#include "platform/window_manager.h"
#include "platform/log.h"

#include <QVariantMap>
#include <QtGlobal>

#include <cmath>
#include <utility>

#include "channels/window_manager_channel.h"
#include "ui_channels.h"

namespace kaltor {
namespace {

namespace wm = ui::channels::window_manager;

// An error is logged with its code and message, a method that is not implemented by name alone.
// Other kinds of response log nothing.
void logWindowFailure(const QString& method, const ui::MethodResponse& response) {
  if (response.kind == ui::MethodResponse::Kind::NotImplemented)
    qCWarning(lcPlatform, "window manager: %s is not implemented", qPrintable(method));
  else if (response.kind == ui::MethodResponse::Kind::Error)
    qCWarning(lcPlatform, "window manager: %s failed: %s %s", qPrintable(method), qPrintable(response.errorCode),
              qPrintable(response.errorMessage));
}

}  // namespace

// The messenger is borrowed and not deleted here. It must be non-null and valid whenever a request
// is made, which call() asserts in debug builds only.
WindowManager::WindowManager(ui::Messenger* messenger) : messenger_(messenger) {}

void WindowManager::call(const QString& method, const QVariant& arguments,
                         std::function<void(const ui::MethodResponse&)> handle, QObject* context) {
  Q_ASSERT(messenger_);
  messenger_->invoke(
      wm::kName, method, arguments,
      [method, handle = std::move(handle)](const ui::MethodResponse& response) {
        // Logging comes before the handler, so a failure leaves a trace even when the caller
        // passed no callback. The handler receives failed responses too and has to check ok()
        // before it uses the value.
        if (!response.ok()) logWindowFailure(method, response);
        handle(response);
      },
      context);
}

void WindowManager::command(const QString& method, const QVariant& arguments, Done done, QObject* context) {
  call(
      method, arguments,
      [done = std::move(done)](const ui::MethodResponse& response) {
        // The callback is optional, and calling an empty std::function would throw. A value in the
        // response is dropped.
        if (done) done(response.ok());
      },
      context);
}

void WindowManager::query(const QString& method, BoolReply reply, QObject* context) {
  call(
      method, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (!reply) return;
        // The type is checked because toBool() converts other types as well and turns an invalid
        // value into false. A successful reply holding the integer 1 therefore gives none, not
        // true.
        if (response.ok() && response.value.typeId() == QMetaType::Bool)
          reply(response.value.toBool());
        else
          reply(std::nullopt);
      },
      context);
}

void WindowManager::ensureInitialized(Done done, QObject* context) {
  command(wm::kEnsureInitialized, {}, std::move(done), context);
}
void WindowManager::waitUntilReadyToShow(Done done, QObject* context) {
  command(wm::kWaitUntilReadyToShow, {}, std::move(done), context);
}
void WindowManager::isFullScreen(BoolReply reply, QObject* context) {
  query(wm::kIsFullScreen, std::move(reply), context);
}
void WindowManager::setFullScreen(bool fullScreen, Done done, QObject* context) {
  command(wm::kSetFullScreen, fullScreen, std::move(done), context);
}
void WindowManager::isMaximized(BoolReply reply, QObject* context) {
  query(wm::kIsMaximized, std::move(reply), context);
}
void WindowManager::maximize(Done done, QObject* context) {
  command(wm::kMaximize, {}, std::move(done), context);
}
void WindowManager::unmaximize(Done done, QObject* context) {
  command(wm::kUnmaximize, {}, std::move(done), context);
}
void WindowManager::isMinimized(BoolReply reply, QObject* context) {
  query(wm::kIsMinimized, std::move(reply), context);
}
void WindowManager::minimize(Done done, QObject* context) {
  command(wm::kMinimize, {}, std::move(done), context);
}
void WindowManager::restore(Done done, QObject* context) {
  command(wm::kRestore, {}, std::move(done), context);
}

void WindowManager::getSize(SizeReply reply, QObject* context) {
  call(
      wm::kGetSize, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        // The value is parsed only when the response succeeded; a failed one still answers the
        // caller, with none.
        if (reply) reply(response.ok() ? wm::readSize(response.value, wm::kReplyLimits) : std::nullopt);
      },
      context);
}

void WindowManager::setSize(QSize size, Done done, QObject* context) {
  command(wm::kSetSize, wm::sizeMap(size), std::move(done), context);
}

void WindowManager::getBounds(BoundsReply reply, QObject* context) {
  call(
      wm::kGetBounds, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (reply) reply(response.ok() ? wm::readBounds(response.value, wm::kReplyLimits) : std::nullopt);
      },
      context);
}

void WindowManager::setBounds(QRect bounds, Done done, QObject* context) {
  command(wm::kSetBounds, wm::boundsMap(bounds), std::move(done), context);
}

void WindowManager::center(Done done, QObject* context) {
  command(wm::kCenter, {}, std::move(done), context);
}
void WindowManager::show(Done done, QObject* context) { command(wm::kShow, {}, std::move(done), context); }
void WindowManager::focus(Done done, QObject* context) {
  command(wm::kFocus, {}, std::move(done), context);
}

}  // namespace kaltor
