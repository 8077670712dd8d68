// The account origin: the build's https origin, replaced from the environment
// only by an http origin on a loopback address.
#include "account_api.h"
#include "account_test_support.h"

#include "account/account_test_hook.h"
#include "platform/api_config.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// Checks how the account origin is chosen and turned into endpoint addresses, and when the test
// hook starts. ApiConfig::resolve() gets the build origin and an override text; the table-driven
// test checks the chosen origin and that a refusal leaves a log line. The hook test sets an
// environment variable row by row and expects installIfRequested() to say yes only when the
// variable, the overridden flag and a loopback origin come together.
TEST(ApiConfigTest, EndpointsLieUnderTheApiPath) {
  const ApiConfig config{QStringLiteral("https://example.test"), false};
  const QString api = QStringLiteral("https://example.test") + QString::fromLatin1(test::kAccountApi);
  EXPECT_EQ(config.baseUrl(), api);
  EXPECT_EQ(config.endpoint(QStringLiteral("/login")).toString(), api + QStringLiteral("/login"));
}

TEST(ApiConfigTest, TheBuildOriginIsHttpsWithoutTrailingSlash) {
  const QString origin = ApiConfig::buildOrigin();
  EXPECT_TRUE(origin.startsWith(QStringLiteral("https://")));
  EXPECT_FALSE(origin.endsWith(QLatin1Char('/')));
}

struct OverrideCase {
  const char* value;
  bool taken;
};

class ApiConfigOverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(ApiConfigOverrideTest, OnlyLoopbackHttpOriginsAreTaken) {
  test::LogCapture log;
  const QString build = QStringLiteral("https://account.example.invalid");
  const QString value = QString::fromUtf8(GetParam().value);
  const ApiConfig config = ApiConfig::resolve(build, value);
  EXPECT_EQ(config.overridden, GetParam().taken);
  // A taken value is kept letter for letter; a refused one falls back to the whole build origin,
  // with no part of the override mixed in.
  EXPECT_EQ(config.origin, GetParam().taken ? value : build);
  EXPECT_EQ(log.any(QStringLiteral("KALTOR_ACCOUNT_ORIGIN refused")), !GetParam().taken) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Origins, ApiConfigOverrideTest,
    ::testing::Values(OverrideCase{"http://127.0.0.1:8080", true}, OverrideCase{"http://127.0.0.1", true},
                      OverrideCase{"http://127.1.2.3:9", true}, OverrideCase{"http://[::1]:8080", true},
                      OverrideCase{"http://localhost:3000", true}, OverrideCase{"https://127.0.0.1:8080", false},
                      OverrideCase{"http://10.0.0.1:8080", false}, OverrideCase{"http://example.com", false},
                      OverrideCase{"http://localhost.example.com", false},
                      OverrideCase{"http://127.0.0.1:8080/", false}, OverrideCase{"http://127.0.0.1:8080/path", false},
                      OverrideCase{"http://user@127.0.0.1:8080", false}, OverrideCase{"ftp://127.0.0.1", false},
                      OverrideCase{"127.0.0.1:8080", false}));

TEST(ApiConfigTest, AnEmptyOverrideKeepsTheBuildOriginSilently) {
  test::LogCapture log;
  const ApiConfig config = ApiConfig::resolve(QStringLiteral("https://a.invalid"), QString());
  EXPECT_EQ(config.origin, QStringLiteral("https://a.invalid"));
  EXPECT_FALSE(config.overridden);
  // An override that is not set is no refusal, so nothing may be logged.
  EXPECT_TRUE(log.empty());
}

TEST(AccountTestHookTest, StartsOnlyWhenAskedForAndPointedAtALoopbackService) {
  struct Row {
    const char* variable;  // nullptr: unset
    ApiConfig config;
    bool installed;
  };
  // The second and third rows spoil only the variable. The last keeps the flag true but has no
  // loopback origin, so the flag alone is not enough.
  const Row rows[] = {
      {"1", {QStringLiteral("http://127.0.0.1:9"), true}, true},
      {nullptr, {QStringLiteral("http://127.0.0.1:9"), true}, false},
      {"0", {QStringLiteral("http://127.0.0.1:9"), true}, false},
      {"1", {QStringLiteral("https://account.example.invalid"), false}, false},
      {"1", {QStringLiteral("https://account.example.invalid"), true}, false},
  };
  for (const Row& row : rows) {
    if (row.variable) {
      qputenv("KALTOR_ACCOUNT_TEST_HOOK", row.variable);
    } else {
      qunsetenv("KALTOR_ACCOUNT_TEST_HOOK");
    }
    // One parent for each row: whatever is parented to it is deleted at the end of the pass.
    QObject parent;
    EXPECT_EQ(account_test_hook::installIfRequested(row.config, nullptr, {}, &parent), row.installed)
        << (row.variable ? row.variable : "unset") << " " << row.config.origin.toStdString();
  }
  // The environment belongs to the whole process, so the variable must not reach later tests.
  qunsetenv("KALTOR_ACCOUNT_TEST_HOOK");
}

}  // namespace
}  // namespace kaltor
