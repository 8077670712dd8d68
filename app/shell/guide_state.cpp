/*
 * Gets each engine's GuideState through engineSingleton, with a factory that parents it to the
 * AppRoot, and maintains the table that GuideHooks objects enter and leave.
 */
#include "shell/guide_state.h"

#include "shell/engine_singleton.h"
#include "shell/guide_hooks.h"

namespace kaltor {

GuideState* GuideState::create(QQmlEngine* qml, QJSEngine*) { return forEngine(qml); }

GuideState* GuideState::forEngine(QQmlEngine* engine) {
  return engineSingleton<GuideState>(engine, [](AppRoot& root) { return new GuideState(&root); });
}

void GuideState::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  emit activeChanged();
}

// An insert replaces the section's earlier entry, so the latest hooks win.
void GuideState::setHooks(int section, GuideHooks* hooks) {
  if (hooks)
    hooks_.insert(section, hooks);
  else
    hooks_.remove(section);
}

}  // namespace kaltor
