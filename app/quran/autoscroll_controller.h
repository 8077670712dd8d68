// Autoscroll of the reader page: the status machine (off, running, paused),
// the per-frame step driven by tick(elapsedMs) from a frame animation, hold
// to pause, and the speed scaling by font size and view height. The page
// binds offset/maxOffset/viewportHeight/hasPosition and applies
// jumpRequested(offset) to its contentY: one write per frame.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>

namespace kaltor {

class AutoscrollController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
  Q_PROPERTY(bool running READ isRunning NOTIFY statusChanged FINAL)
  // "off", "running" or "paused".
  Q_PROPERTY(QString statusName READ statusName NOTIFY statusChanged FINAL)
  Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged FINAL)
  // The reader settings' speed; 0 or below: none saved.
  Q_PROPERTY(double savedSpeed READ savedSpeed WRITE setSavedSpeed NOTIFY savedSpeedChanged FINAL)
  Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged FINAL)
  Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged FINAL)
  Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged FINAL)
  Q_PROPERTY(double maxOffset READ maxOffset WRITE setMaxOffset NOTIFY maxOffsetChanged FINAL)
  Q_PROPERTY(bool hasPosition READ hasPosition WRITE setHasPosition NOTIFY hasPositionChanged FINAL)
  Q_PROPERTY(bool heldPaused READ heldPaused NOTIFY heldPausedChanged FINAL)
  Q_PROPERTY(bool holdPending READ holdPending NOTIFY holdPendingChanged FINAL)

 public:
  enum class Status { off, running, paused };
  Q_ENUM(Status)

  static constexpr int kHoldMs = 250;
  static constexpr double kDefaultSpeed = 6.0;

  explicit AutoscrollController(QObject* parent = nullptr);

  Status status() const { return status_; }
  bool isRunning() const { return status_ == Status::running; }
  QString statusName() const;
  double speed() const { return speed_; }
  void setSpeed(double speed);
  double savedSpeed() const { return savedSpeed_; }
  void setSavedSpeed(double speed);
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  double viewportHeight() const { return viewportHeight_; }
  void setViewportHeight(double h);
  double offset() const { return offset_; }
  void setOffset(double offset);
  double maxOffset() const { return maxOffset_; }
  void setMaxOffset(double max);
  bool hasPosition() const { return hasPosition_; }
  void setHasPosition(bool has);
  bool heldPaused() const { return heldPaused_; }
  bool holdPending() const { return holdTimer_.isActive(); }
  int holdInterval() const { return holdTimer_.interval(); }

  // px/s of one tick: the speed scaled by size/26 and 600/view height (each
  // clamped to 0.5..2), then clamped to 1..200; a view height of 0 or less
  // leaves the speed as it is.
  static double effectiveSpeed(double speed, double fontSize, double viewportHeight);

  Q_INVOKABLE void start();
  Q_INVOKABLE void pause();
  Q_INVOKABLE void resume();
  Q_INVOKABLE void stop();
  // Returns true when a speed must be picked first (none saved).
  Q_INVOKABLE bool quickStart();
  // A speed picked in the picker: used at once.
  Q_INVOKABLE void startAtPickedSpeed(double speed);
  // One frame; `elapsedMs` is the time since the frame animation started.
  Q_INVOKABLE void tick(double elapsedMs);
  Q_INVOKABLE void pointerDown();
  Q_INVOKABLE void pointerUp();
  // The hold timer's expiry (public so the page's tests can drive it).
  Q_INVOKABLE void holdElapsed();

 signals:
  void statusChanged();
  void speedChanged();
  void savedSpeedChanged();
  void fontSizeChanged();
  void viewportHeightChanged();
  void offsetChanged();
  void maxOffsetChanged();
  void hasPositionChanged();
  void heldPausedChanged();
  void holdPendingChanged();
  void jumpRequested(double offset);
  // A stop shows a hidden top bar again.
  void stopped();

 private:
  void setStatus(Status status);
  void setHeldPaused(bool held);

  Status status_ = Status::off;
  double speed_ = kDefaultSpeed;
  double savedSpeed_ = 0;
  double fontSize_ = 26;
  double viewportHeight_ = 0;
  double offset_ = 0;
  double maxOffset_ = 0;
  bool hasPosition_ = false;
  bool heldPaused_ = false;
  bool pendingStart_ = false;
  qint64 lastTick_ = 0;
  QTimer holdTimer_;
  QTimer retryTimer_;
};

}  // namespace kaltor
