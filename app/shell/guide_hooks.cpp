#include "shell/guide_hooks.h"

#include "shell/app_root.h"

#include <QQmlEngine>

namespace kaltor {

GuideHooks::~GuideHooks() { unregister(); }

GuideHooks* GuideHooks::find(QQmlEngine* engine, Section section) {
  const AppRoot* root = AppRoot::forEngine(engine);
  return root ? root->guideHooks(section) : nullptr;
}

void GuideHooks::registerIn(QQmlEngine* engine) {
  unregister();
  engine_ = engine;
  if (!engine_ || section_ == NoSection) return;
  root_ = AppRoot::forEngine(engine_);
  root_->setGuideHooks(section_, this);
  registered_ = section_;
}

void GuideHooks::unregister() {
  if (registered_ == NoSection) return;
  if (root_ && root_->guideHooks(registered_) == this) root_->setGuideHooks(registered_, nullptr);
  registered_ = NoSection;
}

void GuideHooks::setSection(Section section) {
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
