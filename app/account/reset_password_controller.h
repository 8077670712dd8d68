// The reset-password screen's state: the link's address and token as the
// route gave them, the short link check (which refuses a link the route
// marks unusable), field errors and the submit.
#pragma once

#include "account/account_screen_controller.h"

#include <QTimer>

namespace kaltor {

class ResetPasswordController : public kaltor::AccountScreenController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString email MEMBER email_ NOTIFY changed FINAL)
  Q_PROPERTY(QString token MEMBER token_ NOTIFY changed FINAL)
  // False for a link the route says may not be used: the check ends on the
  // unusable-link view.
  Q_PROPERTY(bool linkUsable MEMBER linkUsable_ NOTIFY changed FINAL)
  Q_PROPERTY(bool isValidating READ isValidating NOTIFY changed FINAL)
  Q_PROPERTY(bool isValidLink READ isValidLink NOTIFY changed FINAL)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)
  Q_PROPERTY(QString confirmError READ confirmError NOTIFY changed FINAL)
 public:
  explicit ResetPasswordController(QObject* parent = nullptr);

  bool isValidating() const { return isValidating_; }
  bool isValidLink() const { return isValidLink_; }
  QString passwordError() const { return passwordError_; }
  QString confirmError() const { return confirmError_; }

  // Starts the link check (200 ms, then the form); only the first call counts.
  Q_INVOKABLE void start(int delayMs = 200);
  // Returns whether a request was sent. Success emits succeeded (the
  // dialog); failure a red message.
  Q_INVOKABLE bool submit(const QString& password, const QString& confirmation);

 signals:
  void succeeded();

 private:
  QString email_;
  QString token_;
  bool linkUsable_ = true;
  bool isValidating_ = true;
  bool isValidLink_ = false;
  bool started_ = false;
  QString passwordError_;
  QString confirmError_;
  QTimer timer_;
};

}  // namespace kaltor
