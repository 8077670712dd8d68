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
  Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
  // The link's two values: userId and hash, or email and token.
  Q_PROPERTY(QString first MEMBER first_ NOTIFY changed)
  Q_PROPERTY(QString second MEMBER second_ NOTIFY changed)
  // Waiting for the outcome (also before start).
  Q_PROPERTY(bool isWaiting READ isWaiting NOTIFY changed)
  Q_PROPERTY(bool succeeded READ succeeded NOTIFY changed)
  Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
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
  QString first_;
  QString second_;
  bool started_ = false;
  bool waiting_ = true;
  bool succeeded_ = false;
  QString failureMessage_;
};

}  // namespace kaltor
