// The data export's two requests against a loopback server: what each reply
// status and body gives, and which failures pass to the caller.
#include "data_export/data_export_service.h"
#include "platform/http_client.h"

#include "account_api.h"
#include "common_test_support.h"
#include "loopback_http_server.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using Server = test::LoopbackHttpServer;

// Labels the body as JSON without checking it, so a row can pass text of the wrong shape; replies
// labelled as HTML are built by hand in the rows.
Server::Response json(int status, const QByteArray& body) {
  return {status, {{"Content-Type", "application/json"}}, body};
}

// Members are initialised in declaration order, and the service is built from the server's address
// and the client, so both must stay declared above it.
struct Fixture {
  Fixture() : service(http, ApiConfig{server.url(QString()).toString(QUrl::StripTrailingSlash), true}) {}
  Server server;
  HttpClient http;
  DataExportService service;
  QObject context;

  struct StatusOutcome {
    std::optional<DataExportStatus> status;
    QString error;
  };
  // Turns the asynchronous call into a blocking one: the callback fills out while qWaitFor keeps
  // processing events. The outer optional tells "not called yet" from a call that brought no
  // status.
  StatusOutcome status() {
    std::optional<StatusOutcome> out;
    service.getStatus("tok-1", &context, [&](std::optional<DataExportStatus> s, const QString& e) {
      out = StatusOutcome{std::move(s), e};
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, test::kHangGuardMs));
    // After a timeout this gives no status and an empty error. A row expecting a failure then
    // still fails, because it needs an error text.
    return out.value_or(StatusOutcome{});
  }
  struct ExportOutcome {
    std::optional<DataExportResult> result;
    QString error;
  };
  // Works as status() does, but with its own token, so the header check shows that the token given
  // to this call was sent.
  ExportOutcome request() {
    std::optional<ExportOutcome> out;
    service.requestExport("tok-2", &context, [&](std::optional<DataExportResult> r, const QString& e) {
      out = ExportOutcome{std::move(r), e};
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, test::kHangGuardMs));
    return out.value_or(ExportOutcome{});
  }
};

TEST(DataExportServiceTest, StatusReplies) {
  struct Row {
    const char* name;
    Server::Response response;
    std::optional<DataExportStatus> status;  // none: a failure passed on
  };
  // The default status is expected for can_export true with null dates, for data null or absent,
  // and for the 401 and 500 replies. Wrong types differ by field: can_export as the text "true"
  // counts as false, while a number as a date fails the whole reply.
  const Row rows[] = {
      {"not yet", json(200, R"({"success":true,"data":{"can_export":false,"last_export_at":"2025-02-28T10:00:00Z",
                  "next_available_at":"2025-03-07T10:00:00Z"}})"),
       DataExportStatus{false, "2025-02-28T10:00:00Z", "2025-03-07T10:00:00Z"}},
      {"allowed", json(200, R"({"data":{"can_export":true,"last_export_at":null,"next_available_at":null}})"),
       DataExportStatus{}},
      {"data null", json(200, R"({"success":true,"data":null})"), DataExportStatus{}},
      {"no data", json(200, R"({"success":false})"), DataExportStatus{}},
      {"can_export as text", json(200, R"({"data":{"can_export":"true"}})"),
       DataExportStatus{false, std::nullopt, std::nullopt}},
      {"401", json(401, R"({"message":"Unauthenticated."})"), DataExportStatus{}},
      {"500 with HTML", {500, {{"Content-Type", "text/html"}}, "<html>oops</html>"}, DataExportStatus{}},
      {"date as number", json(200, R"({"data":{"can_export":false,"next_available_at":20250307}})"), std::nullopt},
      {"data a list", json(200, R"({"data":[]})"), std::nullopt},
      {"200 not JSON", {200, {{"Content-Type", "text/html"}}, "<html></html>"}, std::nullopt},
      {"200 a JSON list", json(200, "[1]"), std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh server for each row keeps the request count below at one and leaves no route from
    // the row before.
    Fixture f;
    f.server.route(test::kAccountApi + "/data-export/status", r.response);
    const auto out = f.status();
    EXPECT_EQ(out.status, r.status);
    // Error and status exclude each other: "data a list" expects no status, so its error must have
    // text, while "500 with HTML" expects a status and so an empty error.
    EXPECT_EQ(out.error.isEmpty(), r.status.has_value());
    // Exactly one request also means that a 401 or 500 is not retried. Stopping here keeps first()
    // from running on an empty list.
    ASSERT_EQ(f.server.requests().size(), 1);
    const auto& request = f.server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, test::kAccountApi + "/data-export/status");
    EXPECT_EQ(request.header("authorization"), "Bearer tok-1");
    EXPECT_EQ(request.header("accept"), "application/json");
  }
}

// An HTTP error status still gives a result, with success false and a message to show. The failure
// path is left to replies whose fields have the wrong type, such as a number as message or a text
// as data.
TEST(DataExportServiceTest, ExportReplies) {
  struct Row {
    const char* name;
    Server::Response response;
    // When true, the callback must bring an error and no result, and the expected fields below are
    // not compared.
    bool failure;
    bool success;
    std::optional<QString> message;
    std::optional<QString> nextAvailableAt;
    // None and an empty object are different outcomes: "data":null gives none, "data":{} gives
    // Json::object().
    std::optional<Json> data;
  };
  // ordered_json compares objects with their member order, so user must still come before
  // bookmarks in the result.
  const Json exported = Json::parse(R"({"user":{"email":"a@b.c"},"bookmarks":[{"surah_number":2}]})");
  // The fallback message depends on the body as well as the status: a 429 with an object lacking a
  // message gives "Too many requests.", a 429 with a list gives the general server error text.
  // Success needs a real true: "yes" gives false, yet the message and the empty data are still
  // handed over.
  const Row rows[] = {
      {"429 without a message, with a date", json(429, R"({"next_available_at":"2025-03-14T00:00:00Z"})"), false, false,
       "Too many requests.", "2025-03-14T00:00:00Z", std::nullopt},
      {"429 with a message", json(429, R"({"message":"Once per week.","next_available_at":null})"), false, false,
       "Once per week.", std::nullopt, std::nullopt},
      {"500 with an HTML body",
       {500, {{"Content-Type", "text/html"}}, "<html><body>Error</body></html>"},
       false,
       false,
       "Server error (500). Please try again later.",
       std::nullopt,
       std::nullopt},
      {"429 with a list body", json(429, "[]"), false, false, "Server error (429). Please try again later.",
       std::nullopt, std::nullopt},
      {"403 without a message", json(403, "{}"), false, false, "Export failed (403).", std::nullopt, std::nullopt},
      {"403 with a message", json(403, R"({"message":"Verify your e-mail first."})"), false, false,
       "Verify your e-mail first.", std::nullopt, std::nullopt},
      {"200 with data", json(200, R"({"success":true,"data":{"user":{"email":"a@b.c"},"bookmarks":[{"surah_number":2}]},
                  "next_export_available_at":"2025-03-14T00:00:00Z"})"),
       false, true, std::nullopt, "2025-03-14T00:00:00Z", exported},
      {"200 success not true", json(200, R"({"success":"yes","data":{},"message":"Try later"})"), false, false,
       "Try later", std::nullopt, Json::object()},
      {"200 data null", json(200, R"({"success":true,"data":null})"), false, true, std::nullopt, std::nullopt,
       std::nullopt},
      {"200 message a number", json(200, R"({"success":true,"data":{},"message":5})"), true, false, std::nullopt,
       std::nullopt, std::nullopt},
      {"429 date a number", json(429, R"({"next_available_at":1})"), true, false, std::nullopt, std::nullopt,
       std::nullopt},
      {"200 data a text", json(200, R"({"success":true,"data":"everything"})"), true, false, std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Fixture f;
    f.server.route(test::kAccountApi + "/data-export", r.response);
    const auto out = f.request();
    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_EQ(f.server.requests().first().header("authorization"), "Bearer tok-2");
    if (r.failure) {
      EXPECT_FALSE(out.result);
      EXPECT_FALSE(out.error.isEmpty());
      // There is no result to dereference in a failure row, so the checks below must be skipped.
      continue;
    }
    ASSERT_TRUE(out.result) << out.error.toStdString();
    EXPECT_EQ(out.result->success, r.success);
    EXPECT_EQ(out.result->message, r.message);
    EXPECT_EQ(out.result->nextAvailableAt, r.nextAvailableAt);
    EXPECT_EQ(out.result->data, r.data);
  }
}

// Without any HTTP reply there is no status to turn into a message, so both calls must report an
// error instead of a result.
TEST(DataExportServiceTest, NoConnectionPassesTheFailureOn) {
  HttpClient http;
  // A port that was just free: nothing listens there.
  QUrl origin;
  {
    // The address has to be read while the server exists; the end of the block destroys it before
    // a request is sent.
    Server gone;
    origin = gone.url(QString());
  }
  DataExportService service(http, ApiConfig{origin.toString(QUrl::StripTrailingSlash), true});
  QObject context;
  // Unset means the callback has not run. An unexpected success is stored as an empty text, which
  // ends the wait and then fails the isEmpty checks.
  std::optional<QString> statusError, exportError;
  service.getStatus("t", &context,
                    [&](std::optional<DataExportStatus> s, const QString& e) { statusError = s ? QString() : e; });
  service.requestExport("t", &context,
                        [&](std::optional<DataExportResult> r, const QString& e) { exportError = r ? QString() : e; });
  // Both requests are already under way here, so one wait covers them in whichever order they
  // fail. It must hold before the optionals are dereferenced.
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusError && exportError; }, test::kHangGuardMs));
  EXPECT_FALSE(statusError->isEmpty());
  EXPECT_FALSE(exportError->isEmpty());
}

}  // namespace
}  // namespace kaltor
