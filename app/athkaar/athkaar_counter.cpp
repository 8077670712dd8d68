/*
 * Counts one card up to its repeat value and starts the haptic pulses on the step that reaches it.
 * The Enter key goes through countStep, which adds a pending flag on top of increment and reset.
 */
#include "athkaar/athkaar_counter.h"

#include "platform/haptics.h"

#include <QTimer>

namespace kaltor {

AthkaarCounter::AthkaarCounter(qint64 repeat, Haptics* haptics, QObject* parent)
    : QObject(parent), repeat_(repeat), haptics_(haptics) {}

QString AthkaarCounter::countText() const { return QStringLiteral("%1 / %2").arg(count_).arg(repeat_); }

QString AthkaarCounter::repeatText(qint64 repeat) {
  return repeat == 1 ? tr("Repeat 1 time") : tr("Repeat %1 times").arg(repeat);
}

void AthkaarCounter::increment() {
  if (done()) return;
  ++count_;
  emit countChanged();
  if (!done()) return;
  emit completed();
  if (Haptics* haptics = haptics_.data()) {
    haptics->signalPulse();
    QTimer::singleShot(kSecondPulseMs, haptics, &Haptics::signalPulse);
    QTimer::singleShot(kThirdPulseMs, haptics, &Haptics::signalPulse);
  }
}

void AthkaarCounter::reset() {
  if (count_ == 0) return;
  count_ = 0;
  emit countChanged();
}

// With repeat 3, Enter gives 1, 2, 3, then back to 0 with the flag set; the fifth press clears the
// flag and returns false, so the reader moves on.
bool AthkaarCounter::countStep() {
  if (repeat_ <= 1) return false;
  if (enterResetPending_) {
    setEnterResetPending(false);
    return false;
  }
  if (count_ < repeat_) {
    increment();
  } else {
    reset();
    setEnterResetPending(true);
  }
  return true;
}

void AthkaarCounter::setEnterResetPending(bool pending) {
  if (enterResetPending_ == pending) return;
  enterResetPending_ = pending;
  emit enterResetPendingChanged();
}

}  // namespace kaltor
