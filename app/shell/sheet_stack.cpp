/*
 * Holds the sheets through QPointers, which turn null when a sheet is deleted. These entries are
 * pruned before the stack is counted or its top is picked.
 */
#include "shell/sheet_stack.h"

#include "shell/engine_singleton.h"

#include <QMetaObject>

namespace kaltor {

SheetStack* SheetStack::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<SheetStack>(qml); }

void SheetStack::prune() {
  sheets_.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}

void SheetStack::push(QObject* sheet) {
  if (!sheet) return;
  prune();
  // A sheet already listed moves to the top instead of being listed twice.
  sheets_.removeAll(sheet);
  sheets_.append(sheet);
  emit countChanged();
}

void SheetStack::remove(QObject* sheet) {
  const qsizetype before = sheets_.size();
  sheets_.removeAll(sheet);
  prune();
  if (sheets_.size() != before) emit countChanged();
}

bool SheetStack::closeTop() {
  prune();
  if (sheets_.isEmpty()) return false;
  QPointer<QObject> top = sheets_.last();
  // Taken off before dismiss() runs, so a remove() from there finds it already gone.
  sheets_.removeLast();
  emit countChanged();
  QMetaObject::invokeMethod(top.data(), "dismiss");
  return true;
}

int SheetStack::count() {
  prune();
  return static_cast<int>(sheets_.size());
}

QObject* SheetStack::top() {
  prune();
  return sheets_.isEmpty() ? nullptr : sheets_.last().data();
}

}  // namespace kaltor
