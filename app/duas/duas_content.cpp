/*
 * Decodes the duas library from JSON text into plain structs, all or nothing. load() passes the
 * asset's text to parse(), which hands each array element to the matching fromJson(). A single
 * element that is refused makes parse() return none, and load() then answers with the shared empty
 * content. Absent and null members are no error and leave the field at its default.
 */
#include "duas/duas_content.h"

#include "platform/asset_store.h"

#include <cmath>

namespace kaltor {

using Json = nlohmann::ordered_json;

namespace {

// A member that may be a string, null or absent; false for any other type.
bool readText(const Json& object, const char* key, QString& out) {
  const auto it = object.find(key);
  // `out` is left untouched here, so the caller's initial value stands as the default.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = QString::fromStdString(it->get_ref<const std::string&>());
  return true;
}

}  // namespace

std::optional<qint64> truncatedInteger(const Json& value) {
  // Tested first because the library's is_number_integer() is also true for unsigned values, and
  // one above the signed maximum must be refused, not wrapped to a negative id.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
    return static_cast<qint64>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  // 7.9 gives 7 and -7.9 gives -7. The range is checked before the cast, since converting a double
  // that does not fit is undefined behaviour; -2^63 itself fits, hence the strict comparison at
  // the lower end.
  const double t = std::trunc(value.get<double>());
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(t) || t >= 9223372036854775808.0 || t < -9223372036854775808.0) return std::nullopt;
  return static_cast<qint64>(t);
}

std::optional<DuaCategory> DuaCategory::fromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  DuaCategory category;
  QString icon;
  if (!readText(object, "id", category.id) || !readText(object, "name", category.name) ||
      !readText(object, "icon", icon)) {
    return std::nullopt;
  }
  return category;
}

std::optional<Dua> Dua::fromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  Dua dua;
  // An absent or null id leaves 0, so several such duas share that id. An id of 12.0 is read as
  // 12.
  if (const auto id = object.find("id"); id != object.end() && !id->is_null()) {
    const std::optional<qint64> value = truncatedInteger(*id);
    if (!value) return std::nullopt;
    dua.id = *value;
  }
  if (!readText(object, "title", dua.title) || !readText(object, "arabic", dua.arabic) ||
      !readText(object, "transliteration", dua.transliteration) || !readText(object, "translation", dua.translation) ||
      !readText(object, "source", dua.source)) {
    return std::nullopt;
  }
  if (const auto list = object.find("categories"); list != object.end() && !list->is_null()) {
    if (!list->is_array()) return std::nullopt;
    for (const Json& element : *list) {
      // A string as it is; any other value as its JSON text (5 -> "5", null -> "null").
      dua.categories.append(element.is_string() ? QString::fromStdString(element.get_ref<const std::string&>())
                                                : QString::fromStdString(element.dump()));
    }
  }
  return dua;
}

// With Arabic "A", no transliteration, translation "T" and source "S" the result is "A", "T" and
// "(S)" with a blank line between each. When all four are empty the text is empty.
QString Dua::copyText() const {
  QStringList parts;
  for (const QString* text : {&arabic, &transliteration, &translation}) {
    if (!text->isEmpty()) parts.append(*text);
  }
  if (!source.isEmpty()) parts.append(u'(' + source + u')');
  return parts.join(QStringLiteral("\n\n"));
}

DuasContentPtr emptyDuasContent() {
  // Built on the first call and handed out ever after, so each failed load yields the same
  // pointer. A file that parses to nothing gets an object of its own.
  static const DuasContentPtr empty = std::make_shared<const DuasContent>();
  return empty;
}

DuasContentPtr DuasContentService::load() const {
  if (!assets_) return emptyDuasContent();
  const std::optional<QString> text = assets_->loadText(QString::fromLatin1(kPath));
  if (!text) return emptyDuasContent();
  std::optional<DuasContent> content = parse(*text);
  if (!content) return emptyDuasContent();
  return std::make_shared<const DuasContent>(std::move(*content));
}

std::optional<DuasContent> DuasContentService::parse(const QString& text) {
  // Held in a variable because the parser reads through pointers into these bytes.
  const QByteArray utf8 = text.toUtf8();
  // With exceptions off, malformed text, the empty text included, comes back as a discarded value,
  // which the next check turns into none.
  const Json root = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || (!root.is_object() && !root.is_null())) return std::nullopt;
  DuasContent content;
  // The JSON text null counts as valid, empty content, whereas a top-level array, string or number
  // is refused above.
  if (root.is_null()) return content;

  if (const auto list = root.find("categories"); list != root.end() && !list->is_null()) {
    if (!list->is_array()) return std::nullopt;
    for (const Json& element : *list) {
      std::optional<DuaCategory> category = DuaCategory::fromJson(element);
      if (!category) return std::nullopt;
      content.categories.append(std::move(*category));
    }
  }
  if (const auto list = root.find("duas"); list != root.end() && !list->is_null()) {
    if (!list->is_array()) return std::nullopt;
    content.duas.reserve(static_cast<qsizetype>(list->size()));
    for (const Json& element : *list) {
      std::optional<Dua> dua = Dua::fromJson(element);
      // One bad dua rejects the whole text, so a caller never gets a partly filled list.
      if (!dua) return std::nullopt;
      content.duas.append(std::move(*dua));
    }
  }
  return content;
}

}  // namespace kaltor
