/*
 * Makes one set of account actions reachable from a QML engine and forwards the calls to the
 * sign-in state. install() wraps the pointer in a QObject that the engine's AppRoot holds;
 * forEngine() finds that wrapper by its type and gives the pointer back. The forwarding methods
 * keep no state of their own: results come through the `done` callback, and a failure's text is
 * read afterwards with errorMessage().
 */
#include "account/account_actions.h"

#include "account/account_auth_notifier.h"
#include "shell/app_root.h"

#include <QPointer>

namespace kaltor {
namespace {

// Carries the engine's actions in its service set.
class InstalledAccountActions : public QObject {
  Q_OBJECT
 public:
  // Keeps the bare pointer; deleting the wrapper leaves the actions alive.
  explicit InstalledAccountActions(AccountActions* actions) : actions(actions) {}
  AccountActions* actions;
};

}  // namespace

void AccountActions::install(QQmlEngine* engine, AccountActions* actions) {
  if (AppRoot* root = AppRoot::forEngine(engine)) root->hold(new InstalledAccountActions(actions));
}

AccountActions* AccountActions::forEngine(QQmlEngine* engine) {
  const AppRoot* root = AppRoot::forEngine(engine);
  // Null comes back both when the engine has no AppRoot and when nothing was installed for it.
  const auto* installed = root ? root->object<InstalledAccountActions>() : nullptr;
  return installed ? installed->actions : nullptr;
}

void NotifierAccountActions::login(const QString& email, const QString& password, Result done) {
  notifier_.login(email, password, std::move(done));
}
void NotifierAccountActions::registerAccount(const QString& email, const QString& name, const QString& password,
                                             Result done) {
  notifier_.registerAccount(email, name, password, std::move(done));
}
void NotifierAccountActions::forgotPassword(const QString& email, Result done) {
  notifier_.forgotPassword(email, std::move(done));
}
void NotifierAccountActions::resetPassword(const QString& email, const QString& password, const QString& token,
                                           Result done) {
  notifier_.resetPassword(email, password, token, std::move(done));
}
void NotifierAccountActions::verifyEmail(const QString& hash, const QString& userId, Result done) {
  notifier_.verifyEmail(hash, userId, std::move(done));
}
void NotifierAccountActions::resendVerification(const QString& email, Result done) {
  notifier_.resendVerification(email, std::move(done));
}
void NotifierAccountActions::requestAccountDeletion(const QString& email, Result done) {
  notifier_.requestAccountDeletion(email, std::move(done));
}
void NotifierAccountActions::confirmAccountDeletion(const QString& email, const QString& token, Result done) {
  notifier_.confirmAccountDeletion(email, token, std::move(done));
}
std::optional<QString> NotifierAccountActions::errorMessage() const {
  // The notifier's errorMessage() turns an unset text into an empty one, so the flag is asked
  // first; this lets a caller tell "no text was set" from an empty text.
  if (!notifier_.hasErrorMessage()) return std::nullopt;
  return notifier_.errorMessage();
}

}  // namespace kaltor

#include "account_actions.moc"
