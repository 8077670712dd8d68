// The "check your e-mail" screen after sign-up: a 60 s countdown before the
// verification e-mail may be sent again, and the resend itself, after which
// the countdown starts over whatever the outcome.
#pragma once

#include "account/account_screen_controller.h"

#include <QTimer>

namespace kaltor {

class EmailVerificationController : public kaltor::AccountScreenController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString email MEMBER email_ NOTIFY changed FINAL)
  Q_PROPERTY(int resendCountdown READ resendCountdown NOTIFY changed FINAL)
  Q_PROPERTY(bool isResending READ isLoading NOTIFY changed FINAL)
  Q_PROPERTY(bool canResend READ canResend NOTIFY changed FINAL)
 public:
  static constexpr int kCountdownSeconds = 60;

  // `tickMs` is the length of one countdown step (a second; shorter in tests).
  explicit EmailVerificationController(QObject* parent = nullptr, int tickMs = 1000);

  int resendCountdown() const { return countdown_; }
  bool canResend() const { return countdown_ < 1 && !isLoading(); }

  // Returns whether a request was sent (only when canResend).
  Q_INVOKABLE bool resend();

 private:
  void restartCountdown();

  QString email_;
  int countdown_ = kCountdownSeconds;
  QTimer tick_;
};

}  // namespace kaltor
