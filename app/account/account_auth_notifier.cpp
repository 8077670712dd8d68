/*
 * Runs the account operations against AuthService and turns their replies into the sign-in fields
 * and a true or false result. Each operation except logout goes through wrap(), which clears the
 * old error, makes the call and stores a new error text; login and the confirmed deletion add a
 * success step that changes the token and the flag. initialize() fills the same fields from the
 * stored sign-in, and logout() clears them after an optional last upload. Replies that arrive
 * after this object is gone are dropped, and their callbacks do not run.
 */
#include "account/account_auth_notifier.h"

#include "account/auth_service.h"
#include "account/stored_sign_in.h"
#include "platform/log.h"

#include <QPointer>

namespace kaltor {

using Json = nlohmann::ordered_json;

AccountAuthNotifier::AccountAuthNotifier(AuthService& service, std::function<void(const QString&)> onLogin,
                                         QObject* parent)
    : AuthNotifier(parent), service_(service), onLogin_(std::move(onLogin)) {}

// `call` starts the service request and receives the reply handler; `success` may be empty when
// the operation changes no sign-in field. `done` comes last, after the fields and the
// notifications, so it can already read the new state or the error text.
void AccountAuthNotifier::wrap(const QString& prefix, Call call, Success success, Result done) {
  notify();
  errorMessage_.reset();
  notify();
  QPointer<AccountAuthNotifier> self(this);
  call([self, prefix, success = std::move(success), done = std::move(done)](const AuthResult& result) {
    if (!self) return;
    bool ok = false;
    if (result.success) {
      if (success) success(result);
      ok = true;
    } else if (result.message && result.message->is_string()) {
      self->errorMessage_ = QString::fromStdString(result.message->get<std::string>());
      self->notify();
    } else {
      // A message of another type is reported by its JSON type: a number after a failed login
      // gives "Login failed: type error: the message is number, not a text", and a reply without a
      // message says "absent".
      const char* type = result.message ? result.message->type_name() : "absent";
      self->errorMessage_ =
          prefix + QStringLiteral("type error: the message is ") + QLatin1String(type) + QStringLiteral(", not a text");
      self->notify();
    }
    self->notify();
    if (done) done(ok);
  });
}

void AccountAuthNotifier::login(const QString& email, const QString& password, Result done) {
  wrap(
      AccountAuthNotifier::tr("Login failed: "),
      [this, email, password](auto reply) { service_.login(email, password, std::move(reply)); },
      [this](const AuthResult& result) {
        // A successful reply without a text token still signs in, with token_ unset, and onLogin_
        // is then not called.
        std::optional<QString> token;
        if (result.data && result.data->is_object()) {
          const auto it = result.data->find("token");
          if (it != result.data->end() && it->is_string()) token = QString::fromStdString(it->get<std::string>());
        }
        token_ = token;
        isAuthenticated_ = true;
        // Listeners learn of the sign-in before the download starts.
        notify();
        if (token && onLogin_) onLogin_(*token);
      },
      std::move(done));
}

void AccountAuthNotifier::registerAccount(const QString& email, const QString& name, const QString& password,
                                          Result done) {
  wrap(
      AccountAuthNotifier::tr("Registration failed: "),
      [this, email, name, password](auto reply) { service_.registerAccount(email, name, password, std::move(reply)); },
      {}, std::move(done));
}

void AccountAuthNotifier::forgotPassword(const QString& email, Result done) {
  wrap(
      AccountAuthNotifier::tr("Failed to send reset email: "),
      [this, email](auto reply) { service_.forgotPassword(email, std::move(reply)); }, {}, std::move(done));
}

void AccountAuthNotifier::resetPassword(const QString& email, const QString& password, const QString& token,
                                        Result done) {
  wrap(
      AccountAuthNotifier::tr("Password reset failed: "),
      [this, email, password, token](auto reply) { service_.resetPassword(email, password, token, std::move(reply)); },
      {}, std::move(done));
}

void AccountAuthNotifier::verifyEmail(const QString& hash, const QString& userId, Result done) {
  wrap(
      AccountAuthNotifier::tr("Email verification failed: "),
      [this, hash, userId](auto reply) { service_.verifyEmail(hash, userId, std::move(reply)); }, {}, std::move(done));
}

void AccountAuthNotifier::resendVerification(const QString& email, Result done) {
  wrap(
      AccountAuthNotifier::tr("Failed to resend verification: "),
      [this, email](auto reply) { service_.resendVerification(email, std::move(reply)); }, {}, std::move(done));
}

void AccountAuthNotifier::requestAccountDeletion(const QString& email, Result done) {
  wrap(
      AccountAuthNotifier::tr("Request failed: "),
      [this, email](auto reply) { service_.requestAccountDeletion(email, std::move(reply)); }, {}, std::move(done));
}

void AccountAuthNotifier::confirmAccountDeletion(const QString& email, const QString& token, Result done) {
  wrap(
      AccountAuthNotifier::tr("Deletion failed: "),
      [this, email, token](auto reply) { service_.confirmAccountDeletion(email, token, std::move(reply)); },
      [this](const AuthResult&) {
        // Clears the fields here without going through logout(), so beforeSignOut_ does not run
        // for the deleted account.
        token_.reset();
        isAuthenticated_ = false;
        notify();
      },
      std::move(done));
}

void AccountAuthNotifier::logout(std::function<void()> done) {
  notify();
  QPointer<AccountAuthNotifier> self(this);
  // The second half of the sign-out, run at once or after the upload. `kept` is true when unsynced
  // changes stay on the device.
  auto signOut = [self, done = std::move(done)](bool kept) {
    if (!self) return;
    self->service_.logout([self, kept, done](const std::optional<QString>& error) {
      if (!self) return;
      // A failed request does not stop the sign-out; the fields below are cleared either way.
      if (error) logWarning(QStringLiteral("Logout error: ") + *error);
      self->token_.reset();
      self->isAuthenticated_ = false;
      self->notify();
      self->notify();
      if (kept) emit self->notice(QString::fromLatin1(kChangesKeptNotice));
      if (done) done();
    });
  };
  // The upload needs a signed-in state and a non-empty token; otherwise the sign-out goes ahead
  // with `kept` false and no notice is given.
  if (beforeSignOut_ && isAuthenticated_ && token_ && !token_->isEmpty()) {
    beforeSignOut_(*token_, std::move(signOut));
    return;
  }
  signOut(false);
}

void AccountAuthNotifier::initialize(std::function<void()> done) {
  notify();
  QPointer<AccountAuthNotifier> self(this);
  const QString prefix = AccountAuthNotifier::tr("Failed to initialize authentication: ");
  service_.storedSignIn().getToken([self, prefix, done = std::move(done)](const StoredSignIn::TokenResult& stored) {
    if (!self) return;
    // Captures by reference, which holds because it is called before this callback returns.
    auto finish = [&] {
      self->notify();
      if (done) done();
    };
    if (!stored.ok) {
      self->errorMessage_ = prefix + stored.error;
      self->notify();
      finish();
      return;
    }
    // The user is read only after the token read succeeded. Both must be present: a token without
    // a user leaves the state signed out and sets no error text.
    const StoredSignIn::UserResult user = self->service_.storedSignIn().getUser();
    if (!user.ok) {
      self->errorMessage_ = prefix + user.error;
      self->notify();
    } else if (stored.token && user.user) {
      self->token_ = stored.token;
      self->isAuthenticated_ = true;
    }
    finish();
  });
}

void AccountAuthNotifier::readStoredSignInAhead() {
  // A token read is kept by the stored sign-in; a failed read is tried again
  // by initialize().
  service_.storedSignIn().getToken([](const StoredSignIn::TokenResult&) {});
}

void AccountAuthNotifier::startPreferenceDownload(const QString& token) {
  if (onLogin_ && !token.isEmpty()) onLogin_(token);
}

}  // namespace kaltor
