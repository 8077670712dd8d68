// The credential store against the real Secret Service (the unlocked
// gnome-keyring that scripts/test starts in a private session bus).
#include "account_test_support.h"

#include "account/stored_sign_in.h"
#include "platform/credential_store.h"

#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace kaltor {
namespace {

// Entries are written, read and removed through KeychainCredentialStore, first directly and then
// with StoredSignIn on top of it. The store answers through callbacks, so wait turns one operation
// into a blocking call by pumping the event loop. Each test object makes its own service name from
// a new UUID and so starts without entries. Without a session bus address SetUp skips the test.
class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
      GTEST_SKIP() << "no session bus: run under scripts/test (dbus-run-session with gnome-keyring)";
    }
  }

  // op is handed the callback and has to pass it to the store. If no answer comes in time, the
  // result is a failure with the text "no answer", so the caller's check of ok fails too.
  CredentialStore::Result wait(const std::function<void(CredentialStore::Done)>& op) {
    std::optional<CredentialStore::Result> r;
    op([&](const CredentialStore::Result& result) { r = result; });
    EXPECT_TRUE(test::waitUntil([&] { return r.has_value(); }));
    return r.value_or(CredentialStore::Result{false, std::nullopt, QStringLiteral("no answer")});
  }

  // A service name of its own, so that parallel runs never meet.
  const QString service =
      QStringLiteral("com.vestrin.Kaltor.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Declared after service, because members are built in that order and the store takes the name.
  KeychainCredentialStore store{service};
};

TEST_F(KeyringTest, WritesReadsAndRemovesAnEntry) {
  const QString key = QStringLiteral("auth_token");
  auto r = wait([&](auto d) { store.read(key, nullptr, d); });
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // A missing entry is a successful read without a value, so callers need both ok and value.
  EXPECT_FALSE(r.value.has_value());

  // The ü shows that text outside ASCII survives the round trip.
  r = wait([&](auto d) { store.write(key, QStringLiteral("tok-ü-1"), nullptr, d); });
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  r = wait([&](auto d) { store.read(key, nullptr, d); });
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.value, QStringLiteral("tok-ü-1"));

  r = wait([&](auto d) { store.remove(key, nullptr, d); });
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  r = wait([&](auto d) { store.read(key, nullptr, d); });
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.value.has_value());
}

TEST_F(KeyringTest, RemovingAMissingEntrySucceeds) {
  // Removing can be repeated, so a caller need not ask first whether the entry exists.
  const auto r = wait([&](auto d) { store.remove(QStringLiteral("never_written"), nullptr, d); });
  EXPECT_TRUE(r.ok) << r.error.toStdString();
}

TEST_F(KeyringTest, AStoredSignInSurvivesARestartAndIsCleared) {
  test::TempPrefs temp;
  PreferenceStore& prefs = temp.open();
  {
    // This object ends with the block, so the one made below can only find what the keyring and
    // the preferences hold.
    StoredSignIn signIn(store, prefs);
    std::optional<StoredSignIn::Outcome> saved;
    signIn.saveAuthData(QStringLiteral("tok-restart"), nlohmann::ordered_json{{"id", 1}}, QStringLiteral("a@b.c"),
                        [&](const StoredSignIn::Outcome& o) { saved = o; });
    ASSERT_TRUE(test::waitUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(saved->ok) << saved->error.toStdString();
  }
  // The token belongs in the keyring alone and must not appear in the preference file.
  EXPECT_FALSE(temp.fileText().contains("tok-restart"));
  StoredSignIn restarted(store, prefs);
  std::optional<StoredSignIn::TokenResult> token;
  restarted.getToken([&](const StoredSignIn::TokenResult& t) { token = t; });
  ASSERT_TRUE(test::waitUntil([&] { return token.has_value(); }));
  ASSERT_TRUE(token->ok) << token->error.toStdString();
  EXPECT_EQ(token->token, QStringLiteral("tok-restart"));
  EXPECT_TRUE(restarted.getUser().user.has_value());

  std::optional<StoredSignIn::Outcome> cleared;
  restarted.clearAuthData([&](const StoredSignIn::Outcome& o) { cleared = o; });
  ASSERT_TRUE(test::waitUntil([&] { return cleared.has_value(); }));
  EXPECT_TRUE(cleared->ok) << cleared->error.toStdString();
  // Read from the store itself, so that an answer StoredSignIn might keep in memory cannot hide an
  // entry left behind.
  const auto r = wait([&](auto d) { store.read(QStringLiteral("auth_token"), nullptr, d); });
  EXPECT_FALSE(r.value.has_value());
  EXPECT_FALSE(prefs.contains(QStringLiteral("user_data")));
}

}  // namespace
}  // namespace kaltor
