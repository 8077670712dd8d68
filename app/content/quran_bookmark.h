// One bookmarked verse and its stored JSON form.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace kaltor {

struct QuranBookmark {
  int surahNumber = 0;
  int verseNumber = 0;
  std::optional<QString> surahDisplayName;

  // {"surahNumber": int, "verseNumber": int, "surahDisplayName": text|null};
  // none when a number is not an integer or the name neither text nor null.
  static std::optional<QuranBookmark> fromJson(const nlohmann::ordered_json& object);
  nlohmann::ordered_json toJson() const;

  bool sameVerse(int surah, int verse) const { return surahNumber == surah && verseNumber == verse; }
  // Two bookmarks are equal when they mark the same verse.
  bool operator==(const QuranBookmark& other) const { return sameVerse(other.surahNumber, other.verseNumber); }
};

}  // namespace kaltor
