#include "shell/guide_targets.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

namespace {
constexpr const char* kObjectName = "kaltor_guide_targets";
}

GuideTargets* GuideTargets::forEngine(QQmlEngine* engine) {
  if (!engine) return nullptr;
  auto* existing =
      engine->findChild<GuideTargets*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
  if (existing) return existing;
  auto* made = new GuideTargets(engine);
  made->setObjectName(QString::fromLatin1(kObjectName));
  return made;
}

GuideTargets* GuideTargets::create(QQmlEngine* qml, QJSEngine*) {
  GuideTargets* registry = forEngine(qml);
  QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
  return registry;
}

QQuickItem* GuideTargets::item(const QString& name) const { return items_.value(name).data(); }

QStringList GuideTargets::names() const {
  QStringList result;
  for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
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
  if (!registry_ && !name_.isEmpty()) {
    // The item may not know its engine yet while it is being built.
    QMetaObject::invokeMethod(this, [this] { registerName(); }, Qt::QueuedConnection);
  }
}

void GuideTargetAttached::registerName() {
  if (!item_ || name_.isEmpty() || registered_ == name_) return;
  registry_ = GuideTargets::forEngine(qmlEngine(item_));
  if (!registry_) return;
  registry_->add(name_, item_);
  registered_ = name_;
}

void GuideTargetAttached::unregisterName() {
  if (registry_ && !registered_.isEmpty()) registry_->remove(registered_, item_);
  registered_.clear();
}

}  // namespace kaltor
