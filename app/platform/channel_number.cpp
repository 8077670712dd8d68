#include "channel_number.h"

#include <cmath>

namespace kaltor {

std::optional<double> channelNumber(const QVariant& value, double limit) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
      const double v = value.toDouble();
      // The limit itself passes; under the default infinite limit, isfinite() is what refuses an
      // infinity.
      if (!std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
      return v;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace kaltor
