// Helpers shared by the prayer tests: local times and the order of the
// day's events, and a scripted location service (waiting for an answer and
// draining events: common_test_support.h).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

#include "common_test_support.h"
#include "platform/location_service.h"
#include "prayer/prayer_calculator.h"

namespace kaltor::test {

// A local date-time in a zone from "yyyy-MM-ddTHH:mm".
QDateTime localTime(const char* text, const QTimeZone& zone);

// The first time that is not later than the one before it, except Asr at
// Dhuhr's minute (it begins with Dhuhr where the sun peaks barely above the
// horizon); none when the day is in order.
PrayerEvent firstOutOfOrder(const PrayerDayTimes& times);

// Answers each call from its script, asynchronously, and records the calls.
// With `holdPositions`, position requests wait until released one by one.
class FakeLocationService final : public LocationService {
 public:
  std::optional<bool> enabled = true;
  std::optional<LocationPermission> checkResult = LocationPermission::whileInUse;
  std::optional<LocationPermission> requestResult = LocationPermission::whileInUse;
  std::optional<GeoPosition> position = GeoPosition{51.5074, -0.1278};
  bool holdPositions = false;

  QStringList calls;

  void isLocationServiceEnabled(EnabledReply reply, QObject* context) override;
  void checkPermission(PermissionReply reply, QObject* context) override;
  void requestPermission(PermissionReply reply, QObject* context) override;
  void getCurrentPosition(PositionReply reply, QObject* context) override;

  int heldCount() const { return static_cast<int>(held_.size()); }
  // Answers the held request at `index` (in the order they were made) with
  // `value`; false (and no answer) when it was answered or its context is gone.
  bool release(int index, std::optional<GeoPosition> value);
  // Whether the context the request at `index` was made with still lives.
  bool heldContextAlive(int index) const { return !held_.at(static_cast<size_t>(index)).context.isNull(); }

 private:
  struct Held {
    PositionReply reply;
    QPointer<QObject> context;
    bool answered = false;
  };
  std::vector<Held> held_;
};

}  // namespace kaltor::test
