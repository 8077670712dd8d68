#include "tutorial_controller.h"

#include "app_root.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

TutorialController* TutorialController::create(QQmlEngine* qml, QJSEngine*) {
  if (AppRoot* root = AppRoot::forEngine(qml)) {
    QJSEngine::setObjectOwnership(root->tutorial(), QJSEngine::CppOwnership);
    return root->tutorial();
  }
  return new TutorialController(nullptr);
}

}  // namespace kaltor
