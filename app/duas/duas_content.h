// The duas library read from assets/json/duas.json: the categories and the
// duas, each in file order, shared read-only once loaded.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace kaltor {

class AssetStore;

struct DuaCategory {
  QString id;
  QString name;

  // None when a member has a wrong type ("icon" is checked, then dropped).
  static std::optional<DuaCategory> fromJson(const nlohmann::ordered_json& object);

  bool operator==(const DuaCategory&) const = default;
};

struct Dua {
  qint64 id = 0;
  QString title;
  QString arabic;
  QString transliteration;
  QString translation;
  QString source;
  QStringList categories;  // category ids, in file order

  // None when a member has a wrong type or the id is out of range.
  static std::optional<Dua> fromJson(const nlohmann::ordered_json& object);

  // What the card's Copy puts on the clipboard: the Arabic text, the
  // transliteration, the translation and "(source)", those that are not
  // empty, separated by a blank line.
  QString copyText() const;

  bool operator==(const Dua&) const = default;
};

struct DuasContent {
  QList<DuaCategory> categories;
  QList<Dua> duas;

  bool operator==(const DuasContent&) const = default;
};

using DuasContentPtr = std::shared_ptr<const DuasContent>;

// The one shared empty content that stands for a file that failed to load.
DuasContentPtr emptyDuasContent();

class DuasContentService {
 public:
  static constexpr const char* kPath = "assets/json/duas.json";

  explicit DuasContentService(AssetStore* assets) : assets_(assets) {}

  // The file's content, or the shared empty content on any failure (missing
  // file, not JSON, wrong shape, one member of a wrong type). Never fails.
  DuasContentPtr load() const;

  // Decodes the file's text; none when it breaks the format.
  static std::optional<DuasContent> parse(const QString& text);

 private:
  AssetStore* assets_;
};

// A JSON number truncated toward zero, as the stored ids are read; none when
// it is not a number or does not fit in 64 bits.
std::optional<qint64> truncatedInteger(const nlohmann::ordered_json& value);

}  // namespace kaltor
