// The HTTP client against a real loopback server: replies of any status,
// charset decoding, the total time limit, redirects and cookies.
#include "account_test_support.h"
#include "scripted_server.h"

#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <optional>

namespace kaltor {
namespace {

using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

// Each test scripts a loopback server with a handler, sends requests through an HttpClient, and
// checks the reply given to the callback and the requests the server recorded. Callbacks run on
// the event loop, so a test has to pump it with waitUntil before it looks at a result. fetch does
// this for a single request; tests with held replies, several requests at once or a context object
// call the verbs directly. Handlers and callbacks capture locals by reference, which therefore
// have to live until the waiting is over.
class HttpClientTest : public ::testing::Test {
 protected:

  // Sends one request and waits for its reply.
  HttpReply fetch(HttpClient& client, const QUrl& url, const HttpHeaders& headers = HttpClient::jsonHeaders()) {
    std::optional<HttpReply> reply;
    client.get(url, headers, HttpClient::Limit::Standard, nullptr, [&](const HttpReply& r) { reply = r; });
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_TRUE(test::waitUntil([&] { return reply.has_value(); }));
    // If the wait timed out, a default reply is returned rather than reading an empty optional,
    // and the caller's checks still run.
    return reply.value_or(HttpReply{});
  }

  // The path is appended to the origin as it stands, so it has to begin with a slash.
  QUrl url(const ScriptedServer& server, const char* path = "/x") const { return QUrl(server.origin() + path); }
};

// The name becomes part of the test's name, where GoogleTest wants only letters, digits and
// underscores. A row that must fail leaves text empty, and it is not compared.
struct DecodeCase {
  const char* name;
  QByteArray contentType;
  QByteArray body;
  bool ok;
  QString text;  // when ok
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is what adds GetParam: the fixture derives from the plain Test class, which
// has none.
class HttpDecodeTest : public HttpClientTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(HttpDecodeTest, DecodesByTheReplysCharset) {
  const DecodeCase& c = GetParam();
  ScriptedServer server([&](const ServerRequest&) { return ServerResponse::typed(200, c.contentType, c.body); });
  HttpClient client;
  const HttpReply reply = fetch(client, url(server));
  EXPECT_EQ(reply.ok, c.ok) << reply.error.toStdString();
  if (c.ok) {
    EXPECT_EQ(reply.body, c.text);
    EXPECT_EQ(reply.status, 200);
  } else {
    // The wording of the error is left open; a failed decode only has to carry some text.
    EXPECT_FALSE(reply.error.isEmpty());
  }
}

// Bodies are written as byte escapes, expected texts as characters. The two euro rows tell a named
// charset from the Latin-1 fallback: 0x80 is the euro sign in windows-1252 and 0xA4 is in
// ISO-8859-15, while Latin-1 gives both another meaning. In the first invalid row 0xC3 opens a
// two-byte UTF-8 sequence that 0x28 cannot continue. JSON without a charset is read as UTF-8, yet
// JSON with an unknown charset falls back to Latin-1.
INSTANTIATE_TEST_SUITE_P(
    Charsets, HttpDecodeTest,
    ::testing::Values(
        DecodeCase{"arabic_utf8_json_without_charset", "application/json",
                   "{\"name\":\"\xd9\x85\xd8\xad\xd9\x85\xd8\xaf\"}", true, QStringLiteral("{\"name\":\"محمد\"}")},
        DecodeCase{"accented_utf8_json_without_charset", "application/json", "\"Jos\xc3\xa9\"", true,
                   QStringLiteral("\"José\"")},
        DecodeCase{"invalid_utf8_json_fails", "application/json", "{\"name\":\"\xc3\x28\"}", false, {}},
        DecodeCase{"invalid_utf8_named_charset_fails", "application/json; charset=utf-8", "\xff\xfe\xfd", false, {}},
        DecodeCase{"windows_1252_charset", "text/plain; charset=windows-1252", "caf\xe9 \x80", true,
                   QStringLiteral("café €")},
        DecodeCase{"quoted_charset_parameter", "application/json; charset=\"ISO-8859-15\"", "\"\xa4\"", true,
                   QStringLiteral("\"€\"")},
        DecodeCase{"html_without_charset_is_latin1", "text/html", "<p>caf\xe9</p>", true,
                   QStringLiteral("<p>café</p>")},
        DecodeCase{"unknown_charset_is_latin1", "application/json; charset=x-no-such", "\"\xe9\"", true,
                   QStringLiteral("\"é\"")}),
    [](const auto& info) { return std::string(info.param.name); });

// ok says that a reply came and could be read, not that the service agreed; a caller has to look
// at status as well.
TEST_F(HttpClientTest, ErrorStatusesAreOrdinaryReplies) {
  for (int status : {500, 422, 401, 404}) {
    ScriptedServer server([&](const ServerRequest&) {
      return ServerResponse::typed(status, "text/html", "<html><body>Server Error</body></html>");
    });
    HttpClient client;
    const HttpReply reply = fetch(client, url(server));
    EXPECT_TRUE(reply.ok) << status;
    EXPECT_EQ(reply.status, status);
    EXPECT_EQ(reply.body, QStringLiteral("<html><body>Server Error</body></html>"));
  }
}

TEST_F(HttpClientTest, ARefusedConnectionIsAFailureWithoutStatus) {
  quint16 port;
  {
    // This server only supplies a port number that was free a moment ago. It is gone at the end of
    // the block, so nothing should be listening when the client connects.
    ScriptedServer server;
    port = server.port();
  }
  HttpClient client;
  const HttpReply reply = fetch(client, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
  EXPECT_FALSE(reply.ok);
  // Zero is not an HTTP status, so it marks a request that got no reply.
  EXPECT_EQ(reply.status, 0);
  EXPECT_FALSE(reply.error.isEmpty());
}

TEST_F(HttpClientTest, TheTimeLimitCoversTheWholeReplyAndALateReplyChangesNothing) {
  // Held replies: whatever the machine's speed, they come after the limit.
  ScriptedServer server([](const ServerRequest&) { return ServerResponse::heldJson(200, "{\"success\":true}"); });
  HttpClient client;
  // The first number limits Standard requests and the second Export ones, so this request fails
  // after 200 ms.
  client.setLimits(HttpClient::Limits{200, 400});
  // A counter, not a flag, so that a second call of the callback would show.
  int calls = 0;
  HttpReply reply;
  client.get(url(server), HttpClient::jsonHeaders(), HttpClient::Limit::Standard, nullptr, [&](const HttpReply& r) {
    ++calls;
    reply = r;
  });
  ASSERT_TRUE(test::waitUntil([&] { return calls > 0; }));
  EXPECT_FALSE(reply.ok);
  EXPECT_FALSE(reply.error.isEmpty());
  // The reply is let go only after the failure was seen, so the order is fixed by the test and not
  // by timing.
  server.release();
  ASSERT_TRUE(test::waitUntil([&] { return server.openCount() == 0; }));
  // The server having finished does not mean the client has handled its side. One more pass of the
  // event loop gives a second callback its chance before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, TheExportLimitIsTheLongerOne) {
  // Both replies are held; the standard request's limit passes first, and
  // the export request, started with it, is still waiting then.
  ScriptedServer server([](const ServerRequest&) { return ServerResponse::heldJson(200, "{}"); });
  HttpClient client;
  client.setLimits(HttpClient::Limits{200, test::kHangGuardMs});
  std::optional<HttpReply> standard, exported;
  client.get(url(server, "/s"), HttpClient::jsonHeaders(), HttpClient::Limit::Standard, nullptr,
             [&](const HttpReply& r) { standard = r; });
  client.get(url(server, "/e"), HttpClient::jsonHeaders(), HttpClient::Limit::Export, nullptr,
             [&](const HttpReply& r) { exported = r; });
  // The export request must have reached the server too; otherwise its missing reply would say
  // nothing about its limit.
  ASSERT_TRUE(test::waitUntil([&] { return standard.has_value() && !server.requestsTo("/e").isEmpty(); }));
  EXPECT_FALSE(standard->ok);
  EXPECT_FALSE(exported.has_value());
  server.release();
  ASSERT_TRUE(test::waitUntil([&] { return exported.has_value(); }));
  EXPECT_TRUE(exported->ok) << exported->error.toStdString();
}

TEST_F(HttpClientTest, ARedirectIsAReplyAndTheTokenNeverReachesTheOtherOrigin) {
  // Declared before the server because that server's handler reads its origin.
  ScriptedServer elsewhere;
  ScriptedServer server([&](const ServerRequest&) {
    ServerResponse r = ServerResponse::json(302, "{}");
    r.headers.append(qMakePair(QByteArray("Location"), (elsewhere.origin() + QStringLiteral("/steal")).toUtf8()));
    return r;
  });
  HttpClient client;
  const HttpReply reply = fetch(client, url(server, "/me"), HttpClient::authHeaders(QStringLiteral("secret-token")));
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(reply.status, 302);
  // The 302 itself was the reply: nothing was followed before it came.
  EXPECT_TRUE(elsewhere.requests().isEmpty());
  // The token did go to the origin that was asked, so the empty list above is not just the result
  // of a request without one.
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].header("Authorization"), QByteArray("Bearer secret-token"));
}

TEST_F(HttpClientTest, ACookieIsNeitherKeptNorSentBack) {
  ScriptedServer server([](const ServerRequest&) {
    ServerResponse r = ServerResponse::json(200, "{}");
    r.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc; Path=/")));
    return r;
  });
  HttpClient client;
  // The cookie's path is / and both requests go to one origin through one client, so a client that
  // kept cookies would send this one with /b.
  fetch(client, url(server, "/a"));
  fetch(client, url(server, "/b"));
  ASSERT_EQ(server.requests().size(), 2);
  EXPECT_FALSE(server.requests()[1].hasHeader("Cookie"));
}

TEST_F(HttpClientTest, RequestsCarryTheirVerbHeadersAndBody) {
  ScriptedServer server;
  HttpClient client;
  int done = 0;
  client.post(url(server, "/p"), HttpClient::jsonHeaders(), QByteArray("{\"a\":\"b\"}"), nullptr,
              [&](const HttpReply&) { ++done; });
  client.post(url(server, "/n"), HttpClient::authHeaders(QStringLiteral("t")), std::nullopt, nullptr,
              [&](const HttpReply&) { ++done; });
  client.put(url(server, "/u"), HttpClient::authHeaders(QStringLiteral("t")), QByteArray("{}"), nullptr,
             [&](const HttpReply&) { ++done; });
  // The three requests overlap and may arrive in any order, so the checks below look them up by
  // path, not by position.
  ASSERT_TRUE(test::waitUntil([&] { return done == 3; }));
  // value(0) gives a default request when none was recorded, so the checks fail instead of
  // indexing an empty list.
  const auto post = server.requestsTo("/p").value(0);
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.body, "{\"a\":\"b\"}");
  EXPECT_EQ(post.header("Content-Type"), "application/json");
  EXPECT_EQ(post.header("Accept"), "application/json");
  EXPECT_FALSE(post.hasHeader("Authorization"));
  const auto bare = server.requestsTo("/n").value(0);
  EXPECT_TRUE(bare.body.isEmpty());
  EXPECT_EQ(bare.header("Authorization"), "Bearer t");
  EXPECT_EQ(server.requestsTo("/u").value(0).method, "PUT");
}

// A header value with a line break would end the header early: the rest
// would reach the service as headers of its own. No verb sends one.
TEST_F(HttpClientTest, AHeaderWithALineBreakOrNulIsNeverSent) {
  ScriptedServer server;
  HttpClient client;
  // The NUL value is joined from pieces because a QByteArray made from a plain literal ends at the
  // first NUL.
  const QByteArray values[] = {"kt\r\nX-Injected: yes", "kt\nX-Injected: yes", "kt\rX-Injected: yes",
                               QByteArray("kt") + '\0' + "X-Injected: yes"};
  for (const QByteArray& value : values) {
    const HttpHeaders headers = HttpClient::jsonHeaders() << qMakePair(QByteArray("Authorization"), "Bearer " + value);
    int calls = 0;
    bool synchronous = true;
    QList<HttpReply> replies;
    auto done = [&](const HttpReply& r) {
      ++calls;
      replies << r;
    };
    client.get(url(server, "/me"), headers, HttpClient::Limit::Standard, nullptr, done);
    client.post(url(server, "/logout"), headers, std::nullopt, nullptr, done);
    client.put(url(server, "/profile"), headers, "{}", nullptr, done);
    // Read before the event loop runs again: a callback made inside get, post or put would already
    // have raised the count.
    synchronous = calls > 0;
    ASSERT_TRUE(test::waitUntil([&] { return calls == 3; }));
    EXPECT_FALSE(synchronous) << "the failure arrives on the event loop, like a reply";
    for (const HttpReply& r : replies) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.status, 0);
      // The error has to name the header that was refused.
      EXPECT_TRUE(r.error.contains(QStringLiteral("Authorization"))) << r.error.toStdString();
    }
  }
  // Four values with three verbs make twelve refused requests, and none of them reached the
  // server.
  EXPECT_TRUE(server.requests().isEmpty());
  // A clean header still goes out, and it is the only request the server saw.
  EXPECT_TRUE(fetch(client, url(server, "/me"), HttpClient::authHeaders(QStringLiteral("kt"))).ok);
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, AReplyForAContextThatIsGoneIsDropped) {
  ScriptedServer server([](const ServerRequest&) { return ServerResponse::heldJson(200, "{}"); });
  HttpClient client;
  auto* context = new QObject;
  bool called = false;
  client.get(url(server), HttpClient::jsonHeaders(), HttpClient::Limit::Standard, context,
             [&](const HttpReply&) { called = true; });
  // The request has to be at the server before the context goes; otherwise this would test a
  // request that was never sent.
  ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
  delete context;
  server.release();
  // A request sent after the release, on the same client, has its reply:
  // the first one has been handled by then.
  server.setHandler([](const ServerRequest&) { return ServerResponse::json(200, "{}"); });
  EXPECT_TRUE(fetch(client, url(server, "/after")).ok);
  // A callback still queued would run here, before the flag is checked.
  test::drainEvents();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kaltor
