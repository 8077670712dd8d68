// Whether the user is working with the keyboard or with a pointer, for focus
// rings: a control that has the keyboard focus shows its ring only while the
// last input was a key, as a browser's :focus-visible does.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQuickItem;

namespace kaltor {

class InputMode : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged FINAL)
  // Counts the user's key and pointer presses: a screen that notes it on
  // arrival knows later whether the user has acted since.
  Q_PROPERTY(int presses READ presses NOTIFY pressed FINAL)
 public:
  explicit InputMode(QObject* parent = nullptr);

  bool keyboard() const { return keyboard_; }
  int presses() const { return presses_; }
  // Key presses set it, pointer presses clear it.
  void setKeyboard(bool keyboard);

  // Gives the keys to `item` itself: a control inside it that has them
  // (a button of a card, say) lets them go. forceActiveFocus() alone hands
  // a focus scope's keys back to the child that had them. Nothing happens
  // while `item` is hidden (its owner gives it the keys once it shows).
  Q_INVOKABLE static void takeKeys(QQuickItem* item);

  // Lets clicks go through `item` (a tip's popup item) to what lies under
  // it. A popup's item takes every press over it, also while it fades out,
  // and a tip shows over the controls next to the one it names.
  Q_INVOKABLE static void letClicksThrough(QQuickItem* item);

 signals:
  void keyboardChanged();
  void pressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void countPress(QObject* receiver);
  bool keyboard_ = false;
  int presses_ = 0;
};

}  // namespace kaltor
