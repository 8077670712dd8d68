// The app-wide sign-in state: whether a user is signed in, the bearer token
// and the text of the last failed account operation. Wraps every operation
// of AuthService into one that ends in true or false, keeps the fields up to
// date and notifies on each change (several times per operation: start,
// cleared error, result, end). It restores a stored sign-in at start and
// hands the token to the on-login callback after each sign-in.
#pragma once

#include "shell/auth_notifier.h"

#include <QString>

#include <functional>
#include <optional>

namespace kaltor {

class AuthService;
struct AuthResult;

class AccountAuthNotifier : public AuthNotifier {
  Q_OBJECT
 public:
  using Result = std::function<void(bool)>;
  // Runs before the sign-out request with the signed-in token: uploads what
  // has not reached the account; `done` tells whether unsynced changes stay.
  using BeforeSignOut = std::function<void(const QString& token, std::function<void(bool kept)> done)>;

  static constexpr const char* kChangesKeptNotice =
      "Some changes could not be synced. They stay on this device and are uploaded when you sign in again.";

  // `onLogin` runs with the new token after each successful sign-in: it
  // starts the preference download, which startPreferenceDownload also
  // starts for a restored sign-in.
  AccountAuthNotifier(AuthService& service, std::function<void(const QString&)> onLogin, QObject* parent = nullptr);
  void setBeforeSignOut(BeforeSignOut beforeSignOut) { beforeSignOut_ = std::move(beforeSignOut); }

  bool isAuthenticated() const override { return isAuthenticated_; }
  QString token() const override { return token_.value_or(QString()); }
  QString errorMessage() const override { return errorMessage_.value_or(QString()); }
  bool hasToken() const { return token_.has_value(); }
  bool hasErrorMessage() const { return errorMessage_.has_value(); }

  void initialize(std::function<void()> done) override;
  // Reads the stored token now, with nothing restored yet, so that
  // initialize() later finds it at hand instead of asking the keyring.
  void readStoredSignInAhead();
  void startPreferenceDownload(const QString& token) override;

  void login(const QString& email, const QString& password, Result done);
  void registerAccount(const QString& email, const QString& name, const QString& password, Result done);
  void forgotPassword(const QString& email, Result done);
  void resetPassword(const QString& email, const QString& password, const QString& token, Result done);
  void verifyEmail(const QString& hash, const QString& userId, Result done);
  void resendVerification(const QString& email, Result done);
  void requestAccountDeletion(const QString& email, Result done);
  void confirmAccountDeletion(const QString& email, const QString& token, Result done);
  // Uploads unsynced changes first (BeforeSignOut); always ends signed out;
  // a failure is logged "Logout error: ...". When changes could not be
  // uploaded, they stay and the user is told (notice).
  void logout(std::function<void()> done) override;

 private:
  using Call = std::function<void(std::function<void(const AuthResult&)>)>;
  using Success = std::function<void(const AuthResult&)>;
  // The frame of every wrapped operation; `success` is its success step.
  void wrap(const QString& prefix, Call call, Success success, Result done);
  void notify() { emit changed(); }

  AuthService& service_;
  std::function<void(const QString&)> onLogin_;
  BeforeSignOut beforeSignOut_;
  bool isAuthenticated_ = false;
  std::optional<QString> token_;
  std::optional<QString> errorMessage_;
};

}  // namespace kaltor
