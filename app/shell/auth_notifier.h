// The app-wide sign-in state as the shell sees it. The account side derives
// the real one; this base answers "signed out" and restores nothing.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class AuthNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY changed FINAL)
  Q_PROPERTY(QString token READ token NOTIFY changed FINAL)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed FINAL)
 public:
  explicit AuthNotifier(QObject* parent) : QObject(parent) {}
  static AuthNotifier* create(QQmlEngine* qml, QJSEngine* js);

  virtual bool isAuthenticated() const { return false; }
  virtual QString token() const { return {}; }
  virtual QString errorMessage() const { return {}; }
  // Restores a stored sign-in; `done` runs once when finished (never fails outward).
  virtual void initialize(std::function<void()> done) {
    if (done) done();
  }
  // Starts the download of the account's preferences with a token; its
  // failures are logged by the account side only.
  virtual void startPreferenceDownload(const QString& token) { Q_UNUSED(token); }
  // Signs out; `done` runs once when finished (never fails outward).
  virtual void logout(std::function<void()> done) {
    if (done) done();
  }

 signals:
  void changed();
  // Something the user should know about the account's data (the root
  // shows it in the snack bar).
  void notice(const QString& text);
};

}  // namespace kaltor
