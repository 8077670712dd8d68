/*
 * Builds local date-times, checks the order of a day's events and plays a location service from a
 * script. A request is logged at once but answered through the event loop, so a test has to let
 * events run before it sees a result. Held position requests are the exception: release() calls
 * their reply directly, in the order the test chooses.
 */
#include "prayer_test_support.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

#include "common_test_support.h"

namespace kaltor::test {

// The parsed text serves for its date and clock time alone; both are then read as local time in
// the zone.
QDateTime localTime(const char* text, const QTimeZone& zone) {
  const QDateTime plain = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-ddTHH:mm"));
  return QDateTime(plain.date(), plain.time(), zone);
}

PrayerEvent firstOutOfOrder(const PrayerDayTimes& times) {
  for (size_t i = 1; i < PrayerDayTimes::kEvents.size(); ++i) {
    const PrayerEvent event = PrayerDayTimes::kEvents[i];
    const QDateTime at = times.timeOf(event);
    const QDateTime before = times.timeOf(PrayerDayTimes::kEvents[i - 1]);
    // With Dhuhr at 12:16, Asr at 12:16 passes and Asr at 12:15 is returned; for the other events
    // an equal time is already out of order.
    if (at < before || (at == before && event != PrayerEvent::asr)) return event;
  }
  return PrayerEvent::none;
}

namespace {
template <typename F>
void later(QObject* context, F f) {
  // A timer with a context object does not fire once that object is destroyed, so the reply is
  // dropped with its owner.
  QTimer::singleShot(0, context ? context : QCoreApplication::instance(), std::move(f));
}
}  // namespace

void FakeLocationService::isLocationServiceEnabled(EnabledReply reply, QObject* context) {
  calls << QStringLiteral("enabled");
  // The scripted value is copied now, so changing the script later does not alter an answer
  // already on its way.
  later(context, [reply = std::move(reply), value = enabled] { reply(value); });
}

void FakeLocationService::checkPermission(PermissionReply reply, QObject* context) {
  calls << QStringLiteral("check");
  later(context, [reply = std::move(reply), value = checkResult] { reply(value); });
}

void FakeLocationService::requestPermission(PermissionReply reply, QObject* context) {
  calls << QStringLiteral("request");
  later(context, [reply = std::move(reply), value = requestResult] { reply(value); });
}

void FakeLocationService::getCurrentPosition(PositionReply reply, QObject* context) {
  calls << QStringLiteral("position");
  if (holdPositions) {
    held_.push_back({std::move(reply), context, false});
    return;
  }
  later(context, [reply = std::move(reply), value = position] {
    reply(value, value ? QString() : QStringLiteral("POSITION_UNAVAILABLE"));
  });
}

bool FakeLocationService::release(int index, std::optional<GeoPosition> value) {
  Held& h = held_.at(static_cast<size_t>(index));
  if (h.answered || h.context.isNull()) return false;
  // Marked before the reply runs, so a second release of the same index from inside it returns
  // false.
  h.answered = true;
  h.reply(value, value ? QString() : QStringLiteral("POSITION_UNAVAILABLE"));
  return true;
}

}  // namespace kaltor::test
