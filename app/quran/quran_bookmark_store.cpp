/*
 * Keeps the bookmark list as one JSON text in the preferences. toggle(), remove() and
 * addIfAbsent() share one path: readForChange() decodes the stored text, the list is edited in
 * memory, and save() encodes and writes it, then tells the upload hook. Text that cannot be
 * decoded ends the path before anything is written, while load() shows it as an empty list.
 */
#include "quran/quran_bookmark_store.h"

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"

namespace kaltor {

using Json = nlohmann::ordered_json;

QuranBookmarkStore::QuranBookmarkStore(PreferenceStore& prefs, PreferenceUploadHook* upload)
    : prefs_(prefs), upload_(upload) {}

std::optional<QList<QuranBookmark>> QuranBookmarkStore::decode(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The last argument turns parse exceptions off; malformed text gives a discarded value instead.
  const Json doc = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  QList<QuranBookmark> list;
  for (const Json& element : doc) {
    auto bookmark = QuranBookmark::fromJson(element);
    // One bad element rejects the whole list. Skipping it would let the next save() drop it from
    // storage for good.
    if (!bookmark) return std::nullopt;
    list.append(*bookmark);
  }
  return list;
}

QString QuranBookmarkStore::encode(const QList<QuranBookmark>& bookmarks) {
  Json doc = Json::array();
  for (const QuranBookmark& b : bookmarks) doc.push_back(b.toJson());
  return QString::fromStdString(doc.dump());
}

QuranBookmarkStore::Loaded QuranBookmarkStore::read() const {
  const QString key = QString::fromLatin1(kKey);
  if (!prefs_.contains(key)) return {};
  const auto text = prefs_.getString(key);
  // Empty text counts as no bookmarks, so the next change may write over it; a key whose value
  // gives no string counts as unreadable.
  if (text && text->isEmpty()) return {};
  if (text) {
    if (auto list = decode(*text)) return {*list, true};
  }
  return {{}, false};
}

std::optional<QList<QuranBookmark>> QuranBookmarkStore::readForChange(const char* operation) const {
  Loaded loaded = read();
  if (!loaded.readable) {
    logOperationError(QStringLiteral("QuranBookmarkStore.%1").arg(QLatin1String(operation)),
                      QStringLiteral("stored bookmarks cannot be read; left unchanged"));
    return std::nullopt;
  }
  return loaded.bookmarks;
}

bool QuranBookmarkStore::save(const QList<QuranBookmark>& bookmarks) {
  if (!prefs_.setString(QString::fromLatin1(kKey), encode(bookmarks))) {
    logOperationError(QStringLiteral("QuranBookmarkStore.save"), QStringLiteral("write failed"));
    return false;
  }
  // Runs only after a successful write, so the hook is not told of a list that was not stored.
  if (upload_) upload_->localPreferencesSaved();
  return true;
}

std::optional<bool> QuranBookmarkStore::toggle(int surah, int verse, const std::optional<QString>& displayName) {
  auto list = readForChange("toggle");
  if (!list) return std::nullopt;
  for (qsizetype i = 0; i < list->size(); ++i) {
    if ((*list)[i].sameVerse(surah, verse)) {
      // Returning at once keeps the loop from running on over the shortened list.
      list->removeAt(i);
      if (!save(*list)) return std::nullopt;
      return false;
    }
  }
  list->append({surah, verse, displayName});
  if (!save(*list)) return std::nullopt;
  return true;
}

bool QuranBookmarkStore::remove(int surah, int verse) {
  auto list = readForChange("remove");
  if (!list) return false;
  list->removeIf([&](const QuranBookmark& b) { return b.sameVerse(surah, verse); });
  return save(*list);
}

bool QuranBookmarkStore::addIfAbsent(const QuranBookmark& bookmark) {
  auto list = readForChange("addIfAbsent");
  if (!list) return false;
  for (const QuranBookmark& b : *list) {
    if (b == bookmark) return true;
  }
  list->append(bookmark);
  return save(*list);
}

}  // namespace kaltor
