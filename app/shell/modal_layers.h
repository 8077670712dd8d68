// The modal layers open over the page: sheets, dialogs and the running
// guide. While one is open the page under it is not exposed to assistive
// technology (it stays drawn, dimmed): a screen reader meets only the layer.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class ModalLayers : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
 public:
  // No default constructor: each engine's set holds one (see engine_singleton.h).
  explicit ModalLayers(QObject* parent) : QObject(parent) {}
  static ModalLayers* create(QQmlEngine* qml, QJSEngine* js);

  // A layer came over the page, or went (each counted once; a layer that
  // is destroyed goes by itself).
  Q_INVOKABLE void add(QObject* layer);
  Q_INVOKABLE void remove(QObject* layer);

  int count() const { return static_cast<int>(layers_.size()); }

 signals:
  void countChanged();

 private:
  QList<QPointer<QObject>> layers_;
};

}  // namespace kaltor
