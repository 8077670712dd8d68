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
  if (!item) return;
  if (QQuickWindow* window = item->window()) {
    QQuickItem* focused = window->activeFocusItem();
    if (focused && focused != item && item->isAncestorOf(focused)) {
      for (QQuickItem* i = focused; i && i != item; i = i->parentItem()) i->setFocus(false);
    }
  }
  item->forceActiveFocus(Qt::OtherFocusReason);
}

bool InputMode::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      setKeyboard(true);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      setKeyboard(false);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kaltor
