// The platform's key bindings of standard actions, as portable key-sequence
// texts for a Shortcut's `sequences` (QML tooling cannot resolve the
// StandardKey enum, a value type's enum, in Qt 6.4).
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

namespace kaltor {

class StandardKeys : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // QKeySequence::Back on this platform (Alt+Left, the Back key, ...).
  Q_PROPERTY(QVariantList back READ back CONSTANT FINAL)
  // The keys that leave a pushed screen: the platform's Back keys and Esc.
  Q_PROPERTY(QVariantList pageBack READ pageBack CONSTANT FINAL)
 public:
  explicit StandardKeys(QObject* parent = nullptr) : QObject(parent) {}
  static QVariantList back();
  static QVariantList pageBack();
  // Whether a key press (a KeyEvent's key and modifiers) is one of the Back
  // keys, for a view that takes them before a Shortcut does.
  Q_INVOKABLE static bool isBack(int key, int modifiers);
};

}  // namespace kaltor
