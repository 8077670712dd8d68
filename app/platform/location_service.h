// The device's location: whether the service is on, the permission, and one
// current position. LocationService is the interface that the screens use;
// ChannelLocationService reaches the location plug-in over its channel.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "channels/location_channel.h"

namespace ui {
class Messenger;
}

namespace kaltor {

enum class LocationPermission { denied, deniedForever, whileInUse, always };

struct GeoPosition {
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
};

// Each operation answers once, later, on the UI thread. An answer is dropped
// when `context` is destroyed first. A failed call answers none.
class LocationService {
 public:
  using EnabledReply = std::function<void(std::optional<bool>)>;
  using PermissionReply = std::function<void(std::optional<LocationPermission>)>;
  // The position, or none with the reason.
  using PositionReply = std::function<void(std::optional<GeoPosition>, const QString& error)>;

  virtual ~LocationService() = default;
  virtual void isLocationServiceEnabled(EnabledReply reply, QObject* context) = 0;
  virtual void checkPermission(PermissionReply reply, QObject* context) = 0;
  virtual void requestPermission(PermissionReply reply, QObject* context) = 0;
  // One fix at medium accuracy. The plug-in bounds the wait, so a reply always comes.
  virtual void getCurrentPosition(PositionReply reply, QObject* context) = 0;
};

class ChannelLocationService final : public LocationService {
 public:
  static inline const QString kChannel = ui::channels::location::kName;

  explicit ChannelLocationService(ui::Messenger* messenger);

  void isLocationServiceEnabled(EnabledReply reply, QObject* context) override;
  void checkPermission(PermissionReply reply, QObject* context) override;
  void requestPermission(PermissionReply reply, QObject* context) override;
  void getCurrentPosition(PositionReply reply, QObject* context) override;

  // The plug-in's answers: "denied", "deniedForever", "whileInUse", "always".
  static std::optional<LocationPermission> parsePermission(const QVariant& value);
  static QString permissionName(LocationPermission permission);
  // {latitude, longitude}: finite numbers within ±90 and ±180.
  static std::optional<GeoPosition> parsePosition(const QVariant& value);

 private:
  ui::Messenger* messenger_;
};

}  // namespace kaltor
