#include "auth_notifier.h"

#include "app_root.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

AuthNotifier* AuthNotifier::create(QQmlEngine* qml, QJSEngine*) {
  if (AppRoot* root = AppRoot::forEngine(qml)) {
    QJSEngine::setObjectOwnership(root->auth(), QJSEngine::CppOwnership);
    return root->auth();
  }
  return new AuthNotifier(nullptr);
}

}  // namespace kaltor
