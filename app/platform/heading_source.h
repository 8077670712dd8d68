// The compass heading stream. A source emits compassEvent for every reading
// while it exists; a platform without a compass has a source that never emits.
#pragma once

#include <QObject>

#include <optional>

namespace kaltor {

class HeadingSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~HeadingSource() override = default;

 signals:
  // Heading in degrees from north and the provider's accuracy value, each
  // possibly missing (NaN stands for a missing value).
  void compassEvent(double heading, double accuracy);
};

// The desktop: no compass provider, so no heading ever arrives.
class DesktopHeadingSource final : public HeadingSource {
  Q_OBJECT
 public:
  using HeadingSource::HeadingSource;
};

// A source that tests drive by hand.
class ManualHeadingSource final : public HeadingSource {
  Q_OBJECT
 public:
  using HeadingSource::HeadingSource;
  void emitEvent(std::optional<double> heading, std::optional<double> accuracy);
};

}  // namespace kaltor
