/*
 * Keeps the list of open layers behind count, without owning them.
 */
#include "shell/modal_layers.h"

#include "shell/engine_singleton.h"

namespace kaltor {

ModalLayers* ModalLayers::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<ModalLayers>(qml); }

void ModalLayers::add(QObject* layer) {
  if (!layer || layers_.contains(layer)) return;
  layers_.append(layer);
  connect(layer, &QObject::destroyed, this, [this] {
    // Guarded pointers are already null when destroyed is emitted, so dropping the null entries
    // removes this layer.
    layers_.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
    emit countChanged();
  });
  emit countChanged();
}

void ModalLayers::remove(QObject* layer) {
  if (!layers_.removeOne(layer)) return;
  disconnect(layer, &QObject::destroyed, this, nullptr);
  emit countChanged();
}

}  // namespace kaltor
