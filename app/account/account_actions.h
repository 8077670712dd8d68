// What the account screens ask of the sign-in state: the account operations,
// each ending in true or false, and the text of the last failure. The
// application hands the real sign-in state in (NotifierAccountActions);
// tests hand in fakes. The engine's service set (AppRoot) holds them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;

namespace kaltor {

class AccountAuthNotifier;

class AccountActions {
 public:
  using Result = std::function<void(bool)>;
  virtual ~AccountActions() = default;

  virtual void login(const QString& email, const QString& password, Result done) = 0;
  virtual void registerAccount(const QString& email, const QString& name, const QString& password, Result done) = 0;
  virtual void forgotPassword(const QString& email, Result done) = 0;
  virtual void resetPassword(const QString& email, const QString& password, const QString& token, Result done) = 0;
  virtual void verifyEmail(const QString& hash, const QString& userId, Result done) = 0;
  virtual void resendVerification(const QString& email, Result done) = 0;
  virtual void requestAccountDeletion(const QString& email, Result done) = 0;
  virtual void confirmAccountDeletion(const QString& email, const QString& token, Result done) = 0;
  // The last failure's text; none when the last operation set none.
  virtual std::optional<QString> errorMessage() const = 0;

  // Makes `actions` those of `engine` (they must outlive it).
  static void install(QQmlEngine* engine, AccountActions* actions);
  // The actions installed for `engine`, or none.
  static AccountActions* forEngine(QQmlEngine* engine);
};

// The actions over the application's sign-in state.
class NotifierAccountActions : public AccountActions {
 public:
  explicit NotifierAccountActions(AccountAuthNotifier& notifier) : notifier_(notifier) {}

  void login(const QString& email, const QString& password, Result done) override;
  void registerAccount(const QString& email, const QString& name, const QString& password, Result done) override;
  void forgotPassword(const QString& email, Result done) override;
  void resetPassword(const QString& email, const QString& password, const QString& token, Result done) override;
  void verifyEmail(const QString& hash, const QString& userId, Result done) override;
  void resendVerification(const QString& email, Result done) override;
  void requestAccountDeletion(const QString& email, Result done) override;
  void confirmAccountDeletion(const QString& email, const QString& token, Result done) override;
  std::optional<QString> errorMessage() const override;

 private:
  AccountAuthNotifier& notifier_;
};

}  // namespace kaltor
