/*
 * Moves a reading position down the page frame by frame. start(), pause(), resume() and stop()
 * switch a three-state status, and tick() advances the offset only while it is running, from
 * inputs the page writes through the setters. Two single-shot timers feed the same status: one
 * retries a start made before there was a position, the other turns a long press into a pause that
 * pointerUp() ends.
 */
#include "quran/autoscroll_controller.h"

#include <algorithm>
#include <cmath>

namespace kaltor {

AutoscrollController::AutoscrollController(QObject* parent) : QObject(parent) {
  holdTimer_.setSingleShot(true);
  holdTimer_.setInterval(kHoldMs);
  connect(&holdTimer_, &QTimer::timeout, this, &AutoscrollController::holdElapsed);
  retryTimer_.setSingleShot(true);
  retryTimer_.setInterval(16);
  connect(&retryTimer_, &QTimer::timeout, this, [this] {
    // start() arms this timer again while the position is still absent, so the retry repeats until
    // one appears or stop() clears pendingStart_.
    if (pendingStart_ && status_ != Status::running) start();
  });
}

QString AutoscrollController::statusName() const {
  switch (status_) {
    case Status::running:
      return QStringLiteral("running");
    case Status::paused:
      return QStringLiteral("paused");
    case Status::off:
      break;
  }
  return QStringLiteral("off");
}

void AutoscrollController::setSpeed(double speed) {
  if (speed_ == speed) return;
  speed_ = speed;
  emit speedChanged();
}

void AutoscrollController::setSavedSpeed(double speed) {
  if (savedSpeed_ == speed) return;
  savedSpeed_ = speed;
  emit savedSpeedChanged();
}

void AutoscrollController::setFontSize(double size) {
  if (fontSize_ == size) return;
  fontSize_ = size;
  emit fontSizeChanged();
}

void AutoscrollController::setViewportHeight(double h) {
  if (viewportHeight_ == h) return;
  viewportHeight_ = h;
  emit viewportHeightChanged();
}

void AutoscrollController::setOffset(double offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  emit offsetChanged();
}

void AutoscrollController::setMaxOffset(double max) {
  if (maxOffset_ == max) return;
  maxOffset_ = max;
  emit maxOffsetChanged();
}

void AutoscrollController::setHasPosition(bool has) {
  if (hasPosition_ == has) return;
  hasPosition_ = has;
  emit hasPositionChanged();
}

void AutoscrollController::setStatus(Status status) {
  if (status_ == status) return;
  status_ = status;
  emit statusChanged();
}

void AutoscrollController::setHeldPaused(bool held) {
  if (heldPaused_ == held) return;
  heldPaused_ = held;
  emit heldPausedChanged();
}

// Speed 6 at size 39 in a view 300 high gives 6 * 1.5 * 2 = 18. The early return also avoids a
// division by zero.
double AutoscrollController::effectiveSpeed(double speed, double fontSize, double viewportHeight) {
  if (viewportHeight <= 0) return speed;
  const double sizeFactor = std::clamp(fontSize / 26.0, 0.5, 2.0);
  const double heightFactor = std::clamp(600.0 / viewportHeight, 0.5, 2.0);
  return std::clamp(speed * sizeFactor * heightFactor, 1.0, 200.0);
}

void AutoscrollController::start() {
  if (status_ == Status::running) return;
  if (!hasPosition_) {
    // No page yet: try again shortly while nothing else started or stopped it.
    pendingStart_ = true;
    retryTimer_.start();
    return;
  }
  pendingStart_ = false;
  retryTimer_.stop();
  // Zero means no earlier frame: the next tick() only records its time. Otherwise the first frame
  // after a four-second pause at 18 px/s would jump 72 px.
  lastTick_ = 0;
  if (savedSpeed_ > 0) setSpeed(savedSpeed_);
  setStatus(Status::running);
}

void AutoscrollController::startAtPickedSpeed(double speed) {
  setSpeed(speed);
  setSavedSpeed(speed);
  if (status_ == Status::running) {
    lastTick_ = 0;
    return;
  }
  start();
}

void AutoscrollController::pause() {
  if (status_ != Status::running) return;
  setStatus(Status::paused);
}

void AutoscrollController::resume() {
  if (status_ != Status::paused) return;
  start();
}

void AutoscrollController::stop() {
  pendingStart_ = false;
  retryTimer_.stop();
  setStatus(Status::off);
  emit stopped();
}

bool AutoscrollController::quickStart() {
  if (savedSpeed_ <= 0) return true;
  setSpeed(savedSpeed_);
  if (status_ != Status::running) start();
  return false;
}

void AutoscrollController::tick(double elapsedMs) {
  if (status_ != Status::running || !hasPosition_) return;
  const qint64 elapsed = static_cast<qint64>(std::floor(elapsedMs));
  const double dt = lastTick_ == 0 ? 0.0 : static_cast<double>(elapsed - lastTick_) / 1000.0;
  lastTick_ = elapsed;
  if (dt <= 0) return;
  const double v = effectiveSpeed(speed_, fontSize_, viewportHeight_);
  // std::clamp needs its bounds in order, so a negative maxOffset_ counts as 0 here.
  const double next = std::clamp(offset_ + v * dt, 0.0, std::max(0.0, maxOffset_));
  setOffset(next);
  emit jumpRequested(next);
  // Reaching the end pauses instead of stopping, so stopped() is not emitted.
  if (next >= maxOffset_) pause();
}

void AutoscrollController::pointerDown() {
  if (status_ != Status::running) return;
  holdTimer_.start();
  emit holdPendingChanged();
}

void AutoscrollController::holdElapsed() {
  // The page can call this directly, so the timer is stopped before the signal and holdPending
  // then reads false.
  holdTimer_.stop();
  emit holdPendingChanged();
  if (status_ != Status::running) return;
  pause();
  setHeldPaused(true);
}

void AutoscrollController::pointerUp() {
  // Read before stop(), which makes isActive() false.
  const bool wasPending = holdTimer_.isActive();
  holdTimer_.stop();
  if (wasPending) emit holdPendingChanged();
  // A pause that did not come from a hold leaves heldPaused_ false, so lifting the finger does not
  // resume it.
  if (!heldPaused_) return;
  setHeldPaused(false);
  resume();
}

}  // namespace kaltor
