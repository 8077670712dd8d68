// The authentication operations against a real loopback server: request
// bodies and headers, the reading of replies whatever their status, the
// stored sign-in and the move of an old preference token to the keyring.
#include "account_api.h"
#include "account_test_support.h"
#include "scripted_server.h"

#include "account/auth_service.h"
#include "account/stored_sign_in.h"
#include "account/local_account_data.h"
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <optional>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using test::kAccountApi;
using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

// Drives AuthService over real HTTP against a scripted loopback server and checks both what was
// sent and what was left behind. run() starts an operation and turns the event loop until its
// result comes; the recorded requests, the keyring and the preference file then show the effects.
// Tables cover replies, unusable tokens and stored users, and the other tests follow a sign-in
// through storing, moving, reading and removal. The token belongs in the keyring under auth_token,
// the user in the preferences under user_data and the account's hash under auth_account.
const char kNetworkError[] = "Network error: ";

// googletest builds the fixture anew for each test, so requests, keyring entries and preferences
// do not carry over. The members are built in the order of their declaration: the stores come
// before signIn, and server, http and signIn before the service that is made from them.
class AuthServiceTest : public ::testing::Test {
 protected:

  AuthServiceTest()
      : prefs(temp.open()),
        http(nullptr),
        signIn(keyring, prefs),
        service(http, ApiConfig{server.origin(), true}, signIn) {}

  // Turns an asynchronous operation into a plain call. `op` has to hand the callback it receives
  // to the service. If no answer comes in time, the expectation fails and an empty result is
  // returned, so the caller's checks never read an unset optional.
  AuthResult run(const std::function<void(AuthService&, AuthService::Done)>& op) {
    std::optional<AuthResult> result;
    op(service, [&](const AuthResult& r) { result = r; });
    EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    return result.value_or(AuthResult{});
  }

  void answer(int status, const QByteArray& body, int delayMs = 0) {
    // Captured by copy: the handler outlives this call and answers every request until another one
    // is set.
    server.setHandler([=](const ServerRequest&) { return ServerResponse::json(status, body, delayMs); });
  }

  std::optional<QString> storedToken() {
    std::optional<StoredSignIn::TokenResult> r;
    // A second StoredSignIn over the same stores, because signIn keeps a token once it has read it
    // and would answer from memory. A new one has to go to the keyring and the preferences.
    StoredSignIn fresh(keyring, prefs);
    fresh.getToken([&](const StoredSignIn::TokenResult& t) { r = t; });
    EXPECT_TRUE(test::waitUntil([&] { return r.has_value(); }));
    // No token stored and no answer in time both give none; only the second also fails the
    // expectation above.
    return r ? r->token : std::nullopt;
  }

  ScriptedServer server;
  test::TempPrefs temp;
  PreferenceStore& prefs;
  test::MemoryCredentialStore keyring;
  HttpClient http;
  StoredSignIn signIn;
  AuthService service;
};

// The message is a JSON value and need not be a string, so its type is checked before
// get<std::string>(), which throws on any other type.
bool isNetworkError(const AuthResult& r) {
  return !r.success && r.message && r.message->is_string() &&
         QString::fromStdString(r.message->get<std::string>()).startsWith(QLatin1String(kNetworkError));
}

std::string messageOf(const AuthResult& r) {
  return r.message && r.message->is_string() ? r.message->get<std::string>() : std::string("<none>");
}

// --- The reading of replies, the same for every operation.

enum class Op { Login, Register, Forgot, Reset, Verify, Resend, RequestDeletion, ConfirmDeletion };

// Gives each operation fixed arguments, which the table of requests expects to find again in the
// bodies. The argument orders differ: resetPassword takes the password before the token, and
// verifyEmail takes the hash "h" before the user id "1".
void start(AuthService& s, Op op, AuthService::Done done) {
  const QString email = QStringLiteral("a@b.c");
  switch (op) {
    case Op::Login:
      return s.login(email, QStringLiteral("pw"), std::move(done));
    case Op::Register:
      return s.registerAccount(email, QStringLiteral("N"), QStringLiteral("pw"), std::move(done));
    case Op::Forgot:
      return s.forgotPassword(email, std::move(done));
    case Op::Reset:
      return s.resetPassword(email, QStringLiteral("pw"), QStringLiteral("t"), std::move(done));
    case Op::Verify:
      return s.verifyEmail(QStringLiteral("h"), QStringLiteral("1"), std::move(done));
    case Op::Resend:
      return s.resendVerification(email, std::move(done));
    case Op::RequestDeletion:
      return s.requestAccountDeletion(email, std::move(done));
    case Op::ConfirmDeletion:
      return s.confirmAccountDeletion(email, QStringLiteral("t"), std::move(done));
  }
}

struct ReplyCase {
  const char* name;
  Op op;
  int status;
  QByteArray contentType;
  QByteArray body;
  bool success;
  const char* message;  // nullptr: absent; "NET": a "Network error: " text
  bool errors;          // `errors` present
  bool data;            // `data` present
};

// googletest finds this function through the namespace of the type, so it must stay beside
// ReplyCase. A failure then prints the case name and not the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class AuthReplyTest : public AuthServiceTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(AuthReplyTest, ReadsTheReplyAsTheOperationSays) {
  const ReplyCase& c = GetParam();
  // Capturing by reference is enough here, because the parameter outlives the wait inside run().
  server.setHandler([&](const ServerRequest&) { return ServerResponse::typed(c.status, c.contentType, c.body); });
  const AuthResult r = run([&](AuthService& s, AuthService::Done d) { start(s, c.op, std::move(d)); });
  EXPECT_EQ(r.success, c.success);
  if (!c.message) {
    EXPECT_FALSE(r.message.has_value()) << messageOf(r);
  } else if (QByteArray(c.message) == "NET") {
    // Only the prefix is compared; the words after it depend on what went wrong.
    EXPECT_TRUE(isNetworkError(r)) << messageOf(r);
  } else {
    EXPECT_EQ(messageOf(r), std::string(c.message));
  }
  EXPECT_EQ(r.errors.has_value(), c.errors);
  EXPECT_EQ(r.data.has_value(), c.data);
}

const QByteArray kJson = "application/json";
// The name holds a letter outside ASCII, so the test of the stored user also shows that UTF-8
// survives from the reply to the preferences.
const QByteArray kSignedIn = R"({"success":true,"data":{"token":"tok-1","user":{"id":7,"name":"Ä"}}})";

// The rows hold several rules apart. A body that is not a JSON object in valid UTF-8 is a network
// error, even with status 200. Sign-in needs 200 and registration 201 besides success true, so a
// complete sign-in with 201 still ends as "Login failed"; forgot and reset go by success alone,
// even with 500. The string "true" is not the boolean true and counts as failure. A missing
// message gets the operation's default, even on success, except for a successful sign-in, where it
// stays absent.
INSTANTIATE_TEST_SUITE_P(
    Replies, AuthReplyTest,
    ::testing::Values(
        ReplyCase{"html_500_is_a_network_error", Op::Login, 500, "text/html", "<html>Server Error</html>", false, "NET",
                  false, false},
        ReplyCase{"html_500_forgot_password", Op::Forgot, 500, "text/html", "<html>oops</html>", false, "NET", false,
                  false},
        ReplyCase{"empty_list_200_is_a_network_error", Op::Login, 200, kJson, "[]", false, "NET", false, false},
        ReplyCase{"null_body_is_a_network_error", Op::Resend, 200, kJson, "null", false, "NET", false, false},
        ReplyCase{"invalid_utf8_is_a_network_error", Op::Forgot, 200, kJson,
                  "{\"success\":true,\"message\":\"\xc3\x28\"}", false, "NET", false, false},
        ReplyCase{"422_with_message_and_errors", Op::Login, 422, kJson,
                  R"({"success":false,"message":"The given data was invalid.","errors":{"email":["taken"]}})", false,
                  "The given data was invalid.", true, false},
        ReplyCase{"422_reset_passes_errors", Op::Reset, 422, kJson,
                  R"({"success":false,"message":"Invalid token","errors":{"token":["bad"]}})", false, "Invalid token",
                  true, false},
        ReplyCase{"login_401_without_errors", Op::Login, 401, kJson, R"({"success":false,"message":"Wrong password"})",
                  false, "Wrong password", false, false},
        ReplyCase{"login_200_success_false_default", Op::Login, 200, kJson, R"({"success":false})", false,
                  "Login failed", false, false},
        ReplyCase{"login_success_without_message", Op::Login, 200, kJson, kSignedIn, true, nullptr, false, true},
        ReplyCase{"login_success_201_is_a_failure", Op::Login, 201, kJson, kSignedIn, false, "Login failed", false,
                  false},
        ReplyCase{"login_success_without_token", Op::Login, 200, kJson, R"({"success":true,"data":{"user":{}}})", false,
                  "NET", false, false},
        ReplyCase{"login_success_with_number_token", Op::Login, 200, kJson,
                  R"({"success":true,"data":{"token":5,"user":{}}})", false, "NET", false, false},
        ReplyCase{"register_200_is_a_failure", Op::Register, 200, kJson,
                  R"({"success":true,"message":"Registered","data":{}})", false, "Registered", false, false},
        ReplyCase{"register_200_default", Op::Register, 200, kJson, R"({"success":true})", false, "Registration failed",
                  false, false},
        ReplyCase{"register_201_success", Op::Register, 201, kJson,
                  R"({"success":true,"message":"Check your mail","data":{"user":{}}})", true, "Check your mail", false,
                  true},
        ReplyCase{"reset_request_500_success_true", Op::Forgot, 500, kJson, R"({"success":true})", true,
                  "Failed to send reset email", false, false},
        ReplyCase{"forgot_200_without_success", Op::Forgot, 200, kJson, R"({"message":"Sent"})", false, "Sent", false,
                  false},
        ReplyCase{"reset_500_success_true", Op::Reset, 500, kJson, R"({"success":true,"message":"Reset"})", true,
                  "Reset", false, false},
        ReplyCase{"verify_default", Op::Verify, 400, kJson, R"({"success":false})", false, "Verification failed", false,
                  false},
        ReplyCase{"resend_default", Op::Resend, 200, kJson, R"({})", false, "Failed to resend verification", false,
                  false},
        ReplyCase{"request_deletion_default", Op::RequestDeletion, 200, kJson, R"({"success":"true"})", false,
                  "Failed to send account deletion email", false, false},
        ReplyCase{"confirm_deletion_success_default", Op::ConfirmDeletion, 200, kJson, R"({"success":true})", true,
                  "Account deleted", false, false},
        ReplyCase{"confirm_deletion_failure_default", Op::ConfirmDeletion, 410, kJson, R"({"success":false})", false,
                  "Deletion failed", false, false},
        ReplyCase{"arabic_message_without_charset", Op::Forgot, 200, kJson,
                  "{\"success\":false,\"message\":\"\xd8\xae\xd8\xb7\xd8\xa3\"}", false, "\xd8\xae\xd8\xb7\xd8\xa3",
                  false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthServiceTest, AReplyAfterTheTimeLimitIsANetworkErrorAndChangesNothing) {
  // The reply is held until the limit has passed: it can only come late.
  server.setHandler([](const ServerRequest&) { return ServerResponse::heldJson(200, kSignedIn); });
  // Short limits, set before the request starts, so it runs out while the server still holds the
  // reply.
  http.setLimits(HttpClient::Limits{200, 400});
  const AuthResult r = run([](AuthService& s, AuthService::Done d) { s.login("a@b.c", "pw", std::move(d)); });
  EXPECT_TRUE(isNetworkError(r)) << messageOf(r);
  // Only now does the server send its complete, successful sign-in. Waiting until no connection is
  // open, and then turning the event loop once more, gives the late reply its chance to store
  // something before the stores are checked.
  server.release();
  ASSERT_TRUE(test::waitUntil([&] { return server.openCount() == 0; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(keyring.entries.isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthServiceTest, AMessageThatIsNotATextIsPassedOn) {
  answer(200, R"({"success":false,"message":42})");
  const AuthResult r = run([](AuthService& s, AuthService::Done d) { s.login("a@b.c", "pw", std::move(d)); });
  EXPECT_FALSE(r.success);
  ASSERT_TRUE(r.message.has_value());
  // Compared as JSON, so 42 has to arrive as a number and not as the text "42".
  EXPECT_EQ(*r.message, Json(42));
}

// --- Requests.

TEST_F(AuthServiceTest, RequestsGoToTheirPathsWithBodiesInOrder) {
  // One reply serves all rows and the results are ignored: registration, for one, fails on a 200.
  // Only the recorded requests count here.
  answer(200, R"({"success":true})");
  struct Row {
    Op op;
    QByteArray path;
    QByteArray body;
  };
  // The bodies are compared byte for byte, so the order of the keys matters as well as the values.
  // The one password argument goes out twice, the second time as password_confirmation.
  const Row rows[] = {
      {Op::Login, "/login", R"({"email":"a@b.c","password":"pw"})"},
      {Op::Register, "/register", R"({"email":"a@b.c","password":"pw","password_confirmation":"pw","name":"N"})"},
      {Op::Forgot, "/forgot-password", R"({"email":"a@b.c"})"},
      {Op::Reset, "/reset-password", R"({"email":"a@b.c","token":"t","password":"pw","password_confirmation":"pw"})"},
      {Op::Verify, "/verify-email", R"({"userId":"1","hash":"h"})"},
      {Op::Resend, "/resend-verification", R"({"email":"a@b.c"})"},
      {Op::RequestDeletion, "/request-account-deletion", R"({"email":"a@b.c"})"},
      {Op::ConfirmDeletion, "/confirm-account-deletion", R"({"email":"a@b.c","token":"t"})"},
  };
  for (const Row& row : rows) {
    run([&](AuthService& s, AuthService::Done d) { start(s, row.op, std::move(d)); });
    // run() returns only after the reply or the end of its wait, so the last request is the one of
    // this row.
    const ServerRequest sent = server.requests().last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, kAccountApi + row.path);
    EXPECT_EQ(sent.body, row.body) << row.path.constData();
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    // These operations go out without a token; logout, tested further down, is the one that sends
    // it.
    EXPECT_FALSE(sent.hasHeader("Authorization"));
  }
}

TEST_F(AuthServiceTest, EmailsAndNamesAreTrimmedWhereTheFormsTrimThem) {
  answer(200, R"({"success":false})");
  // The address loses its blanks and the line feed, while the password keeps the blanks on both
  // sides, as they may belong to it.
  run([](AuthService& s, AuthService::Done d) { s.login(" a@b.c \n", " pw ", std::move(d)); });
  EXPECT_EQ(server.requests().last().body, R"({"email":"a@b.c","password":" pw "})");
  // Registration trims the name as well: " N " goes out as "N".
  run([](AuthService& s, AuthService::Done d) { s.registerAccount(" a@b.c", " N ", "pw", std::move(d)); });
  EXPECT_EQ(server.requests().last().body,
            R"({"email":"a@b.c","password":"pw","password_confirmation":"pw","name":"N"})");
}

// --- The stored sign-in.

TEST_F(AuthServiceTest, ASignInStoresTheTokenInTheKeyringAndTheUserInThePreferences) {
  answer(200, kSignedIn);
  const AuthResult r = run([](AuthService& s, AuthService::Done d) { s.login("a@b.c", "pw", std::move(d)); });
  ASSERT_TRUE(r.success);
  EXPECT_EQ(keyring.entries.value(QStringLiteral("auth_token")), QStringLiteral("tok-1"));
  EXPECT_EQ(prefs.getString(QStringLiteral("user_data")), QStringLiteral(R"({"id":7,"name":"Ä"})"));
  // Searching the text of the file finds the token under whatever key it might have been written.
  EXPECT_FALSE(temp.fileText().contains("tok-1"));
  // The quotes belong to the search: a bare pw could turn up inside some other text.
  EXPECT_FALSE(temp.fileText().contains("\"pw\""));
  // The whole list is compared, so a sign-in may touch the keyring just once, with neither a read
  // nor a removal around the write.
  EXPECT_EQ(keyring.operations, QStringList{QStringLiteral("write auth_token")});
}

TEST_F(AuthServiceTest, ASignInWhoseTokenCannotBeStoredFailsAndKeepsNoUser) {
  // The server accepts this sign-in, so the keyring alone makes it fail. The result still carries
  // the "Network error: " prefix.
  keyring.failWrites = true;
  answer(200, kSignedIn);
  const AuthResult r = run([](AuthService& s, AuthService::Done d) { s.login("a@b.c", "pw", std::move(d)); });
  EXPECT_TRUE(isNetworkError(r));
  // The user must not stay behind without its token, as that would leave half a sign-in on the
  // device.
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

// The token goes into the Authorization header of every later request: one
// that a header cannot carry as it is fails the sign-in with the generic text.
struct TokenCase {
  const char* name;
  // Not a const char*, because one case has a NUL in the middle, where a C string would end.
  std::string token;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class UnsafeTokenTest : public AuthServiceTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(UnsafeTokenTest, IsRefusedAtSignInAndNeverStored) {
  // dump() escapes line breaks, tabs and NUL, so the body is valid JSON and such a token regains
  // its raw form only when the reply is parsed. The refusal therefore has to look at the parsed
  // value.
  const Json reply = {
      {"success", true}, {"message", "Welcome"}, {"data", {{"token", GetParam().token}, {"user", {{"id", 1}}}}}};
  answer(200, QByteArray::fromStdString(reply.dump()));
  test::LogCapture log;
  const AuthResult r = run([](AuthService& s, AuthService::Done d) { s.login("a@b.c", "pw", std::move(d)); });
  EXPECT_FALSE(r.success);
  // The reply says "Welcome", but the result carries the default text: a refused sign-in must not
  // show the message of a successful one.
  EXPECT_EQ(messageOf(r), "Login failed");
  EXPECT_TRUE(keyring.entries.isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
  EXPECT_FALSE(prefs.contains(QStringLiteral("auth_account")));
  // The word comes from the token of the first case, so this line matters there: the refused token
  // must not reach the log.
  EXPECT_FALSE(log.any(QStringLiteral("Injected")));
}

// A line break could begin a header line of its own, as the first case tries; the other rows show
// that one unfit character anywhere in the token is enough. The NUL row gives the length 4
// explicitly, since a string built from the literal alone would end after "kt".
INSTANTIATE_TEST_SUITE_P(Tokens, UnsafeTokenTest,
                         ::testing::Values(TokenCase{"crlf_header_injection", "kt\r\nX-Injected: yes"},
                                           TokenCase{"line_feed", "kt\nx"}, TokenCase{"carriage_return", "kt\rx"},
                                           TokenCase{"nul", std::string("kt\0x", 4)}, TokenCase{"blank", "kt x"},
                                           TokenCase{"tab", "kt\tx"}, TokenCase{"delete", "kt\x7fx"},
                                           TokenCase{"non_ascii", "k\xc3\xb6t"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthServiceTest, ASignInRecordsTheAccountByAHashOfItsAddress) {
  answer(200, kSignedIn);
  ASSERT_TRUE(run([](AuthService& s, AuthService::Done d) { s.login(" A@B.c ", "pw", std::move(d)); }).success);
  const std::optional<QString> account = prefs.getString(QStringLiteral("auth_account"));
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(*account, LocalAccountData::accountKey(QStringLiteral("a@b.c")));
  EXPECT_FALSE(temp.fileText().contains("a@b.c")) << "the address itself is not kept";
  bool done = false;
  service.logout([&](const std::optional<QString>&) { done = true; });
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  // The record lasts only as long as the sign-in, so logout removes it together with the token and
  // the user.
  EXPECT_FALSE(prefs.contains(QStringLiteral("auth_account")));
}

TEST_F(AuthServiceTest, AConfirmedDeletionForgetsWhatWaitsForThatAccountOnly) {
  answer(200, R"({"success":true})");
  const auto key = [](const char* email) { return LocalAccountData::accountKey(QString::fromLatin1(email)).toStdString(); };
  // The same content is set aside for two accounts, so only the key can decide which entry is
  // dropped.
  const PreferenceStore::Json aside = {{"values", {{"quran_reader_font_size", 30.0}}}, {"pending", true}};
  for (const auto& [owner, dropped] : {std::pair{"x@y.z", true}, std::pair{"other@y.z", false}}) {
    SCOPED_TRACE(owner);
    // Written again in each pass, because the deletion in the pass before has already taken parts
    // of it away.
    ASSERT_TRUE(prefs.setValues({{QString::fromLatin1(LocalAccountData::kPendingKey), true},
                                 {QString::fromLatin1(LocalAccountData::kOwnerKey), key(owner)},
                                 {QString::fromLatin1(LocalAccountData::kSetAsideKey),
                                  {{key("x@y.z"), aside}, {key("third@y.z"), aside}}}}));
    ASSERT_TRUE(
        run([](AuthService& s, AuthService::Done d) { s.confirmAccountDeletion("X@y.z", "t", std::move(d)); }).success);
    EXPECT_EQ(prefs.contains(QString::fromLatin1(LocalAccountData::kPendingKey)), !dropped);
    // The owner stays in both passes: dropping the waiting changes clears the pending mark and not
    // the owner.
    EXPECT_EQ(prefs.getString(QString::fromLatin1(LocalAccountData::kOwnerKey)), QString::fromLatin1(key(owner).c_str()));
    const PreferenceStore::Json* left = prefs.value(QString::fromLatin1(LocalAccountData::kSetAsideKey));
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, (PreferenceStore::Json{{key("third@y.z"), aside}}));
  }
  // An older version's record of waiting changes is forgotten the same way.
  ASSERT_TRUE(prefs.setValues({{QString::fromLatin1(LocalAccountData::kPendingKey), true},
                               {QString::fromLatin1(LocalAccountData::kOlderOwnerKey), key("x@y.z")}},
                              {QString::fromLatin1(LocalAccountData::kOwnerKey)}));
  ASSERT_TRUE(
      run([](AuthService& s, AuthService::Done d) { s.confirmAccountDeletion("x@y.z", "t", std::move(d)); }).success);
  EXPECT_FALSE(prefs.contains(QString::fromLatin1(LocalAccountData::kPendingKey)));
}

TEST_F(AuthServiceTest, AConfirmedDeletionRemovesTheStoredSignIn) {
  // Both halves are put in place directly, without a sign-in through this service, so the removal
  // cannot depend on anything a login left in memory.
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("old"));
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  answer(200, R"({"success":true})");
  const AuthResult r =
      run([](AuthService& s, AuthService::Done d) { s.confirmAccountDeletion("x@y.z", "t", std::move(d)); });
  EXPECT_TRUE(r.success);
  EXPECT_TRUE(keyring.entries.isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthServiceTest, LogoutSendsTheTokenAndClearsBoth) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  // Neither the 500 nor a body that is not JSON counts as an error. Once the server has answered,
  // the logout is complete, whatever the answer says.
  answer(500, "not json");
  // The outer optional tells that the callback has run, the inner one is the error it brought.
  // After a logout without trouble the outer one is set and the inner one empty.
  std::optional<std::optional<QString>> error;
  service.logout([&](const std::optional<QString>& e) { error = e; });
  ASSERT_TRUE(test::waitUntil([&] { return error.has_value(); }));
  EXPECT_FALSE(error->has_value());
  // An ASSERT and not an EXPECT, because the lines below read the first request and need it to
  // exist.
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].path, kAccountApi + "/logout");
  EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer tok");
  EXPECT_TRUE(server.requests()[0].body.isEmpty());
  EXPECT_TRUE(keyring.entries.isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthServiceTest, LogoutWithoutTokenSendsNothingAndRemovesTheUser) {
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  bool done = false;
  service.logout([&](const std::optional<QString>&) { done = true; });
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  // Without a token there is no sign-in to end on the server, but a user left in the preferences
  // is still cleared away.
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthServiceTest, OfflineLogoutLogsTheFailureAndClearsBoth) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  // Closed before the logout, so the request itself fails; the local removal must go on
  // regardless.
  server.close();
  test::LogCapture log;
  bool done = false;
  service.logout([&](const std::optional<QString>&) { done = true; });
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  EXPECT_TRUE(log.any(QStringLiteral("Logout API call failed: ")));
  // The log may name the failure but must not repeat the token from the Authorization header.
  EXPECT_FALSE(log.any(QStringLiteral("tok")));
  EXPECT_TRUE(keyring.entries.isEmpty());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthServiceTest, AKeyringThatCannotRemoveStillEndsTheSignInOnThisDevice) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  keyring.failRemoves = true;
  prefs.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
  answer(200, "{}");
  std::optional<std::optional<QString>> error;
  service.logout([&](const std::optional<QString>& e) { error = e; });
  ASSERT_TRUE(test::waitUntil([&] { return error.has_value(); }));
  EXPECT_TRUE(error->has_value());  // reported to the caller
  // The user goes even though the token could not be removed from the keyring. A token without a
  // user restores no sign-in at the next start, so the device is signed out all the same.
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

TEST_F(AuthServiceTest, AnOldPreferenceTokenMovesToTheKeyringWriteFirstRemoveAfter) {
  prefs.setString(QStringLiteral("auth_token"), QStringLiteral("legacy"));
  bool prefHeldDuringWrite = false;
  // The store calls this inside write(), before it inserts the entry, so the preference is looked
  // at while the keyring does not yet hold the token. Were it already gone, a write that then
  // failed would lose the token.
  keyring.onWrite = [&](const QString&) { prefHeldDuringWrite = prefs.contains(QStringLiteral("auth_token")); };
  EXPECT_EQ(storedToken(), QStringLiteral("legacy"));
  EXPECT_TRUE(prefHeldDuringWrite);
  EXPECT_EQ(keyring.entries.value(QStringLiteral("auth_token")), QStringLiteral("legacy"));
  EXPECT_FALSE(prefs.contains(QStringLiteral("auth_token")));
  // Reads the file as well, since a removal that stayed in memory would leave the token on disk.
  EXPECT_FALSE(temp.fileText().contains("legacy"));
}

TEST_F(AuthServiceTest, ALeftoverPreferenceTokenBesideTheKeyringsIsRemoved) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("current"));
  prefs.setString(QStringLiteral("auth_token"), QStringLiteral("legacy"));
  // The keyring wins: the old token is neither returned nor written over the current one, and its
  // preference is only cleared away.
  EXPECT_EQ(storedToken(), QStringLiteral("current"));
  EXPECT_FALSE(prefs.contains(QStringLiteral("auth_token")));
  EXPECT_EQ(keyring.entries.value(QStringLiteral("auth_token")), QStringLiteral("current"));
}

TEST_F(AuthServiceTest, AKeyringFailureDuringTheMoveLeavesThePreference) {
  prefs.setString(QStringLiteral("auth_token"), QStringLiteral("legacy"));
  // Reading still works and finds no entry, so the move gets as far as the write and fails there.
  keyring.failWrites = true;
  std::optional<StoredSignIn::TokenResult> r;
  signIn.getToken([&](const StoredSignIn::TokenResult& t) { r = t; });
  ASSERT_TRUE(test::waitUntil([&] { return r.has_value(); }));
  EXPECT_FALSE(r->ok);
  // The only copy stays where it was, so a later attempt starts from the same state.
  EXPECT_EQ(prefs.getString(QStringLiteral("auth_token")), QStringLiteral("legacy"));
}

TEST_F(AuthServiceTest, TheTokenIsReadFromTheKeyringOnce) {
  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  // Three reads through the same object: the first asks the keyring, and the other two must be
  // answered from the token it kept.
  for (int i = 0; i < 3; ++i) {
    std::optional<QString> token;
    bool done = false;
    signIn.readAuthToken([&](const std::optional<QString>& t) {
      token = t;
      done = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(token, QStringLiteral("tok"));
  }
  EXPECT_EQ(keyring.operations.count(QStringLiteral("read auth_token")), 1);
}

TEST_F(AuthServiceTest, ReadAuthTokenTurnsAFailureIntoNone) {
  // getToken() can report a failure through its ok field. readAuthToken() has no such field, so
  // its caller sees a locked keyring just as it sees a keyring without a token.
  keyring.failReads = true;
  bool done = false;
  // Starts with a value, so the last check shows that the callback really delivered none and not
  // that the variable was empty all along.
  std::optional<QString> token = QStringLiteral("x");
  signIn.readAuthToken([&](const std::optional<QString>& t) {
    token = t;
    done = true;
  });
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  EXPECT_FALSE(token.has_value());
}

// ok and present are separate because having no user is a valid state: ok without a user means
// nobody is stored, while not ok means the stored text cannot be used.
struct UserCase {
  const char* stored;  // nullptr: absent
  bool ok;
  bool present;
};

class StoredUserTest : public AuthServiceTest, public ::testing::WithParamInterface<UserCase> {};

TEST_P(StoredUserTest, ReadsTheStoredUser) {
  if (GetParam().stored) prefs.setString(QStringLiteral("user_data"), QString::fromUtf8(GetParam().stored));
  const StoredSignIn::UserResult r = signIn.getUser();
  EXPECT_EQ(r.ok, GetParam().ok);
  EXPECT_EQ(r.user.has_value(), GetParam().present);
  // The error text is asked for only on failure; a missing user needs none.
  if (!r.ok) {
    EXPECT_FALSE(r.error.isEmpty());
  }
}

// An absent value and the JSON null both mean no user, without an error. An array and a bare
// string parse well but are not objects, so they fail just like text that is not JSON.
INSTANTIATE_TEST_SUITE_P(Users, StoredUserTest,
                         ::testing::Values(UserCase{nullptr, true, false}, UserCase{"null", true, false},
                                           UserCase{R"({"id":1})", true, true}, UserCase{"[]", false, false},
                                           UserCase{"not json", false, false}, UserCase{"\"text\"", false, false}));

}  // namespace
}  // namespace kaltor
