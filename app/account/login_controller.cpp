/*
 * Checks the sign-in fields, sends the login and turns its outcome into navigation or a message. A
 * submit during a running request is refused.
 */
#include "account/login_controller.h"

#include "account/account_actions.h"
#include "account/account_validators.h"

namespace kaltor {

bool LoginController::submit(const QString& email, const QString& password) {
  if (isLoading()) return false;
  emailError_ = validateEmailField(email);
  passwordError_ = validateSignInPassword(password);
  // Announced whether or not a check failed, so the errors of an earlier attempt are replaced on
  // screen too.
  emit changed();
  if (reportFieldErrors({emailError_, passwordError_})) return false;
  setLoading(true);
  run([email = email.trimmed(), password](AccountActions& a, auto done) { a.login(email, password, done); },
      [this](bool ok) {
        setLoading(false);
        if (ok)
          emit goTo(Router::Home, {});
        else
          emit message(failureText(LoginController::tr("Login failed")), Failure);
      });
  return true;
}

}  // namespace kaltor
