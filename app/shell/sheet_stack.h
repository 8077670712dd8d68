// The open bottom sheets, most recent last, so "close the top sheet" works.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class SheetStack : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
  Q_PROPERTY(QObject* top READ top NOTIFY countChanged FINAL)
 public:
  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit SheetStack(QObject* parent) : QObject(parent) {}
  static SheetStack* create(QQmlEngine* qml, QJSEngine* js);

  Q_INVOKABLE void push(QObject* sheet);
  Q_INVOKABLE void remove(QObject* sheet);
  // Dismisses the top sheet (calls its dismiss()). False when none is open.
  Q_INVOKABLE bool closeTop();

  int count();
  QObject* top();

 signals:
  void countChanged();

 private:
  void prune();
  QList<QPointer<QObject>> sheets_;
};

}  // namespace kaltor
