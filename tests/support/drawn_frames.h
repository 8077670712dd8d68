// Waiting for a Qt Quick window to draw, for tests that drive a real view.
#pragma once

#include "common_test_support.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>

namespace kaltor::test {

// Lets `frames` frames of `window` be drawn (what waits "for the next frames"
// has run by then), then the events they posted.
inline void drawFrames(QQuickWindow* window, int frames = 3) {
  for (int frame = 0; frame < frames; ++frame) {
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    EXPECT_TRUE(swapped.wait(kHangGuardMs)) << "no frame was drawn";
  }
  drainEvents();
}

}  // namespace kaltor::test
