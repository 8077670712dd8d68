// The account side of the application, built once by the entry point: the
// HTTP client, the keyring, the stored sign-in, the authentication service,
// the preference sync, the stores' upload hook and the sign-in state.
#pragma once

#include "platform/api_config.h"
#include "platform/credential_store.h"

#include <QObject>

#include <memory>

namespace kaltor {

class AccountAuthNotifier;
class AccountUploadHook;
class AthkaarPreferencesSync;
class AuthService;
class HttpClient;
class PreferenceStore;
class PreferenceUploadHook;
class StoredSignIn;

class Account : public QObject {
  Q_OBJECT
 public:
  // The keyring service name of the application's entries.
  static constexpr const char* kKeyringService = "com.vestrin.Kaltor";
  // kKeyringService; for an origin taken from the environment, that name
  // followed by the origin, so that a local service never sees the token of
  // the real one, nor replaces it.
  static QString keyringService(const ApiConfig& config);

  // `credentials` none: the system keyring.
  Account(PreferenceStore& prefs, ApiConfig config, std::unique_ptr<CredentialStore> credentials = {},
          QObject* parent = nullptr);
  ~Account() override;

  // The sign-in state; it belongs to this object until someone else takes it
  // (the application root reparents it). It must not be used after this
  // object is gone.
  AccountAuthNotifier* notifier() const { return notifier_; }
  PreferenceUploadHook* uploadHook() const;
  AthkaarPreferencesSync& sync() const { return *sync_; }
  const ApiConfig& config() const { return config_; }

 private:
  ApiConfig config_;
  std::unique_ptr<CredentialStore> credentials_;
  HttpClient* http_;
  StoredSignIn* signIn_;
  AuthService* service_;
  AthkaarPreferencesSync* sync_;
  AccountUploadHook* upload_;
  AccountAuthNotifier* notifier_;
};

}  // namespace kaltor
