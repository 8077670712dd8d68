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

  // Opens the store kept in `filePath` and reads it once. A missing file is an
  // empty store. A file that cannot be read or parsed is moved aside (renamed
  // with a ".corrupt-<timestamp>" suffix, logged) and the store starts empty;
  // it is never silently overwritten.
  // If the file cannot be moved aside either, it is left as it is and the store
  // is read-only for this run: every write fails (logged).
  explicit PreferenceStore(QString filePath);
  // As above; `clock` gives the timestamp of a moved-aside file.
  PreferenceStore(QString filePath, const Clock& clock);

  // <AppData>/com.vestrin/Kaltor/shared_preferences.json for this user.
  static QString defaultFilePath();
  // <dataDir>/<company>/<product>/shared_preferences.json
  static QString filePathIn(const QString& dataDir, const QString& company, const QString& product);

  // True when a damaged file could not be moved aside; writes then fail.
  bool isReadOnly() const { return readOnly_; }

  const QString& filePath() const { return filePath_; }

  // Typed reads: none when the key is absent or holds another type. An
  // integer is not read as a double nor the other way round; use value() to
  // look at the stored JSON where a caller accepts several types.
  std::optional<QString> getString(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;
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
  // value holds a non-finite number or a key is both set and removed.
  bool setValues(const std::vector<std::pair<QString, Json>>& values, const QStringList& removals = {});

 private:
  void load(const Clock& clock);
  void moveAside(const QString& reason, const Clock& clock);
  bool put(const QString& key, Json value);
  bool writeFile(const Json& data);

  QString filePath_;
  Json data_ = Json::object();
  bool readOnly_ = false;
};

}  // namespace kaltor
