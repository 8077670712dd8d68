/*
 * Turns each optional reading value into a plain double, NaN when absent, and emits both as
 * compassEvent.
 */
#include "platform/heading_source.h"

#include <limits>

namespace kaltor {

void ManualHeadingSource::emitEvent(std::optional<double> heading, std::optional<double> accuracy) {
  constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
  emit compassEvent(heading.value_or(kMissing), accuracy.value_or(kMissing));
}

}  // namespace kaltor
