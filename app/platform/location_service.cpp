#include "location_service.h"
#include "platform/log.h"

#include <QVariantMap>

#include <cmath>
#include <utility>

#include "channels/channel_number.h"
#include "ui_channels.h"

namespace kaltor {

namespace {

void logFailure(const char* method, const ui::MethodResponse& response) {
  qCWarning(lcPlatform, "location: %s failed: %s %s", method, qPrintable(response.errorCode),
            qPrintable(response.errorMessage));
}

}  // namespace

ChannelLocationService::ChannelLocationService(ui::Messenger* messenger) : messenger_(messenger) {}

std::optional<LocationPermission> ChannelLocationService::parsePermission(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString();
  if (text == QLatin1String("denied")) return LocationPermission::denied;
  if (text == QLatin1String("deniedForever")) return LocationPermission::deniedForever;
  if (text == QLatin1String("whileInUse")) return LocationPermission::whileInUse;
  if (text == QLatin1String("always")) return LocationPermission::always;
  return std::nullopt;
}

QString ChannelLocationService::permissionName(LocationPermission permission) {
  switch (permission) {
    case LocationPermission::denied:
      return QStringLiteral("denied");
    case LocationPermission::deniedForever:
      return QStringLiteral("deniedForever");
    case LocationPermission::whileInUse:
      return QStringLiteral("whileInUse");
    case LocationPermission::always:
      return QStringLiteral("always");
  }
  return QStringLiteral("denied");
}

std::optional<GeoPosition> ChannelLocationService::parsePosition(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  const QVariantMap map = value.toMap();
  const auto lat = ui::channels::channelNumber(map.value(QStringLiteral("latitude")));
  const auto lon = ui::channels::channelNumber(map.value(QStringLiteral("longitude")));
  if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) return std::nullopt;
  return GeoPosition{*lat, *lon};
}

void ChannelLocationService::isLocationServiceEnabled(EnabledReply reply, QObject* context) {
  messenger_->invoke(
      kChannel, QStringLiteral("isLocationServiceEnabled"), {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (!response.ok() || response.value.typeId() != QMetaType::Bool) {
          logFailure("isLocationServiceEnabled", response);
          reply(std::nullopt);
          return;
        }
        reply(response.value.toBool());
      },
      context);
}

void ChannelLocationService::checkPermission(PermissionReply reply, QObject* context) {
  messenger_->invoke(
      kChannel, QStringLiteral("checkPermission"), {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        const auto permission = response.ok() ? parsePermission(response.value) : std::nullopt;
        if (!permission) logFailure("checkPermission", response);
        reply(permission);
      },
      context);
}

void ChannelLocationService::requestPermission(PermissionReply reply, QObject* context) {
  messenger_->invoke(
      kChannel, QStringLiteral("requestPermission"), {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        const auto permission = response.ok() ? parsePermission(response.value) : std::nullopt;
        if (!permission) logFailure("requestPermission", response);
        reply(permission);
      },
      context);
}

void ChannelLocationService::getCurrentPosition(PositionReply reply, QObject* context) {
  const QVariantMap args{{QStringLiteral("accuracy"), QStringLiteral("medium")}, {QStringLiteral("distanceFilter"), 0}};
  messenger_->invoke(
      kChannel, QStringLiteral("getCurrentPosition"), args,
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        if (!response.ok()) {
          reply(std::nullopt, response.errorCode.isEmpty() ? QStringLiteral("unavailable") : response.errorCode);
          return;
        }
        const auto position = parsePosition(response.value);
        if (!position) {
          reply(std::nullopt, QStringLiteral("malformed"));
          return;
        }
        reply(position, QString());
      },
      context);
}

}  // namespace kaltor
