// The repetition counter of one athkaar card. It counts up to the item's
// repeat value by taps or by the Enter key, gives a triple haptic signal when
// the target is reached, and can be reset. Nothing of it is stored.
#pragma once

#include "platform/haptics.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kaltor {

class AthkaarCounter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Counters belong to the athkaar reader.")
  Q_PROPERTY(qint64 repeat READ repeat CONSTANT FINAL)
  Q_PROPERTY(qint64 count READ count NOTIFY countChanged FINAL)
  Q_PROPERTY(bool done READ done NOTIFY countChanged FINAL)
  Q_PROPERTY(bool hasCounterBar READ hasCounterBar CONSTANT FINAL)
  Q_PROPERTY(QString countText READ countText NOTIFY countChanged FINAL)
  Q_PROPERTY(QString repeatText READ repeatText CONSTANT FINAL)
  Q_PROPERTY(bool enterResetPending READ enterResetPending NOTIFY enterResetPendingChanged FINAL)
 public:
  // The delays of the second and third completion pulses.
  static constexpr int kSecondPulseMs = 150;
  static constexpr int kThirdPulseMs = 300;

  // `haptics` may be none; the delayed pulses are timers owned by it, so they
  // still fire after the counter has gone.
  AthkaarCounter(qint64 repeat, Haptics* haptics, QObject* parent = nullptr);

  qint64 repeat() const { return repeat_; }
  qint64 count() const { return count_; }
  bool done() const { return count_ >= repeat_; }
  // Only items said more than once have a counter bar.
  bool hasCounterBar() const { return repeat_ > 1; }
  bool enterResetPending() const { return enterResetPending_; }
  QString countText() const;
  QString repeatText() const { return repeatText(repeat_); }

  // "Repeat 1 time", "Repeat 3 times", "Repeat 0 times".
  static QString repeatText(qint64 repeat);

  // Counts one repetition unless done; reaching the target signals completion.
  Q_INVOKABLE void increment();
  // Back to 0; the pending Enter reset is left as it is.
  Q_INVOKABLE void reset();
  // The Enter key: true when the card took it, false when the reader should
  // move on.
  Q_INVOKABLE bool countStep();

 signals:
  void countChanged();
  void enterResetPendingChanged();
  void completed();

 private:
  void setEnterResetPending(bool pending);

  const qint64 repeat_;
  QPointer<Haptics> haptics_;
  qint64 count_ = 0;
  bool enterResetPending_ = false;
};

}  // namespace kaltor
