// The screens that send one e-mail address and then show a "sent" view: the
// password reset request and the account deletion request. Success switches
// to the sent view (naming the address as typed) with a green message;
// failure keeps the form with a red one.
#pragma once

#include "account/account_screen_controller.h"

namespace kaltor {

class EmailRequestController : public kaltor::AccountScreenController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed FINAL)
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
  Q_PROPERTY(bool emailSent READ emailSent NOTIFY changed FINAL)
  Q_PROPERTY(QString sentEmail READ sentEmail NOTIFY changed FINAL)
 public:
  enum Kind { PasswordReset, AccountDeletion };
  Q_ENUM(Kind)

  using AccountScreenController::AccountScreenController;

  Kind kind() const { return kind_; }
  void setKind(Kind kind) {
    kind_ = kind;
    emit changed();
  }
  QString emailError() const { return emailError_; }
  bool emailSent() const { return emailSent_; }
  QString sentEmail() const { return sentEmail_; }

  // Returns whether a request was sent.
  Q_INVOKABLE bool submit(const QString& email);

 private:
  Kind kind_ = PasswordReset;
  QString emailError_;
  bool emailSent_ = false;
  QString sentEmail_;
};

}  // namespace kaltor
