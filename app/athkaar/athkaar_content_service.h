// Reads the morning and evening athkaar files through the asset store.
// Loading never fails outward: a file that cannot be read, is not JSON or
// breaks the format gives its category the shared empty content.
#pragma once

#include "athkaar/athkaar_content.h"

#include <QString>

#include <optional>

namespace kaltor {

class AssetStore;

class AthkaarContentService {
 public:
  static constexpr const char* kMorningPath = "assets/json/athkaar-morning.json";
  static constexpr const char* kEveningPath = "assets/json/athkaar-evening.json";

  explicit AthkaarContentService(AssetStore* assets) : assets_(assets) {}

  // The content map: morning and evening from their files, every other
  // category the shared empty content.
  AthkaarContentMap loadAll() const;
  // The file's content, or the shared empty content on any failure.
  AthkaarContentPtr loadFileOrEmpty(const QString& assetPath) const;
  // The file's content; none when the file is missing or unreadable.
  std::optional<AthkaarContent> loadFile(const QString& assetPath) const;

  // Decodes one content file's text; none when it breaks the format.
  static std::optional<AthkaarContent> parse(const QString& text);
  // Whether a text may stand in a category's surah list.
  static bool isSurahEntry(const QString& text);

 private:
  AssetStore* assets_;
};

}  // namespace kaltor
