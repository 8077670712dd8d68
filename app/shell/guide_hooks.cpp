#include "guide_hooks.h"

#include <QHash>
#include <QQmlEngine>

namespace kaltor {

namespace {
using Key = QPair<const QQmlEngine*, QString>;
QHash<Key, QPointer<GuideHooks>>& registry() {
  static QHash<Key, QPointer<GuideHooks>> r;
  return r;
}
}  // namespace

GuideHooks::~GuideHooks() { unregister(); }

GuideHooks* GuideHooks::find(QQmlEngine* engine, const QString& section) {
  return registry().value(Key(engine, section)).data();
}

void GuideHooks::registerIn(QQmlEngine* engine) {
  unregister();
  engine_ = engine;
  if (!engine_ || section_.isEmpty()) return;
  registry().insert(Key(engine_, section_), this);
  registered_ = section_;
}

void GuideHooks::unregister() {
  if (registered_.isEmpty()) return;
  const Key key(engine_.data(), registered_);
  auto it = registry().find(key);
  if (it != registry().end() && (it.value().isNull() || it.value() == this)) registry().erase(it);
  registered_.clear();
}

void GuideHooks::setSection(const QString& section) {
  if (section == section_) return;
  section_ = section;
  emit sectionChanged();
  if (engine_) registerIn(engine_);
}

void GuideHooks::setGuideData(const QVariantMap& data) {
  if (data == guideData_) return;
  guideData_ = data;
  emit guideDataChanged();
}

void GuideHooks::componentComplete() { registerIn(qmlEngine(this)); }

}  // namespace kaltor
