// A hostile or broken account service over a real loopback server: replies
// nested 100,000 levels deep (200 KB) and replies larger than what each
// request fetches end in the request's normal failure, never in a crash,
// and nothing of them is stored.
#include "account_test_support.h"
#include "scripted_server.h"

#include "account/athkaar_preferences_sync.h"
#include "account/auth_service.h"
#include "account/stored_sign_in.h"
#include "data_export/data_export_service.h"
#include "platform/http_client.h"
#include "platform/json_guard.h"
#include "updater/update_check_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kaltor {
namespace {

using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

// Arrays nested `levels` deep: 2 bytes a level.
QByteArray deep(int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); }

constexpr int kHostileDepth = 100000;

// The caps of this suite's client: a different one for each kind of request,
// so that a request checked against another's cap shows.
HttpClient::Limits testLimits() {
  HttpClient::Limits limits;
  limits.standardBytes = 8 * 1024;
  limits.exportBytes = 40 * 1024;
  limits.profileBytes = 30 * 1024;
  limits.versionBytes = 20 * 1024;
  return limits;
}

// What one operation made of a reply.
struct Outcome {
  bool read = false;  // the reply was taken and used
  QString failure;    // the failure's text as the operation reports or logs it
};

struct HostileService {
  explicit HostileService(HttpClient::Limits limits = testLimits()) : http(limits, nullptr) {}

  ScriptedServer server;
  test::TempPrefs temp;
  PreferenceStore& prefs = temp.open();
  test::MemoryCredentialStore keyring;
  HttpClient http;
  ApiConfig config{server.origin(), true};
  StoredSignIn signIn{keyring, prefs};
  AuthService auth{http, config, signIn};
  AthkaarPreferencesSync sync{http, config, prefs};
  DataExportService exports{http, config};
  QObject context;

  void serve(const QByteArray& body, int status = 200, bool withLength = true) {
    server.setHandler([=](const ServerRequest&) {
      ServerResponse r = ServerResponse::json(status, body);
      r.withLength = withLength;
      return r;
    });
  }

  Outcome login() {
    std::optional<AuthResult> result;
    auth.login(QStringLiteral("a@b.c"), QStringLiteral("pw"), [&](const AuthResult& r) { result = r; });
    EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    if (!result) return {};
    if (result->success) return {true, {}};
    return {false, result->message && result->message->is_string()
                       ? QString::fromStdString(result->message->get<std::string>())
                       : QString()};
  }
  Outcome signUp() {
    std::optional<AuthResult> result;
    auth.registerAccount(QStringLiteral("a@b.c"), QStringLiteral("A"), QStringLiteral("pw"),
                         [&](const AuthResult& r) { result = r; });
    EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    if (!result) return {};
    const QString message = result->message && result->message->is_string()
                                ? QString::fromStdString(result->message->get<std::string>())
                                : QString();
    return {result->errors.has_value(), message.startsWith(QLatin1String("Network error: ")) ? message : QString()};
  }
  Outcome download() {
    test::LogCapture log;
    bool done = false;
    auto c = QObject::connect(&sync, &AthkaarPreferencesSync::downloadFinished, [&] { done = true; });
    sync.syncFromApi(QStringLiteral("tok"));
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    QObject::disconnect(c);
    return {prefs.contains(QStringLiteral("quran_reader_font_id")), log.lines().join(u'\n')};
  }
  Outcome upload() {
    EXPECT_TRUE(prefs.setDouble(QStringLiteral("athkaar_font_size"), 20.0));
    test::LogCapture log;
    std::optional<bool> reached;
    auto c = QObject::connect(&sync, &AthkaarPreferencesSync::uploadFinished, [&](bool ok) { reached = ok; });
    sync.saveToApi(QStringLiteral("tok"));
    EXPECT_TRUE(test::waitUntil([&] { return reached.has_value(); }));
    QObject::disconnect(c);
    return {reached.value_or(false), log.lines().join(u'\n')};
  }
  Outcome exportData() {
    std::optional<Outcome> out;
    exports.requestExport(QStringLiteral("tok"), &context,
                          [&](std::optional<DataExportResult> r, const QString& error) {
                            out = Outcome{r && r->success && r->data.has_value(),
                                          r ? r->message.value_or(QString()) : error};
                          });
    EXPECT_TRUE(test::waitUntil([&] { return out.has_value(); }));
    return out.value_or(Outcome{});
  }
  Outcome exportStatus() {
    std::optional<Outcome> out;
    exports.getStatus(QStringLiteral("tok"), &context, [&](std::optional<DataExportStatus> s, const QString& error) {
      out = Outcome{s && !s->canExport, error};
    });
    EXPECT_TRUE(test::waitUntil([&] { return out.has_value(); }));
    return out.value_or(Outcome{});
  }
  Outcome version() {
    UpdateCheckWrapper::Dependencies deps;
    deps.http = &http;
    deps.config = config;
    UpdateCheckWrapper wrapper(QStringLiteral("1.3.3"), deps);
    test::LogCapture log;
    std::optional<std::optional<AppVersionInfo>> out;
    wrapper.fetchAppVersionInfo([&](const std::optional<AppVersionInfo>& info) { out = info; });
    EXPECT_TRUE(test::waitUntil([&] { return out.has_value(); }));
    return {out && *out && (*out)->hasDownloadUrl(), log.lines().join(u'\n')};
  }
};

class HostileServiceTest : public ::testing::Test {
 protected:
};

// --- Replies nested far too deep.

struct DeepCase {
  const char* name;
  QByteArray body;  // with "@" where the deep value goes
  int levels;       // of the deep value: within the request's real size cap
  int status;
  std::function<Outcome(HostileService&)> run;
  // What the operation's normal failure says or logs.
  const char* failure;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class DeepReply : public HostileServiceTest, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepReply, FailsLikeAnyUnreadableReplyAndStoresNothing) {
  HostileService service{HttpClient::Limits{}};  // the caps of a real build
  QByteArray body = GetParam().body;
  body.replace("@", deep(GetParam().levels));
  service.serve(body, GetParam().status);
  const Outcome outcome = GetParam().run(service);
  EXPECT_FALSE(outcome.read);
  EXPECT_TRUE(outcome.failure.contains(QString::fromLatin1(GetParam().failure)))
      << outcome.failure.left(300).toStdString();
  EXPECT_TRUE(service.keyring.entries.isEmpty());
  EXPECT_FALSE(service.prefs.contains(QStringLiteral("user_data")));
  EXPECT_FALSE(service.prefs.contains(QStringLiteral("quran_bookmarks")));
  EXPECT_FALSE(service.prefs.contains(QStringLiteral("dua_collections")));
}

const DeepCase kDeepCases[] = {
    {"SignInUser", R"({"success":true,"data":{"token":"t","user":{"name":@}}})", kHostileDepth, 200, &HostileService::login,
     "Network error: the JSON text nests more than 64 levels deep"},
    {"SignUpErrors", R"({"success":false,"message":"invalid","errors":{"email":@}})", kHostileDepth, 422, &HostileService::signUp,
     "Network error: the JSON text nests more than 64 levels deep"},
    {"MeBookmarks",
     R"({"success":true,"data":{"user":{"profile":{"preferences":{"quran_reader":{"font_id":"amiri"},)"
     R"("quran_bookmarks":[{"surah_number":@}]}}}}})",
     kHostileDepth, 200, &HostileService::download, "nests more than 64 levels deep"},
    {"MeCollections",
     R"({"success":true,"data":{"user":{"profile":{"preferences":{"quran_reader":{"font_id":"amiri"},)"
     R"("dua_collections":[{"id":"1","name":"n","dua_ids":@,"created_at":"2024-01-01T00:00:00Z"}]}}}}})",
     kHostileDepth, 200, &HostileService::download, "nests more than 64 levels deep"},
    {"ExportData", R"({"success":true,"data":{"bookmarks":@}})", kHostileDepth, 200, &HostileService::exportData,
     "Server error (200). Please try again later."},
        // 60 KB: the version reply's cap is 64 KiB.
    {"Version", R"({"success":true,"version":"9.9.9","download_url":"https://x.test/k.exe","changelog":@})", 30000,
     200, &HostileService::version, ""},
};

INSTANTIATE_TEST_SUITE_P(Replies, DeepReply, ::testing::ValuesIn(kDeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored user that nests too deep (written by some other program) is
// refused when read, like any unreadable one.
TEST_F(HostileServiceTest, AStoredUserNestedTooDeepIsRefused) {
  HostileService service{HttpClient::Limits{}};
  ASSERT_TRUE(service.prefs.setString(QStringLiteral("user_data"), QString::fromLatin1("{\"a\":" + deep(kHostileDepth) + "}")));
  const StoredSignIn::UserResult user = service.signIn.getUser();
  EXPECT_FALSE(user.ok);
  EXPECT_FALSE(user.user.has_value());
  EXPECT_TRUE(user.error.contains(QStringLiteral("nests more than"))) << user.error.toStdString();
}

// Values as deep as the limit still read.
TEST_F(HostileServiceTest, ASignInUserNestedWithinTheLimitIsStored) {
  HostileService service{HttpClient::Limits{}};
  const int levels = kMaxJsonDepth - 4;  // the reply, "data" and "user" hold it
  service.serve(R"({"success":true,"data":{"token":"t","user":{"a":)" + deep(levels) + "}}}");
  EXPECT_TRUE(service.login().read);
  EXPECT_TRUE(service.prefs.contains(QStringLiteral("user_data")));
}

// --- Replies larger than their request fetches.

struct SizeCase {
  const char* name;
  QByteArray prefix;  // a JSON object without its closing brace; padded to size
  std::function<qint64(const HttpClient::Limits&)> cap;
  std::function<Outcome(HostileService&)> run;
  const char* failure;  // what the failure says or logs past the cap
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// `prefix` closed with a padding member so that the whole is `size` bytes.
QByteArray padded(const QByteArray& prefix, qint64 size) {
  const QByteArray open = prefix + ",\"pad\":\"";
  return open + QByteArray(size - open.size() - 2, 'p') + "\"}";
}

class OversizedReply : public HostileServiceTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OversizedReply, IsReadUpToItsCapAndRefusedPastIt) {
  for (const bool withLength : {true, false}) {
    SCOPED_TRACE(withLength ? "with a Content-Length" : "ended by closing the connection");
    for (const qint64 extra : {0, 1, 1000000}) {
      SCOPED_TRACE(extra);
      HostileService service;
      const qint64 size = GetParam().cap(service.http.limits()) + extra;
      service.serve(padded(GetParam().prefix, size), 200, withLength);
      const Outcome outcome = GetParam().run(service);
      if (extra == 0) {
        EXPECT_TRUE(outcome.read) << outcome.failure.left(300).toStdString();
      } else {
        EXPECT_FALSE(outcome.read);
        EXPECT_TRUE(outcome.failure.contains(QString::fromLatin1(GetParam().failure)))
            << outcome.failure.left(300).toStdString();
        EXPECT_TRUE(outcome.failure.contains(QStringLiteral("the reply is larger than %1 bytes").arg(size - extra)))
            << outcome.failure.left(300).toStdString();
      }
    }
  }
}

const SizeCase kSizeCases[] = {
    {"SignIn", R"({"success":true,"data":{"token":"t","user":{"name":"n"}})",
     [](const HttpClient::Limits& l) { return l.standardBytes; }, &HostileService::login, "Network error: "},
    {"ExportStatus", R"({"data":{"can_export":false})", [](const HttpClient::Limits& l) { return l.standardBytes; },
     &HostileService::exportStatus, ""},
    {"Me", R"({"success":true,"data":{"user":{"profile":{"preferences":{"quran_reader":{"font_id":"amiri"}}}}})",
     [](const HttpClient::Limits& l) { return l.profileBytes; }, &HostileService::download,
     "AthkaarPreferencesSync.syncFromApi error"},
    {"Upload", R"({"success":true)", [](const HttpClient::Limits& l) { return l.profileBytes; }, &HostileService::upload,
     "AthkaarPreferencesSync.saveToApi error"},
    {"Export", R"({"success":true,"data":{"a":1})", [](const HttpClient::Limits& l) { return l.exportBytes; },
     &HostileService::exportData, ""},
    {"Version", R"({"success":true,"version":"9.9.9","download_url":"https://x.test/k.exe")",
     [](const HttpClient::Limits& l) { return l.versionBytes; }, &HostileService::version,
     "UpdateCheck: version request failed"},
};

INSTANTIATE_TEST_SUITE_P(Replies, OversizedReply, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The caps of a real build fit what each request fetches.
TEST(HttpClientLimits, EachRequestHasACapThatFitsWhatItFetches) {
  const HttpClient::Limits limits;
  EXPECT_EQ(limits.versionBytes, 64 * 1024);
  EXPECT_EQ(limits.standardBytes, 1024 * 1024);
  // The account's lists must fit the preference file they are stored in.
  EXPECT_GE(limits.profileBytes, PreferenceStore::kMaxFileSize);
  EXPECT_GE(limits.exportBytes, limits.profileBytes);
  EXPECT_LE(limits.exportBytes, 16 * 1024 * 1024);
}

}  // namespace
}  // namespace kaltor
