// Numbers carried by channel messages. A message carries a number as any of
// the integer or floating-point variant types; both ends of every channel
// read it the same way.
#pragma once

#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>

namespace ui::channels {

// The largest magnitude a client accepts for a geometry value in a reply.
inline constexpr double kReplyNumberLimit = 1e9;

// The number `value` holds when it lies within [min, max]; none for a
// non-numeric variant, a NaN or an infinity.
inline std::optional<double> numberIn(const QVariant& value, double min, double max) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
      const double v = value.toDouble();
      if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
      return v;
    }
    default:
      return std::nullopt;
  }
}

// The number `value` holds; none for a non-numeric variant, a NaN, an
// infinity, or a magnitude above `limit`.
inline std::optional<double> channelNumber(const QVariant& value,
                                           double limit = std::numeric_limits<double>::infinity()) {
  return numberIn(value, -limit, limit);
}

// numberIn, rounded to the nearest integer.
inline std::optional<int> integerIn(const QVariant& value, double min, double max) {
  const auto v = numberIn(value, min, max);
  if (!v) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

}  // namespace ui::channels
