// The sign-up screen's state: field errors, the busy flag and the submit.
#pragma once

#include "account/account_screen_controller.h"

namespace kaltor {

class SignupController : public kaltor::AccountScreenController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed FINAL)
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)
  Q_PROPERTY(QString confirmError READ confirmError NOTIFY changed FINAL)
 public:
  using AccountScreenController::AccountScreenController;

  QString nameError() const { return nameError_; }
  QString emailError() const { return emailError_; }
  QString passwordError() const { return passwordError_; }
  QString confirmError() const { return confirmError_; }

  // Checks the fields, then the terms box; registers with the trimmed
  // address and name and the password as typed. Success goes to the
  // verification screen with {email, name}; failures show in the theme's
  // error colour. Returns whether a request was sent.
  Q_INVOKABLE bool submit(const QString& name, const QString& email, const QString& password,
                          const QString& confirmation, bool agreeToTerms);

 private:
  QString nameError_;
  QString emailError_;
  QString passwordError_;
  QString confirmError_;
};

}  // namespace kaltor
