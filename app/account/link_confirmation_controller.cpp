/*
 * Carries out the action of an opened e-mail link, once per controller. The kind and the link's
 * values must be set before start, which either rejects the link locally or sends the matching
 * request. Every path ends in finish, which publishes the outcome.
 */
#include "account/link_confirmation_controller.h"

#include "account/account_actions.h"

#include <QTimer>

namespace kaltor {

void LinkConfirmationController::start() {
  if (started_) return;
  started_ = true;
  // The local refusals are posted to the event loop, so start returns while the screen is still
  // waiting and the outcome arrives later, as it would from a request.
  if (!linkUsable_) {
    // Nothing of an unusable link is sent.
    QTimer::singleShot(0, this, [this] {
      finish(false, kind_ == EmailVerification
                        ? LinkConfirmationController::tr(
                              "This verification link is invalid or has expired. Please request a new one.")
                        : LinkConfirmationController::tr(
                              "This account deletion link is invalid or has expired. Please request a new one."));
    });
    return;
  }
  // Only the deletion link is checked for missing parts; a verification goes out with whatever
  // userId and hash hold.
  if (kind_ == AccountDeletion && (email_.isEmpty() || token_.isEmpty())) {
    // No request for an incomplete deletion link.
    QTimer::singleShot(0, this, [this] {
      finish(false,
             LinkConfirmationController::tr("Invalid link. Please use the link from your account deletion email."));
    });
    return;
  }
  setLoading(true);
  const Kind kind = kind_;
  run(
      [kind, userId = userId_, hash = hash_, email = email_, token = token_](AccountActions& a, auto done) {
        if (kind == EmailVerification)
          a.verifyEmail(hash, userId, done);
        else
          a.confirmAccountDeletion(email, token, done);
      },
      [this, kind](bool ok) {
        setLoading(false);
        finish(ok,
               ok ? QString()
                  : failureText(kind == EmailVerification ? LinkConfirmationController::tr("Email verification failed")
                                                          : QString()));
      });
}

// Sets all three outcome fields before the single signal, so a view never reads a success together
// with an old failure text.
void LinkConfirmationController::finish(bool ok, const QString& failure) {
  waiting_ = false;
  succeeded_ = ok;
  failureMessage_ = failure;
  emit changed();
}

}  // namespace kaltor
