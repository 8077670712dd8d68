// The screens opened by an e-mail link that act at once: the e-mail
// verification (userId, hash) and the account deletion confirmation (email,
// token). Each sends its request once per opening of the screen, however
// often the view is rebuilt, and shows the outcome.
#pragma once

#include "account/account_screen_controller.h"

namespace kaltor {

class LinkConfirmationController : public kaltor::AccountScreenController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed FINAL)
  // The link's values: userId and hash for the verification, email and
  // token for the deletion.
  Q_PROPERTY(QString userId MEMBER userId_ NOTIFY changed FINAL)
  Q_PROPERTY(QString hash MEMBER hash_ NOTIFY changed FINAL)
  Q_PROPERTY(QString email MEMBER email_ NOTIFY changed FINAL)
  Q_PROPERTY(QString token MEMBER token_ NOTIFY changed FINAL)
  // False for a link the route says may not be used: nothing is sent and the
  // outcome is a failure that says so.
  Q_PROPERTY(bool linkUsable MEMBER linkUsable_ NOTIFY changed FINAL)
  // Waiting for the outcome (also before start).
  Q_PROPERTY(bool isWaiting READ isWaiting NOTIFY changed FINAL)
  Q_PROPERTY(bool succeeded READ succeeded NOTIFY changed FINAL)
  Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed FINAL)
 public:
  enum Kind { EmailVerification, AccountDeletion };
  Q_ENUM(Kind)

  using AccountScreenController::AccountScreenController;

  Kind kind() const { return kind_; }
  void setKind(Kind kind) {
    kind_ = kind;
    emit changed();
  }
  bool isWaiting() const { return waiting_; }
  bool succeeded() const { return succeeded_; }
  QString failureMessage() const { return failureMessage_; }

  // Sends the request; only the first call does anything.
  Q_INVOKABLE void start();

 private:
  void finish(bool ok, const QString& failure);

  Kind kind_ = EmailVerification;
  QString userId_;
  QString hash_;
  QString email_;
  QString token_;
  bool linkUsable_ = true;
  bool started_ = false;
  bool waiting_ = true;
  bool succeeded_ = false;
  QString failureMessage_;
};

}  // namespace kaltor
