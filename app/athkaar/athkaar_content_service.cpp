/*
 * Turns two JSON asset files into the content map in stages: loadAll names the paths, loadFile
 * fetches the text and parse decodes it. A failure at any stage travels back up as an empty
 * optional until loadFileOrEmpty swaps it for the shared empty content. A file is accepted or
 * refused as a whole, so one malformed item also costs the category its surahs.
 */
#include "athkaar/athkaar_content_service.h"

#include <nlohmann/json.hpp>

#include "platform/asset_store.h"

#include <algorithm>

namespace kaltor {

using Json = nlohmann::ordered_json;

AthkaarContentMap AthkaarContentService::loadAll() const {
  // The asset store reads synchronously, so both files are read here together.
  AthkaarContentPtr morning = loadFileOrEmpty(QString::fromLatin1(kMorningPath));
  AthkaarContentPtr evening = loadFileOrEmpty(QString::fromLatin1(kEveningPath));
  AthkaarContentMap map;
  map.set(AthkaarType::morning, std::move(morning));
  map.set(AthkaarType::evening, std::move(evening));
  return map;
}

AthkaarContentPtr AthkaarContentService::loadFileOrEmpty(const QString& assetPath) const {
  std::optional<AthkaarContent> content = loadFile(assetPath);
  if (!content) return emptyAthkaarContent();
  return std::make_shared<const AthkaarContent>(std::move(*content));
}

std::optional<AthkaarContent> AthkaarContentService::loadFile(const QString& assetPath) const {
  if (!assets_) return std::nullopt;
  const std::optional<QString> text = assets_->loadText(assetPath);
  if (!text) return std::nullopt;
  return parse(*text);
}

std::optional<AthkaarContent> AthkaarContentService::parse(const QString& text) {
  // With exceptions off, a syntax error comes back as a discarded value, so that has to be tested
  // before the root is used.
  const Json root = Json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return std::nullopt;
  if (!root.is_object() && !root.is_null()) return std::nullopt;

  AthkaarContent content;
  // A text that is just null is valid and empty, while a root array or number is refused above.
  if (root.is_null()) return content;

  const auto items = root.find("athkaar");
  if (items != root.end() && !items->is_null()) {
    if (!items->is_array()) return std::nullopt;
    for (const Json& element : *items) {
      std::optional<AthkaarItem> item = AthkaarItem::fromJson(element);
      if (!item) return std::nullopt;
      content.items.append(std::move(*item));
    }
    // The sort is stable, so items with equal order keep their place in the file: orders 2, 1, 1
    // give the second, third, then first item.
    std::stable_sort(content.items.begin(), content.items.end(),
                     [](const AthkaarItem& a, const AthkaarItem& b) { return a.order < b.order; });
  }

  const auto surahs = root.find("surah");
  // A surah member of another type is ignored, whereas a wrong athkaar member rejects the file.
  if (surahs != root.end() && surahs->is_array()) {
    for (const Json& element : *surahs) {
      // Only strings can pass the entry test; other elements are dropped.
      if (!element.is_string()) continue;
      const QString entry = QString::fromStdString(element.get<std::string>());
      if (isSurahEntry(entry)) content.surahs.append(entry);
    }
  }
  return content;
}

bool AthkaarContentService::isSurahEntry(const QString& text) {
  if (text.isEmpty()) return false;
  const qsizetype semicolon = text.indexOf(u';');
  // Trimming happens only before a semicolon: "a.txt ;x" passes as "a.txt", but "a.txt " with no
  // semicolon fails on its trailing space.
  const QString name = semicolon >= 0 ? text.left(semicolon).trimmed() : text;
  return name.endsWith(QStringLiteral(".txt"), Qt::CaseSensitive);
}

}  // namespace kaltor
