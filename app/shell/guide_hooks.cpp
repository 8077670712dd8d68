/*
 * Keeps one GuideHooks object entered in its engine's GuideState: from the end of its QML
 * construction, through changes of section, until its destruction. registered_ remembers the slot
 * actually taken, since section_ has already changed by the time the old slot must be given up.
 */
#include "shell/guide_hooks.h"

#include "shell/guide_state.h"

#include <QQmlEngine>

namespace kaltor {

GuideHooks::~GuideHooks() { unregister(); }

GuideHooks* GuideHooks::find(QQmlEngine* engine, Section section) {
  return engine ? GuideState::forEngine(engine)->hooks(section) : nullptr;
}

void GuideHooks::registerIn(QQmlEngine* engine) {
  unregister();
  engine_ = engine;
  if (!engine_ || section_ == NoSection) return;
  state_ = GuideState::forEngine(engine_);
  state_->setHooks(section_, this);
  registered_ = section_;
}

void GuideHooks::unregister() {
  if (registered_ == NoSection) return;
  // Newer hooks may have taken the slot since; those must stay registered.
  if (state_ && state_->hooks(registered_) == this) state_->setHooks(registered_, nullptr);
  registered_ = NoSection;
}

void GuideHooks::setSection(Section section) {
  if (section == section_) return;
  section_ = section;
  emit sectionChanged();
  // While QML is still building the object engine_ is null, and componentComplete does the first
  // registration.
  if (engine_) registerIn(engine_);
}

void GuideHooks::setGuideData(const QVariantMap& data) {
  if (data == guideData_) return;
  guideData_ = data;
  emit guideDataChanged();
}

void GuideHooks::componentComplete() { registerIn(qmlEngine(this)); }

}  // namespace kaltor
