// The two requests of the data export on the account service: the export
// status (GET /data-export/status) and the export itself (GET /data-export,
// with the longer time limit). Stateless; every reply status gives a record,
// only a failed request or a member of a wrong type is a failure.
#pragma once

#include "data_export/data_export.h"
#include "platform/api_config.h"

namespace kaltor {

class HttpClient;

class DataExportService : public DataExportRequests {
 public:
  DataExportService(HttpClient& http, ApiConfig config);

  void getStatus(const QString& token, QObject* context, StatusDone done) override;
  void requestExport(const QString& token, QObject* context, ResultDone done) override;

  // The status from a reply: the default for any status but 200, else the
  // body's "data". None (with `error`) when the body is not a JSON object or
  // a member has a wrong type.
  static std::optional<DataExportStatus> readStatusReply(int status, const QString& body, QString* error);
  // The export's result from a reply of any status. None (with `error`)
  // when a member has a wrong type.
  static std::optional<DataExportResult> readExportReply(int status, const QString& body, QString* error);

 private:
  HttpClient& http_;
  ApiConfig config_;
};

}  // namespace kaltor
