// The user's named dua collections, kept under the preference key
// "dua_collections" as a compact JSON array.
//
// The service holds no list of its own: the preference store keeps the
// stored text in memory and writes every change through atomically, so each
// operation reads the current list, changes it and writes it back whole in
// one synchronous step, and two quick operations never lose one another.
#pragma once

#include "platform/account_synced_keys.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kaltor {

class Clock;
class PreferenceStore;
class PreferenceUploadHook;

struct DuaCollection {
  QString id;  // creation time in ms since the epoch, as decimal text
  QString name;
  QList<qint64> duaIds;  // in the order they were added
  QDateTime createdAt;

  // Equal when the ids are equal.
  bool operator==(const DuaCollection& other) const { return id == other.id; }

  DuaCollection copyWith(const std::optional<QString>& name, const std::optional<QList<qint64>>& duaIds = {}) const;

  // {"id", "name", "duaIds", "createdAt"} in this order.
  nlohmann::ordered_json toJson() const;
  // Strict: every member present with its type, a readable date; none otherwise.
  static std::optional<DuaCollection> fromJson(const nlohmann::ordered_json& object);

  // "2024-05-01T08:30:00.123" for a local time, with "Z" for a UTC one.
  static QString formatCreatedAt(const QDateTime& time);
};

class DuaCollectionsService {
 public:
  static constexpr const char* kKey = AccountSyncedKeys::kDuaCollections;  // synced with the account

  struct Loaded {
    QList<DuaCollection> collections;
    // False when stored text exists but cannot be read as a collection list.
    bool readable = true;
  };

  // `prefs` may be null (nothing is kept), `upload` null (nothing is
  // uploaded) and `clock` null (the system clock).
  DuaCollectionsService(PreferenceStore* prefs, PreferenceUploadHook* upload, const Clock* clock = nullptr);

  // The stored list; empty (and logged) when it cannot be read. Nothing
  // stored, the empty text and JSON null (under the key, or as the text)
  // are no collections.
  QList<DuaCollection> load() const { return read().collections; }
  Loaded read() const;

  // Sets unreadable stored collections aside and starts a new, empty list:
  // the stored text is first written, as it is, to a copy beside the
  // preference file ("<file>.dua_collections.corrupt-<yyyyMMddHHmmss>",
  // owner-only, never replacing a file), and only then removed from the
  // store. Nothing is uploaded: the account keeps its copy until the next
  // change. The copy's path; none (logged) when the list reads after all or
  // a step fails, and the stored text then stays as it was.
  std::optional<QString> startNewList();
  // What startNewList() tells the user: whether a new list was started and
  // the text that says so, with the copy's path, or that it failed.
  struct NewListOutcome {
    bool started = false;
    QString message;
  };
  NewListOutcome startNewListAndSay();
  // The file that holds the stored collections, as the user's system writes
  // paths; empty without a store.
  QString storedFile() const;

  // Writes the whole list; after success the upload hook runs. A failed
  // write is logged and reported.
  bool save(const QList<DuaCollection>& collections);

  // The changes below never overwrite a stored list that cannot be read:
  // they leave the stored text as it is, log, and report failure. A failed
  // write is reported as failure too. Operations on one collection use the
  // first one with the id.

  // The new collection, appended at the end; none on failure.
  std::optional<DuaCollection> create(const QString& name);
  // True when the dua is in the collection afterwards (already there: nothing
  // is written); false when there is no such collection or nothing could be written.
  bool addDua(const QString& collectionId, qint64 duaId);
  // True when appended, false when the first occurrence was removed; none
  // when there is no such collection or nothing could be written.
  std::optional<bool> toggleDua(const QString& collectionId, qint64 duaId);
  // Removes the first occurrence (writes also when absent).
  bool removeDua(const QString& collectionId, qint64 duaId);
  bool rename(const QString& collectionId, const QString& name);
  // Removes every collection with the id; true also when none had it.
  bool remove(const QString& collectionId);
  // The collections that hold the dua, in stored order.
  QList<DuaCollection> collectionsContaining(qint64 duaId) const;

  static std::optional<QList<DuaCollection>> decode(const QString& text, QString* error = nullptr);
  static QString encode(const QList<DuaCollection>& collections);

 private:
  std::optional<QList<DuaCollection>> readForChange(const char* operation) const;
  QDateTime now() const;

  PreferenceStore* prefs_;
  PreferenceUploadHook* upload_;
  const Clock* clock_;
};

// "1 dua", "0 duas", "12 duas".
QString duaCountText(qsizetype count);
// "1 collection", "2 collections".
QString collectionCountText(qsizetype count);

}  // namespace kaltor
