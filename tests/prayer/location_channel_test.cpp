// The location plug-in's channel end to end: the app's channel client, the
// engine's messenger and the plug-in's handler over Qt Positioning's NMEA
// source replaying recorded logs.
#include <gtest/gtest.h>

#include <QGeoPositionInfoSource>
#include <QUrl>
#include <QVariantMap>

#include "location_handler.h"
#include "platform/location_service.h"
#include "prayer_test_support.h"
#include "ui_channels.h"

namespace kaltor {
namespace {

// The tests run the app's location client against the plug-in's handler over one in-process
// messenger, with the position source supplied by a factory. That factory decides the scenario: a
// log with a fix, a log without one, or no source at all. askEverything builds both ends, sends
// three requests and waits until each has been answered. The parsing tests at the end need no
// channel and feed values straight to the client's static parsers.
QGeoPositionInfoSource* nmeaSource(const char* file, QObject* parent) {
  const QString path = QStringLiteral(KALTOR_FIXTURES_DIR "/") + QString::fromLatin1(file);
  // The NMEA plug-in takes its input as a URL string in the nmea.source parameter. The source
  // becomes a child of the given parent, which deletes it.
  return QGeoPositionInfoSource::createSource(
      QStringLiteral("nmea"), {{QStringLiteral("nmea.source"), QUrl::fromLocalFile(path).toString()}}, parent);
}

class LocationChannelTest : public ::testing::Test {
 protected:

  // An empty outer optional means that the callback has not run; an empty inner one means that it
  // ran without a value. The error text comes with the position answer.
  struct Answers {
    std::optional<std::optional<bool>> enabled;
    std::optional<std::optional<LocationPermission>> permission;
    std::optional<std::optional<GeoPosition>> position;
    QString error;
  };

  Answers askEverything(LocationHandler::SourceFactory factory, int timeoutMs = LocationHandler::kPositionTimeoutMs) {
    // Declared before the handler and the client, which both hold a pointer to it, so that it is
    // destroyed after them.
    ui::Messenger messenger;
    LocationHandler channel(&messenger, std::move(factory), nullptr, timeoutMs);
    ChannelLocationService client(&messenger);
    Answers a;
    client.isLocationServiceEnabled([&](std::optional<bool> v) { a.enabled = v; }, nullptr);
    client.checkPermission([&](std::optional<LocationPermission> v) { a.permission = v; }, nullptr);
    client.getCurrentPosition(
        [&](std::optional<GeoPosition> p, const QString& error) {
          a.position = p;
          a.error = error;
        },
        nullptr);
    // The channel bounds the wait itself; this cap only keeps a broken build from hanging.
    EXPECT_TRUE(test::waitUntil([&] { return a.enabled && a.permission && a.position; },
                                timeoutMs + LocationHandler::kWatchdogMarginMs + 5'000));
    return a;
  }
};

TEST_F(LocationChannelTest, ReplayedFixReachesTheApp) {
  const Answers a = askEverything([](QObject* parent) { return nmeaSource("nmea_london.nmea", parent); });
  // Both levels must be checked before the double dereference below; a failure here stops the
  // test.
  ASSERT_TRUE(a.enabled && *a.enabled);
  EXPECT_TRUE(**a.enabled);
  ASSERT_TRUE(a.permission && *a.permission);
  EXPECT_EQ(**a.permission, LocationPermission::whileInUse);
  ASSERT_TRUE(a.position && *a.position) << a.error.toStdString();
  // 1e-4 degrees of latitude is about 11 m on the ground.
  EXPECT_NEAR((*a.position)->latitude, 51.5074, 1e-4);
  EXPECT_NEAR((*a.position)->longitude, -0.1278, 1e-4);
}

// The timeout is cut to 300 ms to keep the test short. The callback must still run, with no
// position and the error TIMEOUT.
TEST_F(LocationChannelTest, NoFixEndsWithinTheBound) {
  const Answers a =
      askEverything([](QObject* parent) { return nmeaSource("nmea_no_fix.nmea", parent); }, /*timeoutMs=*/300);
  ASSERT_TRUE(a.position);
  EXPECT_FALSE(a.position->has_value());
  EXPECT_EQ(a.error, QStringLiteral("TIMEOUT"));
}

// A factory that returns null must give a definite false for enabled, not an empty answer, and the
// position request must fail with its own error instead of running into the timeout.
TEST_F(LocationChannelTest, NoSourceMeansServicesOff) {
  const Answers a = askEverything([](QObject*) -> QGeoPositionInfoSource* { return nullptr; });
  ASSERT_TRUE(a.enabled && *a.enabled);
  EXPECT_FALSE(**a.enabled);
  ASSERT_TRUE(a.position);
  EXPECT_FALSE(a.position->has_value());
  EXPECT_EQ(a.error, QStringLiteral("SERVICE_DISABLED"));
}

TEST_F(LocationChannelTest, UnknownMethodIsNotImplemented) {
  ui::Messenger messenger;
  // The empty factory can supply no source, so the reply to an unknown method must not depend on
  // one.
  LocationHandler channel(&messenger, {}, nullptr);
  std::optional<ui::MethodResponse> response;
  // Sent through the messenger directly, because the test needs the kind of the raw response.
  messenger.invoke(LocationHandler::kChannel, QStringLiteral("startStream"), {},
                   [&](const ui::MethodResponse& r) { response = r; });
  ASSERT_TRUE(test::waitUntil([&] { return response.has_value(); }));
  EXPECT_EQ(response->kind, ui::MethodResponse::Kind::NotImplemented);
}

TEST(ChannelLocationServiceParsing, Permissions) {
  struct Case {
    QVariant value;
    std::optional<LocationPermission> parsed;
  };
  // Names match exactly, including case: "Denied" is refused. A number is refused as well and not
  // taken as an index into the enum.
  const Case cases[] = {
      {QStringLiteral("denied"), LocationPermission::denied},
      {QStringLiteral("deniedForever"), LocationPermission::deniedForever},
      {QStringLiteral("whileInUse"), LocationPermission::whileInUse},
      {QStringLiteral("always"), LocationPermission::always},
      {QStringLiteral("Denied"), std::nullopt},
      {QVariant(1), std::nullopt},
      {QVariant(), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChannelLocationService::parsePermission(c.value), c.parsed) << c.value.toString().toStdString();
}

TEST(ChannelLocationServiceParsing, Positions) {
  // Takes QVariants so that the cases can mix doubles, integers and text.
  const auto map = [](QVariant lat, QVariant lon) {
    return QVariantMap{{QStringLiteral("latitude"), lat}, {QStringLiteral("longitude"), lon}};
  };
  struct Case {
    QVariant value;
    bool valid;
  };
  // The limits themselves are valid: 90 and 180 pass, 90.5 and 180.01 do not. Integers are
  // accepted as numbers, but the text "51.5" is refused although QVariant could convert it. A
  // missing longitude or a list in place of the map gives no position.
  const Case cases[] = {
      {map(51.5, -0.12), true},
      {map(90, 180), true},
      {map(-90.0, -180.0), true},
      {map(90.5, 0), false},
      {map(0, 180.01), false},
      {map(std::nan(""), 0), false},
      {map(QStringLiteral("51.5"), 0), false},
      {QVariantMap{{QStringLiteral("latitude"), 51.5}}, false},
      {QVariant(QVariantList{51.5, 0.1}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ChannelLocationService::parsePosition(c.value).has_value(), c.valid);
}

}  // namespace
}  // namespace kaltor
