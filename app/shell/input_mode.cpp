#include "shell/input_mode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kaltor {

InputMode::InputMode(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void InputMode::setKeyboard(bool keyboard) {
  if (keyboard_ == keyboard) return;
  keyboard_ = keyboard;
  emit keyboardChanged();
}

void InputMode::takeKeys(QQuickItem* item) {
  // An item in a hidden holder (a page made ahead behind another one) would
  // take the keys from the page the user types on.
  if (!item || !item->isVisible()) return;
  if (QQuickWindow* window = item->window()) {
    QQuickItem* focused = window->activeFocusItem();
    if (focused && focused != item && item->isAncestorOf(focused)) {
      for (QQuickItem* i = focused; i && i != item; i = i->parentItem()) i->setFocus(false);
    }
  }
  item->forceActiveFocus(Qt::OtherFocusReason);
}

void InputMode::letClicksThrough(QQuickItem* item) {
  if (!item || item->containmentMask()) return;
  // A mask of no size contains no point.
  auto* nowhere = new QQuickItem(item);
  nowhere->setVisible(false);
  item->setContainmentMask(nowhere);
}

void InputMode::countPress(QObject* receiver) {
  // An event reaches the window and then each item it is offered to: the
  // window's copy is the user's one press.
  if (!receiver || !receiver->isWindowType()) return;
  ++presses_;
  emit pressed();
}

bool InputMode::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      setKeyboard(true);
      countPress(watched);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      setKeyboard(false);
      countPress(watched);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kaltor
