// The current local date and time, behind an interface so that tests can set it.
#pragma once

#include <QDateTime>

#include <utility>

namespace kaltor {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

// The system's local time.
class SystemClock final : public Clock {
 public:
  QDateTime now() const override;
};

// A clock that shows what it was set to; for tests.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(QDateTime now = QDateTime(QDate(2024, 1, 1), QTime(12, 0))) : now_(std::move(now)) {}

  QDateTime now() const override { return now_; }
  void set(const QDateTime& now) { now_ = now; }
  void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }

 private:
  QDateTime now_;
};

}  // namespace kaltor
