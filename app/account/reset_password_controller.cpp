/*
 * Opens the reset form after a short link check and then sends the new password. The check is a
 * one-shot timer that sends nothing: when it fires, the route's verdict on the link decides
 * whether the form may be used. The start call has to come first, because submit is refused until
 * the link counts as valid.
 */
#include "account/reset_password_controller.h"

#include "account/account_actions.h"
#include "account/account_validators.h"

namespace kaltor {

ResetPasswordController::ResetPasswordController(QObject* parent) : AccountScreenController(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    isValidating_ = false;
    // The verdict is read when the timer fires, so linkUsable may still be set after start, up to
    // that moment.
    isValidLink_ = linkUsable_;
    emit changed();
  });
}

void ResetPasswordController::start(int delayMs) {
  if (started_) return;
  started_ = true;
  timer_.start(delayMs);
}

bool ResetPasswordController::submit(const QString& password, const QString& confirmation) {
  if (isLoading() || !isValidLink_) return false;
  passwordError_ = validateNewPassword(password, ResetPasswordController::tr("Please enter your new password"));
  confirmError_ = validatePasswordConfirmation(confirmation, password,
                                               ResetPasswordController::tr("Please confirm your new password"));
  emit changed();
  if (reportFieldErrors({passwordError_, confirmError_})) return false;
  setLoading(true);
  // Address, token and password are copied into the callback, so later property changes do not
  // alter this request.
  run([email = email_, token = token_, password](AccountActions& a,
                                                 auto done) { a.resetPassword(email, password, token, done); },
      [this](bool ok) {
        setLoading(false);
        if (ok)
          emit succeeded();
        else
          emit message(failureText(ResetPasswordController::tr("Failed to reset password")), Failure);
      });
  return true;
}

}  // namespace kaltor
