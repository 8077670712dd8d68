#include "account/account_actions.h"

#include "account/account_auth_notifier.h"

#include <QPointer>
#include <QVariant>

namespace kaltor {
namespace {

constexpr char kProperty[] = "_kaltor_account_actions";

}  // namespace

void AccountActions::install(QObject* engine, AccountActions* actions) {
  if (engine) engine->setProperty(kProperty, QVariant::fromValue(reinterpret_cast<quintptr>(actions)));
}

AccountActions* AccountActions::forEngine(QObject* engine) {
  if (!engine) return nullptr;
  return reinterpret_cast<AccountActions*>(engine->property(kProperty).value<quintptr>());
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
  if (!notifier_.hasErrorMessage()) return std::nullopt;
  return notifier_.errorMessage();
}

}  // namespace kaltor
