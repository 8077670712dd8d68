#include "account/link_confirmation_controller.h"

#include "account/account_actions.h"

#include <QTimer>

namespace kaltor {

void LinkConfirmationController::start() {
  if (started_) return;
  started_ = true;
  if (kind_ == AccountDeletion && (first_.isEmpty() || second_.isEmpty())) {
    // No request for an incomplete deletion link.
    QTimer::singleShot(0, this, [this] {
      finish(false, QStringLiteral("Invalid link. Please use the link from your account deletion email."));
    });
    return;
  }
  setLoading(true);
  const Kind kind = kind_;
  run(
      [kind, first = first_, second = second_](AccountActions& a, auto done) {
        if (kind == EmailVerification)
          a.verifyEmail(second, first, done);  // hash, userId
        else
          a.confirmAccountDeletion(first, second, done);
      },
      [this, kind](bool ok) {
        setLoading(false);
        finish(ok,
               ok ? QString()
                  : failureText(kind == EmailVerification ? QStringLiteral("Email verification failed") : QString()));
      });
}

void LinkConfirmationController::finish(bool ok, const QString& failure) {
  waiting_ = false;
  succeeded_ = ok;
  failureMessage_ = failure;
  emit changed();
}

}  // namespace kaltor
