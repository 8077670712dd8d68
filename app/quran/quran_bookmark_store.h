// The bookmark list under the preference key "quran_bookmarks": a JSON array
// in insertion order. Every change reads the stored list, changes it and
// writes it back whole.
#pragma once

#include "content/quran_bookmark.h"
#include "platform/account_synced_keys.h"

#include <QList>

#include <optional>

namespace kaltor {

class PreferenceStore;
class PreferenceUploadHook;

class QuranBookmarkStore {
 public:
  static constexpr const char* kKey = AccountSyncedKeys::kQuranBookmarks;  // synced with the account

  struct Loaded {
    QList<QuranBookmark> bookmarks;
    // False when stored text exists but cannot be read as a bookmark list.
    bool readable = true;
  };

  // `upload` may be null (no account side).
  QuranBookmarkStore(PreferenceStore& prefs, PreferenceUploadHook* upload);

  // The stored list; empty when nothing usable is stored (no partial list).
  QList<QuranBookmark> load() const { return read().bookmarks; }
  Loaded read() const;

  // Writes the whole list; after success the upload hook runs.
  bool save(const QList<QuranBookmark>& bookmarks);

  // The changes below never overwrite a stored list that cannot be read:
  // they leave the stored text as it is, log, and report failure.

  // True when a bookmark was added, false when one was removed; none when
  // nothing could be written.
  std::optional<bool> toggle(int surah, int verse, const std::optional<QString>& displayName);
  // Removes every bookmark of the verse and writes the list (also unchanged).
  bool remove(int surah, int verse);
  // Appends unless the verse is bookmarked already (then writes nothing).
  bool addIfAbsent(const QuranBookmark& bookmark);

  static std::optional<QList<QuranBookmark>> decode(const QString& text);
  static QString encode(const QList<QuranBookmark>& bookmarks);

 private:
  std::optional<QList<QuranBookmark>> readForChange(const char* operation) const;

  PreferenceStore& prefs_;
  PreferenceUploadHook* upload_;
};

}  // namespace kaltor
