/*
 * Builds the account objects and connects them. The sync serves three callers: the sign-in state
 * starts it with a new token, the upload hook asks it to save after local edits, and the sign-out
 * waits for its last upload. Text the sync wants shown travels back through the sign-in state's
 * notice signal.
 */
#include "account/account.h"

#include "account/account_auth_notifier.h"
#include "account/account_upload_hook.h"
#include "account/athkaar_preferences_sync.h"
#include "account/auth_service.h"
#include "account/stored_sign_in.h"
#include "platform/credential_store.h"
#include "platform/http_client.h"

namespace kaltor {

// config_ is declared before credentials_, so keyringService() here reads the member that is
// already filled; the parameter `config` has been moved from by then.
Account::Account(PreferenceStore& prefs, ApiConfig config, std::unique_ptr<CredentialStore> credentials,
                 QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      credentials_(credentials ? std::move(credentials)
                               : std::make_unique<KeychainCredentialStore>(keyringService(config_))) {
  // The order matters, because the constructors below take references to objects built above them.
  http_ = new HttpClient(this);
  signIn_ = new StoredSignIn(*credentials_, prefs, this);
  service_ = new AuthService(*http_, config_, *signIn_, this);
  sync_ = new AthkaarPreferencesSync(*http_, config_, prefs, this);
  upload_ = new AccountUploadHook(*signIn_, *sync_, this);
  AthkaarPreferencesSync* sync = sync_;
  notifier_ = new AccountAuthNotifier(
      *service_, [sync](const QString& token) { sync->syncFromApi(token); }, this);
  // What the sync has to tell the user reaches the sign-in state's notices.
  connect(sync_, &AthkaarPreferencesSync::notice, notifier_, &AuthNotifier::notice);
  notifier_->setBeforeSignOut([sync](const QString& token, std::function<void(bool)> done) {
    sync->uploadBeforeSignOut(token, std::move(done));
  });
}

Account::~Account() = default;

QString Account::keyringService(const ApiConfig& config) {
  const QString name = QString::fromLatin1(kKeyringService);
  return config.overridden ? name + QLatin1Char(' ') + config.origin : name;
}

PreferenceUploadHook* Account::uploadHook() const { return upload_; }

}  // namespace kaltor
