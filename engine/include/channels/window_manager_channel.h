// The window-manager channel: its name, its methods, and the size and bounds maps that
// travel in both directions ({width, height}, {x, y, width, height}). The
// plug-in and the application's client both read and write them here.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "channels/channel_number.h"

namespace ui::channels::window_manager {

inline const QString kName = QStringLiteral("kaltor/window_manager");

// The methods. Queries (is*) answer a bool; getSize and getBounds answer a
// size or bounds map; setFullScreen takes a bool, setSize a size map and
// setBounds a bounds map; the others take nothing and answer nothing.
inline const QString kEnsureInitialized = QStringLiteral("ensureInitialized");
inline const QString kWaitUntilReadyToShow = QStringLiteral("waitUntilReadyToShow");
inline const QString kIsFullScreen = QStringLiteral("isFullScreen");
inline const QString kSetFullScreen = QStringLiteral("setFullScreen");
inline const QString kIsMaximized = QStringLiteral("isMaximized");
inline const QString kMaximize = QStringLiteral("maximize");
inline const QString kUnmaximize = QStringLiteral("unmaximize");
inline const QString kIsMinimized = QStringLiteral("isMinimized");
inline const QString kMinimize = QStringLiteral("minimize");
inline const QString kRestore = QStringLiteral("restore");
inline const QString kGetSize = QStringLiteral("getSize");
inline const QString kSetSize = QStringLiteral("setSize");
inline const QString kGetBounds = QStringLiteral("getBounds");
inline const QString kSetBounds = QStringLiteral("setBounds");
inline const QString kCenter = QStringLiteral("center");
inline const QString kShow = QStringLiteral("show");
inline const QString kFocus = QStringLiteral("focus");

// Limits of the values a reader accepts.
struct Limits {
  double minExtent;
  double maxExtent;
  double maxCoordinate;
};
// What the plug-in accepts as arguments.
inline constexpr Limits kArgumentLimits{1, 1e5, 1e6};
// What the client accepts in replies.
inline constexpr Limits kReplyLimits{-kReplyNumberLimit, kReplyNumberLimit, kReplyNumberLimit};

inline std::optional<QSize> readSize(const QVariant& value, const Limits& limits) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto w = integerIn(map.value(QStringLiteral("width")), limits.minExtent, limits.maxExtent);
  const auto h = integerIn(map.value(QStringLiteral("height")), limits.minExtent, limits.maxExtent);
  if (!w || !h) return std::nullopt;
  return QSize(*w, *h);
}

inline std::optional<QRect> readBounds(const QVariant& value, const Limits& limits) {
  const auto size = readSize(value, limits);
  if (!size) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto x = integerIn(map.value(QStringLiteral("x")), -limits.maxCoordinate, limits.maxCoordinate);
  const auto y = integerIn(map.value(QStringLiteral("y")), -limits.maxCoordinate, limits.maxCoordinate);
  if (!x || !y) return std::nullopt;
  return QRect(QPoint(*x, *y), *size);
}

inline QVariantMap sizeMap(QSize size) {
  return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

inline QVariantMap boundsMap(QRect bounds) {
  QVariantMap map = sizeMap(bounds.size());
  map.insert(QStringLiteral("x"), bounds.x());
  map.insert(QStringLiteral("y"), bounds.y());
  return map;
}

}  // namespace ui::channels::window_manager
