// The sign-in screen's state: field errors, the busy flag and the submit.
#pragma once

#include "account/account_screen_controller.h"

namespace kaltor {

class LoginController : public kaltor::AccountScreenController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)
 public:
  using AccountScreenController::AccountScreenController;

  QString emailError() const { return emailError_; }
  QString passwordError() const { return passwordError_; }

  // Checks the fields and signs in with the trimmed address and the
  // password as typed; success goes home, failure shows the red message.
  // Returns whether a request was sent.
  Q_INVOKABLE bool submit(const QString& email, const QString& password);

 private:
  QString emailError_;
  QString passwordError_;
};

}  // namespace kaltor
