// One dhikr of an athkaar category as read from a content file.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace kaltor {

struct AthkaarItem {
  QString text;
  qint64 repeat = 1;  // how many times it is said; zero and negative are kept as they are
  qint64 order = 0;   // sort key within the category
  QString translation;

  // Reads one item object. Members are checked in the order text, repeat,
  // image, order, translation; the first member of a wrong type gives none.
  // Numbers are truncated toward zero (and saturate at the 64-bit limits).
  static std::optional<AthkaarItem> fromJson(const nlohmann::ordered_json& object);

  friend bool operator==(const AthkaarItem&, const AthkaarItem&) = default;
};

}  // namespace kaltor
