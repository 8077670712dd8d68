// Numbers in channel replies. A reply carries a number as any of the integer
// or floating-point variant types; every client reads it the same way.
#pragma once

#include <QVariant>

#include <limits>
#include <optional>

namespace kaltor {

// The largest magnitude a client accepts for a geometry value in a reply.
inline constexpr double kReplyNumberLimit = 1e9;

// The number `value` holds; none for a non-numeric variant, a NaN, an
// infinity, or a magnitude above `limit`.
std::optional<double> channelNumber(const QVariant& value,
                                    double limit = std::numeric_limits<double>::infinity());

}  // namespace kaltor
