#include "shell/splash_sequence.h"

#include <algorithm>

namespace kaltor {

SplashSequence::SplashSequence(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SplashSequence::next);
}

void SplashSequence::setStepMs(int ms) {
  if (ms == stepMs_) return;
  stepMs_ = ms;
  emit stepMsChanged();
}

void SplashSequence::start() {
  const bool was = running();
  step_ = 0;
  clock_.start();
  timer_.start(stepMs_);
  if (!was) emit runningChanged();
}

void SplashSequence::next() {
  ++step_;
  // Each step ends at its place on the clock from the start, so a timer
  // that fired late (a busy first frame) does not push the later ones back.
  if (step_ < 3) timer_.start(std::max<qint64>(0, qint64(step_ + 1) * stepMs_ - clock_.elapsed()));
  if (step_ == 1) {
    emit titleStarted();
  } else if (step_ == 2) {
    emit pauseStarted();
  } else {
    emit runningChanged();
    emit finished();
  }
}

}  // namespace kaltor
