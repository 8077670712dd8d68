/*
 * Turns each location request into one asynchronous call on the plug-in channel and converts the
 * untyped answer into the interface's types. Permission answers go through parsePermission and
 * fixes through parsePosition, so a success carrying an unusable value ends as none, just like a
 * failed call. The callbacks capture only the caller's reply and use static parsers, not this
 * object, so a pending call does not need the service to stay alive.
 */
#include "platform/location_service.h"
#include "platform/log.h"

#include <QVariantMap>

#include <cmath>
#include <utility>

#include "channels/location_channel.h"
#include "ui_channels.h"

namespace kaltor {

namespace {

namespace loc = ui::channels::location;

void logLocationFailure(const char* method, const ui::MethodResponse& response) {
  qCWarning(lcPlatform, "location: %s failed: %s %s", method, qPrintable(response.errorCode),
            qPrintable(response.errorMessage));
}

}  // namespace

// The messenger is borrowed and not deleted here, so it must outlive the use of this service.
ChannelLocationService::ChannelLocationService(ui::Messenger* messenger) : messenger_(messenger) {}

// The type is checked first because toString() would also convert numbers and booleans. Matching
// is exact, and an unknown word gives none instead of being taken for a refusal.
std::optional<LocationPermission> ChannelLocationService::parsePermission(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString();
  if (text == loc::kDenied) return LocationPermission::denied;
  if (text == loc::kDeniedForever) return LocationPermission::deniedForever;
  if (text == loc::kWhileInUse) return LocationPermission::whileInUse;
  if (text == loc::kAlways) return LocationPermission::always;
  return std::nullopt;
}

QString ChannelLocationService::permissionName(LocationPermission permission) {
  switch (permission) {
    case LocationPermission::denied:
      return loc::kDenied;
    case LocationPermission::deniedForever:
      return loc::kDeniedForever;
    case LocationPermission::whileInUse:
      return loc::kWhileInUse;
    case LocationPermission::always:
      return loc::kAlways;
  }
  // Reached only by a value outside the enumerators, such as one from a cast; it gets the name of
  // the least permission.
  return loc::kDenied;
}

// Adds no check of its own: whatever readPosition rejects is none here.
std::optional<GeoPosition> ChannelLocationService::parsePosition(const QVariant& value) {
  const auto position = loc::readPosition(value);
  if (!position) return std::nullopt;
  return GeoPosition{position->latitude, position->longitude};
}

void ChannelLocationService::isLocationServiceEnabled(EnabledReply reply, QObject* context) {
  messenger_->invoke(
      kChannel, loc::kIsLocationServiceEnabled, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        // The type must be bool, since toBool() would turn other types into true or false.
        if (!response.ok() || response.value.typeId() != QMetaType::Bool) {
          logLocationFailure("isLocationServiceEnabled", response);
          reply(std::nullopt);
          return;
        }
        reply(response.value.toBool());
      },
      context);
}

void ChannelLocationService::checkPermission(PermissionReply reply, QObject* context) {
  messenger_->invoke(
      kChannel, loc::kCheckPermission, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        const auto permission = response.ok() ? parsePermission(response.value) : std::nullopt;
        if (!permission) logLocationFailure("checkPermission", response);
        reply(permission);
      },
      context);
}

void ChannelLocationService::requestPermission(PermissionReply reply, QObject* context) {
  messenger_->invoke(
      kChannel, loc::kRequestPermission, {},
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        const auto permission = response.ok() ? parsePermission(response.value) : std::nullopt;
        if (!permission) logLocationFailure("requestPermission", response);
        reply(permission);
      },
      context);
}

void ChannelLocationService::getCurrentPosition(PositionReply reply, QObject* context) {
  const QVariantMap args{{QStringLiteral("accuracy"), QStringLiteral("medium")}, {QStringLiteral("distanceFilter"), 0}};
  messenger_->invoke(
      kChannel, loc::kGetCurrentPosition, args,
      [reply = std::move(reply)](const ui::MethodResponse& response) {
        // Nothing is logged here: the reason goes to the caller, and an empty code becomes
        // "unavailable" so that a failure never arrives with an empty error text.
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
