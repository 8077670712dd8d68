/*
 * Each attached GuideTarget object enters its item under a name in the engine's registry, where
 * item() finds it. The attached side keeps the name it really registered in registered_, apart
 * from the wanted name_, so a rename can still drop the old entry. If the engine is not known yet,
 * registration is tried once more from the event loop.
 */
#include "shell/guide_targets.h"

#include "shell/engine_singleton.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

GuideTargets* GuideTargets::create(QQmlEngine* qml, QJSEngine*) { return forEngine(qml); }

GuideTargets* GuideTargets::forEngine(QQmlEngine* engine) {
  return engineSingleton<GuideTargets>(engine, [](AppRoot& root) { return new GuideTargets(&root); });
}

QQuickItem* GuideTargets::item(const QString& name) const { return items_.value(name).data(); }

QStringList GuideTargets::names() const {
  QStringList result;
  for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
    // A destroyed item leaves its entry behind with a null pointer until the name is removed or
    // registered again.
    if (it.value()) result.append(it.key());
  }
  result.sort();
  return result;
}

void GuideTargets::add(const QString& name, QQuickItem* item) {
  if (name.isEmpty() || !item) return;
  items_.insert(name, item);
  emit targetsChanged();
}

void GuideTargets::remove(const QString& name, QQuickItem* item) {
  const auto it = items_.find(name);
  // A null entry may go whoever asks: when an item is destroyed, its attached child is deleted
  // after the weak pointers to the item have been cleared. An entry holding another live item
  // stays.
  if (it == items_.end() || (it.value() && it.value() != item)) return;
  items_.erase(it);
  emit targetsChanged();
}

GuideTargetAttached::GuideTargetAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee)) {}

GuideTargetAttached::~GuideTargetAttached() { unregisterName(); }

void GuideTargetAttached::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit nameChanged();
  unregisterName();
  registerName();
  // The queued call is dropped if this object dies first, and does nothing if the name has been
  // registered by then.
  if (!registry_ && !name_.isEmpty()) {
    // The item may not know its engine yet while it is being built.
    QMetaObject::invokeMethod(
        this, [this] { registerName(); }, Qt::QueuedConnection);
  }
}

void GuideTargetAttached::registerName() {
  if (!item_ || name_.isEmpty() || registered_ == name_) return;
  QQmlEngine* engine = qmlEngine(item_);
  if (!engine) return;
  registry_ = GuideTargets::forEngine(engine);
  registry_->add(name_, item_);
  registered_ = name_;
}

void GuideTargetAttached::unregisterName() {
  if (registry_ && !registered_.isEmpty()) registry_->remove(registered_, item_);
  registered_.clear();
}

}  // namespace kaltor
