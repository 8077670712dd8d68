// The location channel: its name, its methods, the permission words, the
// error codes and the position map, shared by the plug-in and the
// application's client.
//   isLocationServiceEnabled -> bool.
//   checkPermission, requestPermission -> a permission word.
//   getCurrentPosition -> {latitude, longitude[, accuracy]}, or an error
//                         with one of the codes below.
#pragma once

#include <QString>
#include <QVariantMap>

#include <cmath>
#include <optional>

#include "channels/channel_number.h"

namespace ui::channels::location {

inline const QString kName = QStringLiteral("kaltor/location");

inline const QString kIsLocationServiceEnabled = QStringLiteral("isLocationServiceEnabled");
inline const QString kCheckPermission = QStringLiteral("checkPermission");
inline const QString kRequestPermission = QStringLiteral("requestPermission");
inline const QString kGetCurrentPosition = QStringLiteral("getCurrentPosition");

// Permission words.
inline const QString kDenied = QStringLiteral("denied");
inline const QString kDeniedForever = QStringLiteral("deniedForever");
inline const QString kWhileInUse = QStringLiteral("whileInUse");
inline const QString kAlways = QStringLiteral("always");

// Error codes of getCurrentPosition.
inline const QString kPermissionDenied = QStringLiteral("PERMISSION_DENIED");
inline const QString kServiceDisabled = QStringLiteral("SERVICE_DISABLED");
inline const QString kTimeout = QStringLiteral("TIMEOUT");
inline const QString kPositionUnavailable = QStringLiteral("POSITION_UNAVAILABLE");

// Members of the position map.
inline const QString kLatitude = QStringLiteral("latitude");
inline const QString kLongitude = QStringLiteral("longitude");
inline const QString kAccuracy = QStringLiteral("accuracy");

struct Position {
  double latitude;
  double longitude;
};

inline QVariantMap positionMap(double latitude, double longitude, std::optional<double> accuracy) {
  QVariantMap map{{kLatitude, latitude}, {kLongitude, longitude}};
  if (accuracy) map.insert(kAccuracy, *accuracy);
  return map;
}

// The position a map holds: both coordinates numbers, the latitude within
// ±90 and the longitude within ±180; none otherwise.
inline std::optional<Position> readPosition(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto lat = channelNumber(map.value(kLatitude));
  const auto lon = channelNumber(map.value(kLongitude));
  if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) return std::nullopt;
  return Position{*lat, *lon};
}

}  // namespace ui::channels::location
