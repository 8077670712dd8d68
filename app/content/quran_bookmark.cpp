/*
 * Converts a bookmark to and from JSON, refusing the whole object when one of its members has the
 * wrong type. Surah and verse numbers are checked only for fitting an int, not against the surah
 * catalogue.
 */
#include "content/quran_bookmark.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace kaltor {
namespace {

// The parser stores non-negative integers as unsigned, so those are range-checked as unsigned
// first: 18446744073709551615 read as int64 would become -1 and pass. A value such as 3.0 is a
// float and gives none.
std::optional<int> intMember(const nlohmann::ordered_json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::optional<QuranBookmark> QuranBookmark::fromJson(const nlohmann::ordered_json& object) {
  if (!object.is_object()) return std::nullopt;
  const auto surah = intMember(object, "surahNumber");
  const auto verse = intMember(object, "verseNumber");
  if (!surah || !verse) return std::nullopt;
  QuranBookmark bookmark{*surah, *verse, std::nullopt};
  // A missing name counts the same as null, so the bookmark is still accepted without one.
  const auto name = object.find("surahDisplayName");
  if (name != object.end() && !name->is_null()) {
    if (!name->is_string()) return std::nullopt;
    bookmark.surahDisplayName = QString::fromStdString(name->get<std::string>());
  }
  return bookmark;
}

nlohmann::ordered_json QuranBookmark::toJson() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["surahNumber"] = surahNumber;
  object["verseNumber"] = verseNumber;
  // The key is written even without a name, as null, which fromJson() reads back as no name.
  object["surahDisplayName"] =
      surahDisplayName ? nlohmann::ordered_json(surahDisplayName->toStdString()) : nlohmann::ordered_json(nullptr);
  return object;
}

}  // namespace kaltor
