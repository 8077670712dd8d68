/*
 * Fetches the export status and the export itself over HTTP and turns each reply into a record or
 * an error text. A request method only checks that a reply came at all, then passes its status
 * code and body to a static reader, which needs no network or object. The readers treat a refusal
 * by the service as a normal record with a message. A none result is kept for replies whose
 * members have the wrong type, or a status body that is not an object.
 */
#include "data_export/data_export_service.h"

#include "platform/http_client.h"
#include "platform/json_guard.h"

#include <QCoreApplication>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;

// An array, a number or broken text all come back as none, so callers can use find() on the result
// without checking its type again.
std::optional<Json> parseObject(const QString& body) {
  std::optional<Json> value = parseJsonGuarded(body.toStdString(), nullptr);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

// A member that must be a text or null (absent counts as null).
bool optionalText(const Json& object, const char* key, std::optional<QString>* out, QString* error) {
  const auto it = object.find(key);
  // `out` is left as it was, so callers must pass a field that is still none, as those of a fresh
  // record are.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    *error = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
    return false;
  }
  *out = QString::fromStdString(it->get<std::string>());
  return true;
}

}  // namespace

DataExportService::DataExportService(HttpClient& http, ApiConfig config) : http_(http), config_(std::move(config)) {}

std::optional<DataExportStatus> DataExportService::readStatusReply(int status, const QString& body, QString* error) {
  // The body is not parsed here: a 503 with an HTML page gives canExport true and no dates, not an
  // error.
  if (status != 200) return DataExportStatus{};
  const auto object = parseObject(body);
  if (!object) {
    *error = QStringLiteral("the reply is not a JSON object");
    return std::nullopt;
  }
  const auto data = object->find("data");
  // The pointer refers into `object`, which lives until fromJson has returned; an absent member is
  // passed as null and gives the default status.
  return DataExportStatus::fromJson(data == object->end() ? nullptr : &*data, error);
}

std::optional<DataExportResult> DataExportService::readExportReply(int status, const QString& body, QString* error) {
  DataExportResult result;
  const auto object = parseObject(body);
  if (!object) {
    // A body that is not an object, such as a proxy's error page with status 502, still gives a
    // record: success stays false and the message names the status.
    result.message =
        QCoreApplication::translate("DataExportService", "Server error (%1). Please try again later.").arg(status);
    return result;
  }
  if (!optionalText(*object, "message", &result.message, error)) return std::nullopt;
  // The date has a different name in each reply: "next_available_at" here,
  // "next_export_available_at" in a 200 reply. Both end up in nextAvailableAt.
  if (status == 429) {
    if (!result.message) result.message = QCoreApplication::translate("DataExportService", "Too many requests.");
    if (!optionalText(*object, "next_available_at", &result.nextAvailableAt, error)) return std::nullopt;
    return result;
  }
  if (status != 200) {
    if (!result.message)
      result.message = QCoreApplication::translate("DataExportService", "Export failed (%1).").arg(status);
    return result;
  }
  const auto success = object->find("success");
  // Only the JSON value true counts; 1 or "true" leaves success false without an error.
  result.success = success != object->end() && success->is_boolean() && success->get<bool>();
  const auto data = object->find("data");
  if (data != object->end() && !data->is_null()) {
    if (!data->is_object()) {
      *error = QStringLiteral("\"data\" is not an object");
      return std::nullopt;
    }
    result.data = *data;
  }
  if (!optionalText(*object, "next_export_available_at", &result.nextAvailableAt, error)) return std::nullopt;
  return result;
}

void DataExportService::getStatus(const QString& token, QObject* context, StatusDone done) {
  http_.get(config_.endpoint(QStringLiteral("/data-export/status")), HttpClient::authHeaders(token),
            HttpClient::Limit::Standard, context, [done = std::move(done)](const HttpReply& reply) {
              // Without a reply there is no status or body to read, so the client's error text
              // goes straight to the caller.
              if (!reply.ok) {
                done(std::nullopt, reply.error);
                return;
              }
              QString error;
              auto status = readStatusReply(reply.status, reply.body, &error);
              done(std::move(status), error);
            });
}

void DataExportService::requestExport(const QString& token, QObject* context, ResultDone done) {
  http_.get(config_.endpoint(QStringLiteral("/data-export")), HttpClient::authHeaders(token), HttpClient::Limit::Export,
            context, [done = std::move(done)](const HttpReply& reply) {
              if (!reply.ok) {
                done(std::nullopt, reply.error);
                return;
              }
              QString error;
              auto result = readExportReply(reply.status, reply.body, &error);
              done(std::move(result), error);
            });
}

}  // namespace kaltor
