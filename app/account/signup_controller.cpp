/*
 * Checks the sign-up form, registers the account and moves on to the verification screen or shows
 * the failure. A submit during a running request is refused.
 */
#include "account/signup_controller.h"

#include "account/account_actions.h"
#include "account/account_validators.h"

#include <QVariantMap>

namespace kaltor {

bool SignupController::submit(const QString& name, const QString& email, const QString& password,
                              const QString& confirmation, bool agreeToTerms) {
  if (isLoading()) return false;
  // All four checks run before the first return, so one submit shows every field's error at once.
  nameError_ = validateFullName(name);
  emailError_ = validateEmailField(email);
  passwordError_ = validateNewPassword(password, SignupController::tr("Please enter your password"));
  confirmError_ =
      validatePasswordConfirmation(confirmation, password, SignupController::tr("Please confirm your password"));
  emit changed();
  if (reportFieldErrors({nameError_, emailError_, passwordError_, confirmError_})) return false;
  // The terms are looked at only once the fields pass, so their message never competes with field
  // errors. Returning before setLoading leaves the form ready for another try.
  if (!agreeToTerms) {
    emit message(SignupController::tr("Please agree to the Terms and Conditions"), ThemeError);
    return false;
  }
  setLoading(true);
  run([email = email.trimmed(), name = name.trimmed(), password](
          AccountActions& a, auto done) { a.registerAccount(email, name, password, done); },
      [this, email, name](bool ok) {
        setLoading(false);
        if (ok)
          emit goTo(Router::EmailVerification,
                    QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("name"), name}});
        else
          emit message(failureText(SignupController::tr("Registration failed")), ThemeError);
      });
  return true;
}

}  // namespace kaltor
