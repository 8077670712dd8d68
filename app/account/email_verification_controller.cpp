/*
 * Runs the wait before a verification e-mail may be sent again, and the resend itself. The timer
 * runs from construction until the count reaches zero; resend is refused before that and while a
 * request is under way. Its callback ends the loading state and starts the count again.
 */
#include "account/email_verification_controller.h"

#include "account/account_actions.h"

namespace kaltor {

EmailVerificationController::EmailVerificationController(QObject* parent, int tickMs)
    : AccountScreenController(parent) {
  tick_.setInterval(tickMs);
  connect(&tick_, &QTimer::timeout, this, [this] {
    if (countdown_ > 0) --countdown_;
    // Starting from 60, the sixtieth tick brings the count to 0 and stops the timer within that
    // same tick.
    if (countdown_ <= 0) tick_.stop();
    emit changed();
  });
  restartCountdown();
}

void EmailVerificationController::restartCountdown() {
  countdown_ = kCountdownSeconds;
  emit changed();
  tick_.start();
}

bool EmailVerificationController::resend() {
  if (!canResend()) return false;
  setLoading(true);
  run([email = email_](AccountActions& a, auto done) { a.resendVerification(email, done); },
      [this](bool ok) {
        setLoading(false);
        restartCountdown();
        if (ok)
          emit message(EmailVerificationController::tr("Verification email sent successfully!"), Success);
        else
          emit message(failureText(EmailVerificationController::tr("Failed to resend verification email")), Failure);
      });
  return true;
}

}  // namespace kaltor
