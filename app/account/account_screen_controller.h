// The state every account screen shares: the busy flag, the messages it
// shows (snack bars: success green, failure red, or the theme's error
// colour), where it goes next, and the account actions it calls. A result
// that arrives after the screen (and so its controller) is gone is dropped.
#pragma once

#include "shell/router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace kaltor {

class AccountActions;

class AccountScreenController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the base of the account screens' controllers")
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed FINAL)
 public:
  // How a message is coloured.
  enum Tone { Success, Failure, ThemeError };
  Q_ENUM(Tone)

  explicit AccountScreenController(QObject* parent = nullptr) : QObject(parent) {}

  // Tests hand their actions in; otherwise those of the QML engine are used.
  void setActions(AccountActions* actions) { actions_ = actions; }
  bool isLoading() const { return isLoading_; }

 signals:
  void changed();
  // A snack bar, shown for 4 s.
  void message(const QString& text, kaltor::AccountScreenController::Tone tone);
  // Replace the page by a route's (the router's go).
  void goTo(kaltor::Router::Route route, const QVariant& extra);
  // What a screen reader was told (besides the snack bars, which are said
  // as they show): the fields' errors after a refused submit.
  void spoken(const QString& text);

 protected:
  AccountActions* actions();
  void setLoading(bool loading);
  // Runs `operation` with a callback that reaches `handle` only while this
  // controller exists. Without actions the result is false (later, as a
  // reply would be).
  using Operation = std::function<void(AccountActions&, std::function<void(bool)>)>;
  void run(Operation operation, std::function<void(bool)> handle);
  // The failure text of the last operation, or `fallback` when it has none.
  QString failureText(const QString& fallback);
  // Says the non-empty errors, in order; true when there was one.
  bool reportFieldErrors(const QStringList& errors);

 private:
  AccountActions* actions_ = nullptr;
  bool isLoading_ = false;
};

}  // namespace kaltor
