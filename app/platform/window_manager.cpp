#include "window_manager.h"

#include <QVariantMap>
#include <QtGlobal>

#include <cmath>
#include <utility>

#include "channel_number.h"
#include "ui_channels.h"

namespace kaltor {
namespace {

const QString kChannel = QStringLiteral("kaltor/window_manager");

void logFailure(const QString& method, const ui::MethodResponse& response) {
  if (response.kind == ui::MethodResponse::Kind::NotImplemented)
    qWarning("window manager: %s is not implemented", qPrintable(method));
  else if (response.kind == ui::MethodResponse::Kind::Error)
    qWarning("window manager: %s failed: %s %s", qPrintable(method), qPrintable(response.errorCode),
             qPrintable(response.errorMessage));
}

// An integer member of a reply map; none for a missing or non-numeric one.
std::optional<int> intMember(const QVariantMap& map, const QString& key) {
  const auto v = channelNumber(map.value(key), kReplyNumberLimit);
  if (!v) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

std::optional<QSize> readSize(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto w = intMember(map, QStringLiteral("width"));
  const auto h = intMember(map, QStringLiteral("height"));
  if (!w || !h) return std::nullopt;
  return QSize(*w, *h);
}

std::optional<QRect> readBounds(const QVariant& value) {
  const auto size = readSize(value);
  if (!size) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto x = intMember(map, QStringLiteral("x"));
  const auto y = intMember(map, QStringLiteral("y"));
  if (!x || !y) return std::nullopt;
  return QRect(QPoint(*x, *y), *size);
}

QVariantMap sizeMap(QSize size) {
  return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

}  // namespace

WindowManager::WindowManager(ui::Messenger* messenger) : messenger_(messenger) {}

void WindowManager::call(const QString& method, const QVariant& arguments,
                         std::function<void(const ui::MethodResponse&)> handle, QObject* context) {
  Q_ASSERT(messenger_);
  messenger_->invoke(
      kChannel, method, arguments,
      [method, handle = std::move(handle)](const ui::MethodResponse& response) {
        if (!response.ok()) logFailure(method, response);
        handle(response);
      },
      context);
}

void WindowManager::command(const QString& method, const QVariant& arguments, Done done, QObject* context) {
  call(
      method, arguments,
      [done = std::move(done)](const ui::MethodResponse& response) {
        if (done) done(response.ok());
      },
      context);
}

void WindowManager::query(const QString& method, BoolReply reply, QObject* context) {
  call(
      method, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (!reply) return;
        if (response.ok() && response.value.typeId() == QMetaType::Bool)
          reply(response.value.toBool());
        else
          reply(std::nullopt);
      },
      context);
}

void WindowManager::ensureInitialized(Done done, QObject* context) {
  command(QStringLiteral("ensureInitialized"), {}, std::move(done), context);
}
void WindowManager::waitUntilReadyToShow(Done done, QObject* context) {
  command(QStringLiteral("waitUntilReadyToShow"), {}, std::move(done), context);
}
void WindowManager::isFullScreen(BoolReply reply, QObject* context) {
  query(QStringLiteral("isFullScreen"), std::move(reply), context);
}
void WindowManager::setFullScreen(bool fullScreen, Done done, QObject* context) {
  command(QStringLiteral("setFullScreen"), fullScreen, std::move(done), context);
}
void WindowManager::isMaximized(BoolReply reply, QObject* context) {
  query(QStringLiteral("isMaximized"), std::move(reply), context);
}
void WindowManager::maximize(Done done, QObject* context) {
  command(QStringLiteral("maximize"), {}, std::move(done), context);
}
void WindowManager::unmaximize(Done done, QObject* context) {
  command(QStringLiteral("unmaximize"), {}, std::move(done), context);
}
void WindowManager::isMinimized(BoolReply reply, QObject* context) {
  query(QStringLiteral("isMinimized"), std::move(reply), context);
}
void WindowManager::minimize(Done done, QObject* context) {
  command(QStringLiteral("minimize"), {}, std::move(done), context);
}
void WindowManager::restore(Done done, QObject* context) {
  command(QStringLiteral("restore"), {}, std::move(done), context);
}

void WindowManager::getSize(SizeReply reply, QObject* context) {
  call(
      QStringLiteral("getSize"), {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (reply) reply(response.ok() ? readSize(response.value) : std::nullopt);
      },
      context);
}

void WindowManager::setSize(QSize size, Done done, QObject* context) {
  command(QStringLiteral("setSize"), sizeMap(size), std::move(done), context);
}

void WindowManager::getBounds(BoundsReply reply, QObject* context) {
  call(
      QStringLiteral("getBounds"), {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (reply) reply(response.ok() ? readBounds(response.value) : std::nullopt);
      },
      context);
}

void WindowManager::setBounds(QRect bounds, Done done, QObject* context) {
  QVariantMap arguments = sizeMap(bounds.size());
  arguments.insert(QStringLiteral("x"), bounds.x());
  arguments.insert(QStringLiteral("y"), bounds.y());
  command(QStringLiteral("setBounds"), arguments, std::move(done), context);
}

void WindowManager::center(Done done, QObject* context) {
  command(QStringLiteral("center"), {}, std::move(done), context);
}
void WindowManager::show(Done done, QObject* context) {
  command(QStringLiteral("show"), {}, std::move(done), context);
}
void WindowManager::focus(Done done, QObject* context) {
  command(QStringLiteral("focus"), {}, std::move(done), context);
}

}  // namespace kaltor
