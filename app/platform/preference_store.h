// The key-value preference store: one JSON object in the file
// shared_preferences.json, read once and written through atomically.
#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace kaltor {

class Clock;

class PreferenceStore {
 public:
  using Json = nlohmann::ordered_json;

  // The largest file the store reads, and writes: far above any real set of
  // preferences. A larger file is treated as damaged.
  static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
  // The deepest nesting of arrays and objects a file may hold, the top-level
  // object included. The store's own values nest two deep at most; a deeper
  // file is treated as damaged and a deeper value is never written.
  static constexpr int kMaxDepth = 32;

  // Opens the store kept in `filePath` and reads it once. A missing file is an
  // empty store.
  // A damaged file (not JSON, not an object, nested deeper than kMaxDepth or
  // larger than kMaxFileSize) is moved aside (renamed with a
  // ".corrupt-<timestamp>" suffix, logged) and the store starts empty; it is
  // never silently overwritten. If it cannot be moved aside either, it is left
  // as it is and the store is read-only for this run.
  // A file that exists but cannot be read (an open or read error, or a path
  // that is not a regular file) is not damaged: it stays where it is, the
  // store starts empty and is read-only for this run (logged once).
  // A number too large for a double (such as 1e400) is read as NaN, which no
  // typed read returns, and the rest of the file is kept.
  // After a good read, temporary copies left beside the file by an interrupted
  // write ("<file name>.XXXXXX", older than the file) are removed.
  // While read-only, every write fails (logged).
  explicit PreferenceStore(QString filePath);
  // As above; `clock` gives the timestamp of a moved-aside file.
  PreferenceStore(QString filePath, const Clock& clock);

  // <AppData>/com.vestrin/Kaltor/shared_preferences.json for this user.
  static QString defaultFilePath();
  // <dataDir>/<company>/<product>/shared_preferences.json
  static QString filePathIn(const QString& dataDir, const QString& company, const QString& product);

  // True when the file could not be read, or was damaged and could not be moved
  // aside; writes then fail.
  bool isReadOnly() const { return readOnly_; }

  const QString& filePath() const { return filePath_; }

  // Typed reads: none when the key is absent or holds another type. An
  // integer is not read as a double nor the other way round; use value() to
  // look at the stored JSON where a caller accepts several types.
  std::optional<QString> getString(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;  // none for NaN
  std::optional<QStringList> getStringList(const QString& key) const;
  const Json* value(const QString& key) const;  // nullptr when absent
  bool contains(const QString& key) const;
  QStringList keys() const;

  // Writes go to disk before they return. On failure (logged) they return
  // false and the store keeps its previous value, so memory and file agree.
  bool setString(const QString& key, const QString& value);
  bool setBool(const QString& key, bool value);
  bool setInt(const QString& key, qint64 value);
  bool setDouble(const QString& key, double value);
  bool setStringList(const QString& key, const QStringList& value);
  bool remove(const QString& key);

  // Sets every key in `values` (in order; a later pair for the same key wins)
  // and removes every key in `removals`, in one write of the file. All or
  // nothing: on failure (logged) it returns false and every key keeps its
  // previous value, in memory and on disk. A batch is refused whole when a
  // value holds a non-finite number, nests deeper than the file may, or a key
  // is both set and removed. Any write is refused when the file would grow
  // beyond kMaxFileSize.
  bool setValues(const std::vector<std::pair<QString, Json>>& values, const QStringList& removals = {});

 private:
  void load(const Clock& clock);
  void moveAside(const QString& reason, const Clock& clock);
  void keepUnread(const QString& reason);
  void removeLeftoverCopies() const;
  bool put(const QString& key, Json value);
  bool writeFile(const Json& data);

  QString filePath_;
  Json data_ = Json::object();
  bool readOnly_ = false;
  QString readOnlyReason_;
};

}  // namespace kaltor
