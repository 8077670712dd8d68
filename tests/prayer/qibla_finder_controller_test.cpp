// The qibla finder's state over a scripted location service, a hand-driven
// heading source and recorded haptics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/haptics.h"
#include "platform/heading_source.h"
#include "prayer/qibla_finder_controller.h"
#include "prayer_test_support.h"

namespace kaltor {
namespace {

// Passed as both heading and accuracy at the end of EventWithoutHeadingIsIgnored: a NaN heading
// counts as no heading, the same as nullopt.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

class QiblaFinderControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    location.position = GeoPosition{21.4225 - 10.0, 39.8262};  // due south of the Kaaba: bearing 0
  }
  // The services go in before activation, because becoming active starts the location lookup.
  // Loading ends later, from the event loop, so tests wait here before sending headings.
  void startAndWait(HeadingSource* source) {
    controller.setServices(&location, source, &haptics);
    controller.setActive(true);
    ASSERT_TRUE(test::waitUntil([&] { return !controller.loading(); }));
  }

  test::FakeLocationService location;
  RecordingHaptics haptics;
  ManualHeadingSource heading;
  // Declared last, so it is destroyed first, while the service, haptics and heading source it was
  // given by address still exist.
  QiblaFinderController controller;
};

TEST_F(QiblaFinderControllerTest, AlignmentPulsesTwiceAndOnlyOnEntry) {
  startAndWait(&heading);
  ASSERT_TRUE(controller.subscribed());
  EXPECT_NEAR(controller.bearing(), 0.0, 1e-9);
  heading.emitEvent(1.0, std::nullopt);
  EXPECT_TRUE(controller.aligned());
  EXPECT_TRUE(controller.rippleRunning());
  EXPECT_EQ(haptics.pulses(), QList<Haptics::Pulse>{Haptics::Pulse::signal});
  // The signal pulse is there as soon as the event returns, but the tap follows later and has to
  // be waited for.
  ASSERT_TRUE(test::waitUntil([&] { return haptics.pulses().size() == 2; }));
  EXPECT_EQ(haptics.pulses()[1], Haptics::Pulse::tap);
  heading.emitEvent(2.0, std::nullopt);  // still aligned: no more pulses
  // Lets pending events run first, so a pulse queued by the second heading would show in the
  // count.
  test::drainEvents();
  EXPECT_EQ(haptics.pulses().size(), 2);
  // Smoothing moves only 0.15 of the way: headings 1 and 2 bring the smoothed value from 0 to 0.15
  // and then 0.4275, and this one takes it to about 27.4, beyond the 5 degree limit.
  heading.emitEvent(180.0, std::nullopt);
  EXPECT_FALSE(controller.aligned());
  EXPECT_FALSE(controller.rippleRunning());
}

TEST_F(QiblaFinderControllerTest, EventWithoutHeadingIsIgnored) {
  startAndWait(&heading);
  // An accuracy of 0.5 would ask for calibration if it came with a heading. Without one the whole
  // event is dropped, accuracy included, and the text keeps its starting value.
  heading.emitEvent(std::nullopt, 0.5);
  EXPECT_FALSE(controller.compass().lastHeading().has_value());
  EXPECT_FALSE(controller.needsCalibration());
  EXPECT_EQ(controller.headingText(), QStringLiteral("N 0\u00B0"));
  controller.handleCompassEvent(kNone, kNone);
  EXPECT_FALSE(controller.compass().lastHeading().has_value());
}

TEST_F(QiblaFinderControllerTest, FailuresAndTryAgain) {
  struct Case {
    bool servicesOn;
    bool withSource;
    const char* text;
  };
  const Case cases[] = {
      {false, true, "Location services are disabled."},
      {true, false, "Kibla finder is only available on Android and iOS."},
  };
  for (const Case& c : cases) {
    // A fresh service and controller for each case, so no error or subscription carries over; only
    // the heading source and haptics are shared.
    test::FakeLocationService service;
    service.enabled = c.servicesOn;
    QiblaFinderController view;
    view.setServices(&service, c.withSource ? &heading : nullptr, &haptics);
    view.setActive(true);
    ASSERT_TRUE(test::waitUntil([&] { return !view.loading(); }));
    EXPECT_EQ(view.errorText().toStdString(), c.text);
    EXPECT_FALSE(view.subscribed());

    // "Try again" goes back to loading and runs the flow once more.
    service.enabled = true;
    // Repairs both causes of failure, so the retry can succeed whichever case is running. The
    // count is taken after this call, so the difference measures tryAgain() alone.
    view.setServices(&service, &heading, &haptics);
    const int before = service.calls.count(QStringLiteral("enabled"));
    view.tryAgain();
    // Checked before any waiting: the loading state and the cleared error must be in place when
    // tryAgain() returns.
    EXPECT_TRUE(view.loading());
    EXPECT_TRUE(view.errorText().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return !view.loading(); }));
    EXPECT_EQ(service.calls.count(QStringLiteral("enabled")), before + 1);
    EXPECT_TRUE(view.errorText().isEmpty());
    EXPECT_TRUE(view.subscribed());
  }
}

TEST_F(QiblaFinderControllerTest, CalibrationCardUntilDismissed) {
  startAndWait(&heading);
  heading.emitEvent(90.0, 1.0);
  EXPECT_TRUE(controller.needsCalibration());
  EXPECT_TRUE(controller.calibrationRunning());
  // Better accuracy stops the animation without a dismissal, so the poor reading that follows may
  // ask again. After dismissCalibration() the same reading no longer does.
  heading.emitEvent(90.0, 1.5);
  EXPECT_FALSE(controller.calibrationRunning());
  heading.emitEvent(90.0, 0.5);
  controller.dismissCalibration();
  EXPECT_FALSE(controller.needsCalibration());
  heading.emitEvent(90.0, 0.5);
  EXPECT_FALSE(controller.calibrationRunning());
}

}  // namespace
}  // namespace kaltor
