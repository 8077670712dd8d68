// Runs the Qt Quick Tests of the account screens with a scripted sign-in
// state: each operation waits until the test answers it.
#include "account/account_actions.h"
#include "drawn_app_root.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QQmlContext>
#include <QQmlEngine>
#include <QtPlugin>

// Gives the QML account screens a scripted sign-in backend and hands its control to the test
// scripts. Setup puts one ScriptedAccount into the engine in two roles: as the AccountActions the
// screens call, and as the context property scriptedAccount the tests drive. An operation started
// by a screen is queued with its callback; the test can then look at pending() and lastOperation()
// and call answer() to finish the oldest one.
Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_AccountPlugin)

namespace kaltor {

class ScriptedAccount : public QObject, public AccountActions {
  Q_OBJECT
 public:
  using QObject::QObject;
  Q_INVOKABLE int pending() const { return static_cast<int>(calls_.size()); }
  Q_INVOKABLE QString lastOperation() const { return last_; }
  Q_INVOKABLE void answer(bool ok, const QString& message) {
    if (calls_.isEmpty()) return;
    // Set before the callback runs, so that a screen reading errorMessage() from inside it sees
    // the text of this answer.
    error_ = ok || message.isNull() ? std::nullopt : std::optional<QString>(message);
    // The callback leaves the queue before it is called, so an operation it starts joins a queue
    // that no longer holds this one.
    calls_.takeFirst()(ok);
  }
  // Waiting callbacks are dropped without being called.
  Q_INVOKABLE void reset() {
    calls_.clear();
    last_.clear();
  }

  void login(const QString&, const QString&, Result d) override { add("login", d); }
  void registerAccount(const QString&, const QString&, const QString&, Result d) override { add("register", d); }
  void forgotPassword(const QString&, Result d) override { add("forgotPassword", d); }
  void resetPassword(const QString&, const QString&, const QString&, Result d) override { add("resetPassword", d); }
  void verifyEmail(const QString&, const QString&, Result d) override { add("verifyEmail", d); }
  void resendVerification(const QString&, Result d) override { add("resendVerification", d); }
  void requestAccountDeletion(const QString&, Result d) override { add("requestAccountDeletion", d); }
  void confirmAccountDeletion(const QString&, const QString&, Result d) override { add("confirmAccountDeletion", d); }
  std::optional<QString> errorMessage() const override { return error_; }

 private:
  void add(const char* op, Result d) {
    last_ = QString::fromLatin1(op);
    calls_.append(std::move(d));
  }
  QList<Result> calls_;
  QString last_;
  std::optional<QString> error_;
};

class Setup : public QObject {
  Q_OBJECT
 public slots:
  // Qt Quick Test finds this slot by its name; under another name it would not run and
  // scriptedAccount would be undefined in the tests.
  void qmlEngineAvailable(QQmlEngine* engine) {
    test::installDrawnAppRoot(engine);
    auto* account = new ScriptedAccount(engine);
    AccountActions::install(engine, account);
    engine->rootContext()->setContextProperty(QStringLiteral("scriptedAccount"), account);
  }
};

}  // namespace kaltor

KALTOR_QUICK_TEST_MAIN(account_view_test, kaltor::Setup)

#include "account_view_test.moc"
