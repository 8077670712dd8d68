#include "athkaar/athkaar_item.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace kaltor {

namespace {

using Json = nlohmann::ordered_json;

// Truncates a JSON number toward zero. Values beyond the 64-bit range
// saturate instead of overflowing.
qint64 truncatedNumber(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                : static_cast<qint64>(u);
    }
    return value.get<std::int64_t>();
  }
  const double d = std::trunc(value.get<double>());
  // 2^63 is exactly representable; anything at or above it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  if (std::isnan(d)) return 0;
  if (d >= kLimit) return std::numeric_limits<qint64>::max();
  if (d < -kLimit) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(d);
}

// The member's value, or nullptr when it is absent or null.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

std::optional<AthkaarItem> AthkaarItem::fromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  AthkaarItem item;

  if (const Json* text = member(object, "text")) {
    if (!text->is_string()) return std::nullopt;
    item.text = QString::fromStdString(text->get<std::string>());
  }
  if (const Json* repeat = member(object, "repeat")) {
    if (!repeat->is_number()) return std::nullopt;
    item.repeat = truncatedNumber(*repeat);
  }
  if (const Json* image = member(object, "image")) {
    if (!image->is_string()) return std::nullopt;  // checked, then discarded
  }
  if (const Json* order = member(object, "order")) {
    if (!order->is_number()) return std::nullopt;
    item.order = truncatedNumber(*order);
  }
  if (const Json* translation = member(object, "translation")) {
    if (!translation->is_string()) return std::nullopt;
    item.translation = QString::fromStdString(translation->get<std::string>());
  }
  return item;
}

}  // namespace kaltor
