// The stored sign-in: the bearer token under `auth_token` in the protected
// credential storage and the user object under `user_data` in the preference
// store. A token that an older version left under the preference key
// `auth_token` is moved to the protected storage at its first read (written
// there first, removed from the preferences after).
//
// The token is kept in memory after the first read, so that a local save
// does not ask the keyring each time; every write and removal goes through
// this object and keeps that copy right. The token is never logged.
#pragma once

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace kaltor {

class CredentialStore;
class PreferenceStore;

class StoredSignIn : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kTokenKey = "auth_token";
  static constexpr const char* kUserKey = "user_data";
  // The signed-in account's key (LocalAccountData::accountKey of the
  // address it signed in with); absent for a sign-in an older version stored.
  static constexpr const char* kAccountKey = "auth_account";

  struct TokenResult {
    bool ok = true;
    std::optional<QString> token;
    QString error;
  };
  struct UserResult {
    bool ok = true;
    std::optional<nlohmann::ordered_json> user;
    QString error;
  };
  struct Outcome {
    bool ok = true;
    QString error;
  };

  StoredSignIn(CredentialStore& credentials, PreferenceStore& prefs, QObject* parent = nullptr);

  // The stored token, or none. Failures of either storage are reported.
  void getToken(std::function<void(const TokenResult&)> done);
  // As getToken, with every failure turned into none.
  void readAuthToken(std::function<void(const std::optional<QString>&)> done);
  // None when `user_data` is absent or holds JSON null; a failure when it is
  // not JSON or not an object.
  UserResult getUser() const;
  // The token to the protected storage, then the user object (as JSON text)
  // and the account's key (from `email`) to the preferences, each after the
  // other succeeded.
  void saveAuthData(const QString& token, const nlohmann::ordered_json& user, const QString& email,
                    std::function<void(const Outcome&)> done);
  // Removes the token from the protected storage, then the preference keys
  // (`auth_token` should it still be there, `user_data`, `auth_account`).
  // The preference keys are removed even when the keyring fails, so that the
  // next start is signed out; the keyring's failure is still reported.
  // The synced values stay, and stay that account's (LocalAccountData).
  void clearAuthData(std::function<void(const Outcome&)> done);

  PreferenceStore& prefs() const { return prefs_; }

 private:
  void migrateLegacyToken(const QString& token, std::function<void(const TokenResult&)> done);

  CredentialStore& credentials_;
  PreferenceStore& prefs_;
  // The keyring's token as last read or written (none: no token), valid
  // once `cacheKnown_` is set. Two members rather than a nested optional,
  // whose state the compiler cannot follow.
  void setCache(const std::optional<QString>& token) {
    cacheKnown_ = true;
    cachedToken_ = token;
  }
  void forgetCache() {
    cacheKnown_ = false;
    cachedToken_.reset();
  }
  bool cacheKnown_ = false;
  std::optional<QString> cachedToken_;
  // Changes with every write and removal, so that a read that started
  // before one does not overwrite the copy afterwards.
  quint64 generation_ = 0;
  // The token reads started, the one under way (its number, 0 for none),
  // the generation it reads and the callers waiting for its end.
  quint64 tokenReads_ = 0;
  quint64 tokenRead_ = 0;
  quint64 tokenReadGeneration_ = 0;
  std::vector<std::function<void(const TokenResult&)>> tokenReaders_;
};

}  // namespace kaltor
