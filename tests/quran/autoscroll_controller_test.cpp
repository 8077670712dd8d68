#include "quran/autoscroll_controller.h"

#include "test_app.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace kaltor {
namespace {

using Status = AutoscrollController::Status;

TEST(AutoscrollTest, EffectiveSpeedTable) {
  struct Case {
    double speed, fontSize, viewport, expected;
  };
  const Case cases[] = {
      {6, 26, 600, 6},
      {35, 42, 400, 35 * (42.0 / 26) * 1.5},  // about 84.8
      {2, 16, 1200, 1},                       // clamped up to 1
      {50, 42, 300, 50 * (42.0 / 26) * 2},    // about 161.5
      {50, 42, 100, 50 * (42.0 / 26) * 2},    // height factor capped at 2
      {200, 42, 100, 200},                    // capped at 200
      {6, 10, 600, 3},                        // size factor floor 0.5
      {6, 26, 2000, 3},                       // height factor floor 0.5
      {6, 26, 0, 6},                          // no view: unchanged
      {0.5, 26, 0, 0.5},                      // ... even below 1
      {6, 26, -5, 6},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AutoscrollController::effectiveSpeed(c.speed, c.fontSize, c.viewport), c.expected, 1e-9)
        << c.speed << " " << c.fontSize << " " << c.viewport;
  }
  EXPECT_NEAR(AutoscrollController::effectiveSpeed(35, 42, 400), 84.8, 0.05);
  EXPECT_NEAR(AutoscrollController::effectiveSpeed(50, 42, 300), 161.5, 0.05);
}

// A page whose offset follows every jump.
struct Page {
  AutoscrollController c;
  QList<double> jumps;
  Page(double max = 1000, double viewport = 600) {
    c.setHasPosition(true);
    c.setMaxOffset(max);
    c.setViewportHeight(viewport);
    c.setFontSize(26);
    QObject::connect(&c, &AutoscrollController::jumpRequested, [this](double y) { jumps.append(y); });
  }
};

TEST(AutoscrollTest, FirstTicksOnlyRecordTimeThenMoveBySpeedTimesTime) {
  Page p;
  p.c.setSavedSpeed(10);
  p.c.start();
  ASSERT_EQ(p.c.status(), Status::running);
  p.c.tick(0);   // lastTick stays zero
  p.c.tick(16);  // records 16
  EXPECT_TRUE(p.jumps.isEmpty());
  p.c.tick(116);  // 0.1 s at 10 px/s
  ASSERT_EQ(p.jumps.size(), 1);
  EXPECT_NEAR(p.jumps.last(), 1.0, 1e-9);
  p.c.tick(116);  // no time passed: no write
  EXPECT_EQ(p.jumps.size(), 1);
  p.c.tick(1116);  // a slow frame keeps the pace
  EXPECT_NEAR(p.jumps.last(), 11.0, 1e-9);
  p.c.pause();
  p.c.tick(2116);
  EXPECT_EQ(p.jumps.size(), 2);
  p.c.resume();  // restart: the first tick records its time again
  p.c.tick(5000);
  EXPECT_EQ(p.jumps.size(), 2);
  p.c.tick(5100);
  EXPECT_NEAR(p.jumps.last(), 12.0, 1e-9);
}

TEST(AutoscrollTest, StateTransitions) {
  struct Case {
    const char* name;
    double saved;
    std::function<void(AutoscrollController&)> steps;
    Status expected;
  };
  const Case cases[] = {
      {"quick start with a saved speed", 15, [](auto& c) { c.quickStart(); }, Status::running},
      {"quick start without one stays off", 0, [](auto& c) { EXPECT_TRUE(c.quickStart()); }, Status::off},
      {"pause", 6,
       [](auto& c) {
         c.start();
         c.pause();
       },
       Status::paused},
      {"resume", 6,
       [](auto& c) {
         c.start();
         c.pause();
         c.resume();
       },
       Status::running},
      {"resume when off does nothing", 6, [](auto& c) { c.resume(); }, Status::off},
      {"pause when off does nothing", 6, [](auto& c) { c.pause(); }, Status::off},
      {"stop while running", 6,
       [](auto& c) {
         c.start();
         c.stop();
       },
       Status::off},
      {"stop while paused", 6,
       [](auto& c) {
         c.start();
         c.pause();
         c.stop();
       },
       Status::off},
      {"start from paused", 6,
       [](auto& c) {
         c.start();
         c.pause();
         c.start();
       },
       Status::running},
      {"picked speed from off", 0, [](auto& c) { c.startAtPickedSpeed(20); }, Status::running},
      {"picked speed from paused", 6,
       [](auto& c) {
         c.start();
         c.pause();
         c.startAtPickedSpeed(2);
       },
       Status::running},
  };
  for (const auto& c : cases) {
    Page p;
    p.c.setSavedSpeed(c.saved);
    c.steps(p.c);
    EXPECT_EQ(p.c.status(), c.expected) << c.name;
  }
}

TEST(AutoscrollTest, SpeedChoice) {
  Page p;
  EXPECT_DOUBLE_EQ(p.c.speed(), 6.0);
  p.c.start();  // nothing saved: keeps its own
  EXPECT_DOUBLE_EQ(p.c.speed(), 6.0);
  p.c.stop();
  p.c.setSavedSpeed(15);
  EXPECT_FALSE(p.c.quickStart());
  EXPECT_DOUBLE_EQ(p.c.speed(), 15.0);
  p.c.stop();
  p.c.startAtPickedSpeed(35);  // used at once, before any save completes
  EXPECT_DOUBLE_EQ(p.c.speed(), 35.0);
  p.c.stop();
  p.c.quickStart();  // the picked speed is the saved one now
  EXPECT_DOUBLE_EQ(p.c.speed(), 35.0);
}

TEST(AutoscrollTest, EndOfPagePausesAndResumingThereMovesNothingAndPausesAgain) {
  Page p(100);
  p.c.setSavedSpeed(50);
  p.c.setOffset(95);
  p.c.start();
  p.c.tick(10);
  p.c.tick(1010);  // would pass the end
  ASSERT_FALSE(p.jumps.isEmpty());
  EXPECT_DOUBLE_EQ(p.jumps.last(), 100);
  EXPECT_EQ(p.c.status(), Status::paused);
  p.c.resume();
  EXPECT_EQ(p.c.status(), Status::running);
  p.c.tick(2000);
  p.c.tick(2016);
  EXPECT_DOUBLE_EQ(p.jumps.last(), 100);
  EXPECT_EQ(p.c.status(), Status::paused);
}

TEST(AutoscrollTest, NoPositionDefersTheStart) {
  // A stop in between cancels the deferred start: `q`'s retry is due before
  // `p`'s, so it has come and gone once `p` runs.
  Page q;
  q.c.setHasPosition(false);
  q.c.start();
  q.c.stop();
  Page p;
  p.c.setHasPosition(false);
  p.c.start();
  EXPECT_EQ(p.c.status(), Status::off);
  QSignalSpy stopped(&q.c, &AutoscrollController::statusChanged);
  QSignalSpy spy(&p.c, &AutoscrollController::statusChanged);
  q.c.setHasPosition(true);
  p.c.setHasPosition(true);
  ASSERT_TRUE(spy.wait(test::kHangGuardMs));
  EXPECT_EQ(p.c.status(), Status::running);
  EXPECT_TRUE(stopped.isEmpty());
  EXPECT_EQ(q.c.status(), Status::off);
}

TEST(AutoscrollTest, HoldToPause) {
  struct Case {
    const char* name;
    bool holdElapses;  // the 250 ms timer fires before release
    Status whileHeld;
    Status afterRelease;
  };
  const Case cases[] = {
      {"tap under 250 ms", false, Status::running, Status::running},
      {"hold over 250 ms", true, Status::paused, Status::running},
  };
  for (const auto& c : cases) {
    Page p;
    p.c.start();
    p.c.pointerDown();
    EXPECT_TRUE(p.c.holdPending()) << c.name;
    EXPECT_EQ(p.c.holdInterval(), 250);
    if (c.holdElapses) p.c.holdElapsed();
    EXPECT_EQ(p.c.status(), c.whileHeld) << c.name;
    EXPECT_EQ(p.c.heldPaused(), c.holdElapses) << c.name;
    p.c.pointerUp();
    EXPECT_FALSE(p.c.holdPending()) << c.name;
    EXPECT_FALSE(p.c.heldPaused()) << c.name;
    EXPECT_EQ(p.c.status(), c.afterRelease) << c.name;
  }
  // A press while paused or off starts no hold; a release does not resume a
  // pause that was not made by holding.
  Page p;
  p.c.start();
  p.c.pause();
  p.c.pointerDown();
  EXPECT_FALSE(p.c.holdPending());
  p.c.pointerUp();
  EXPECT_EQ(p.c.status(), Status::paused);
}

TEST(AutoscrollTest, StopAnnouncesSoTheTopBarReturns) {
  Page p;
  QSignalSpy stopped(&p.c, &AutoscrollController::stopped);
  p.c.start();
  p.c.pause();
  EXPECT_EQ(stopped.count(), 0);
  p.c.stop();
  EXPECT_EQ(stopped.count(), 1);
}

}  // namespace
}  // namespace kaltor
