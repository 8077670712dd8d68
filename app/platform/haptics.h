// Short haptic impact pulses. There are two kinds: a light one that
// acknowledges a tap, and a medium one that signals a reached state (a
// completed count, an alignment). Desktops have no actuator, so the default
// service does nothing; RecordingHaptics keeps the calls for tests.
#pragma once

#include <QList>
#include <QObject>

namespace kaltor {

class Haptics : public QObject {
  Q_OBJECT

 public:
  enum class Pulse { tap, signal };
  Q_ENUM(Pulse)

  using QObject::QObject;

  // A light impact, for a tap.
  Q_INVOKABLE void tapPulse() { pulse(Pulse::tap); }
  // A medium impact, for a reached state.
  Q_INVOKABLE void signalPulse() { pulse(Pulse::signal); }

  virtual void pulse(Pulse kind) = 0;
};

// The desktop: no haptic hardware, every pulse is ignored.
class DesktopHaptics final : public Haptics {
  Q_OBJECT

 public:
  using Haptics::Haptics;
  void pulse(Pulse kind) override;
};

// Records each pulse in order.
class RecordingHaptics final : public Haptics {
  Q_OBJECT

 public:
  using Haptics::Haptics;
  void pulse(Pulse kind) override { pulses_.append(kind); }

  const QList<Pulse>& pulses() const { return pulses_; }
  void clear() { pulses_.clear(); }

 private:
  QList<Pulse> pulses_;
};

}  // namespace kaltor
