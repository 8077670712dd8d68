/*
 * Sends one e-mail address as a password reset or an account deletion request, as the kind says.
 * The address is checked first, then the request runs with the trimmed address and its callback
 * either switches to the sent view or keeps the form. Once a request has succeeded, later submits
 * return false.
 */
#include "account/email_request_controller.h"

#include "account/account_actions.h"
#include "account/account_validators.h"

namespace kaltor {

bool EmailRequestController::submit(const QString& email) {
  if (isLoading() || emailSent_) return false;
  emailError_ = validateEmailField(email);
  emit changed();
  if (reportFieldErrors({emailError_})) return false;
  setLoading(true);
  // Both callbacks hold this copy, so a setKind while the request runs cannot pair one operation
  // with the other's wording.
  const Kind kind = kind_;
  run(
      [kind, trimmed = email.trimmed()](AccountActions& a, auto done) {
        if (kind == PasswordReset)
          a.forgotPassword(trimmed, done);
        else
          a.requestAccountDeletion(trimmed, done);
      },
      [this, kind, email](bool ok) {
        setLoading(false);
        emailSent_ = ok;
        if (ok) sentEmail_ = email;
        emit changed();
        if (ok) {
          emit message(kind == PasswordReset
                           ? EmailRequestController::tr("Password reset email sent! Check your inbox.")
                           : EmailRequestController::tr(
                                 "If an account exists with this email, you will receive a deletion link."),
                       Success);
        } else if (kind == PasswordReset) {
          emit message(failureText(EmailRequestController::tr("Failed to send reset email")), Failure);
        } else if (const QString text = failureText(QString()); !text.isNull()) {
          // A failed deletion request without a failure text shows no message.
          emit message(text, Failure);
        }
      });
  return true;
}

}  // namespace kaltor
