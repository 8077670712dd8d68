#include "shell/guide_state.h"

#include "shell/engine_singleton.h"

namespace kaltor {

GuideState* GuideState::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<GuideState>(qml); }

void GuideState::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  emit activeChanged();
}

}  // namespace kaltor
