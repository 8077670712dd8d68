// The account data export: the records of the
// two requests, the requests themselves (the account side implements them),
// where the exported text goes (a sink), and the date shown in the tile.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace kaltor {

struct DataExportStatus {
  bool canExport = true;
  std::optional<QString> lastExportAt;
  std::optional<QString> nextAvailableAt;  // a date-time text as the service sends it

  // The status from the reply's "data": none (absent or null) gives the
  // default status; an object gives can_export (true only for the JSON value
  // true), last_export_at and next_available_at (each a text or null). Any
  // other type fails: none, with `error` set.
  static std::optional<DataExportStatus> fromJson(const nlohmann::ordered_json* data, QString* error);

  bool operator==(const DataExportStatus&) const = default;
};

struct DataExportResult {
  bool success = false;
  std::optional<nlohmann::ordered_json> data;  // an object; none for absent or null
  std::optional<QString> message;
  std::optional<QString> nextAvailableAt;
};

// The two requests of the export. Each `done` runs once, unless `context` is
// destroyed first; a failure (no reply, time limit, a member of a wrong type)
// gives none and its text.
class DataExportRequests {
 public:
  using StatusDone = std::function<void(std::optional<DataExportStatus>, const QString& error)>;
  using ResultDone = std::function<void(std::optional<DataExportResult>, const QString& error)>;

  virtual ~DataExportRequests() = default;
  virtual void getStatus(const QString& token, QObject* context, StatusDone done) = 0;
  virtual void requestExport(const QString& token, QObject* context, ResultDone done) = 0;
};

// An exported text that was fetched but not saved yet, kept for another try
// in the same run: the service counts every fetch against its weekly limit.
struct HeldDataExport {
  QString token;  // whose data it is
  QByteArray json;

  bool heldFor(const QString& forToken) const { return !json.isEmpty() && !forToken.isEmpty() && token == forToken; }
  void clear() {
    token.clear();
    json.clear();
  }
};

// Where the exported JSON text is handed over to the user.
class DataExportSink {
 public:
  enum class Outcome { saved, cancelled, failed };
  using Done = std::function<void(Outcome, const QString& error)>;

  virtual ~DataExportSink() = default;
  // `done` runs once when the text has been handed over, the user declined,
  // or the hand-over failed.
  virtual void deliver(const QByteArray& json, Done done) = 0;
};

// Writes `bytes` to `path` in one step (the old file stays until the new one
// is completely on disk, also when the disk is full), readable and writable
// by the user only. Returns the failure's text, or none.
std::optional<QString> writeExportFile(const QString& path, const QByteArray& bytes);

// The date of an ISO 8601 date-time as YYYY-MM-DD: the UTC date for a text
// with "Z" or an offset, the date as written for one without a zone. A text
// that is not a date-time comes back unchanged.
QString formatDateYmd(const QString& text);

}  // namespace kaltor
