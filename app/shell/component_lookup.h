// Finds a QML type of another module by name, so a screen that is not built
// yet falls back to a placeholder instead of failing to load.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

namespace kaltor {

class ComponentLookup : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  explicit ComponentLookup(QObject* parent = nullptr) : QObject(parent) {}

  // The component of `type` in `module`, or null when the module or the type
  // is not available. Cached per module and type.
  Q_INVOKABLE QQmlComponent* component(const QString& module, const QString& type);

 private:
  QHash<QString, QPointer<QQmlComponent>> cache_;
  QHash<QString, bool> missing_;
};

}  // namespace kaltor
