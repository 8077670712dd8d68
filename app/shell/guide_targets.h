// The elements that the in-app guides point at, found by name instead of by
// walking the QML tree. An item registers itself with the attached property
// `GuideTarget.name: "duasSearch"`; the registry of its QML engine keeps a
// weak pointer, so a destroyed item simply drops out.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class GuideTargets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  // Each engine's registry is held by its service set (AppRoot), made on first use.
  explicit GuideTargets(QObject* parent) : QObject(parent) {}
  static GuideTargets* create(QQmlEngine* qml, QJSEngine* js);
  static GuideTargets* forEngine(QQmlEngine* engine);

  // The live item registered under `name`, or null.
  Q_INVOKABLE QQuickItem* item(const QString& name) const;
  // The names with a live item, sorted.
  Q_INVOKABLE QStringList names() const;

  // The latest registration of a name wins.
  void add(const QString& name, QQuickItem* item);
  // Drops the name only while it still points at `item`.
  void remove(const QString& name, QQuickItem* item);

 signals:
  void targetsChanged();

 private:
  QHash<QString, QPointer<QQuickItem>> items_;
};

class GuideTargetAttached : public QObject {
  Q_OBJECT
  // Listed in the module's type information, so that tools resolve the
  // attached property's members.
  QML_ANONYMOUS
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
 public:
  explicit GuideTargetAttached(QObject* attachee);
  ~GuideTargetAttached() override;

  QString name() const { return name_; }
  void setName(const QString& name);

 signals:
  void nameChanged();

 private:
  void registerName();
  void unregisterName();

  QPointer<QQuickItem> item_;
  QPointer<GuideTargets> registry_;
  QString name_;
  QString registered_;
};

// Only carries the attached property.
class GuideTarget : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("GuideTarget is only an attached property")
  QML_ATTACHED(kaltor::GuideTargetAttached)
 public:
  static GuideTargetAttached* qmlAttachedProperties(QObject* object) { return new GuideTargetAttached(object); }
};

}  // namespace kaltor
