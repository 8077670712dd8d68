/*
 * Holds at most one requested guide until it is taken, and maps guide ids to titles and preference
 * keys.
 */
#include "tutorial_controller.h"

#include "app_root.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

TutorialController* TutorialController::create(QQmlEngine* qml, QJSEngine*) {
  if (AppRoot* root = AppRoot::forEngine(qml)) {
    // AppRoot supplies this object, so the QML engine is told not to delete it.
    QJSEngine::setObjectOwnership(root->tutorial(), QJSEngine::CppOwnership);
    return root->tutorial();
  }
  return new TutorialController(nullptr);
}

QString TutorialController::title(int id) {
  switch (id) {
    case Athkaar: return QStringLiteral("Athkaar Guide");
    case Quran: return QStringLiteral("Quran Reader Guide");
    case Duas: return QStringLiteral("Duas Guide");
  }
  return {};
}

QString TutorialController::seenKey(Id id) {
  switch (id) {
    case Athkaar: return QStringLiteral("tutorial_seen_athkaar");
    case Quran: return QStringLiteral("tutorial_seen_quran");
    case Duas: return QStringLiteral("tutorial_seen_duas");
  }
  return {};
}

void TutorialController::request(int id) {
  // The range test relies on Athkaar being the first enum value and Duas the last.
  if (id < Athkaar || id > Duas) return;
  pending_ = static_cast<Id>(id);
  emit changed();
}

std::optional<TutorialController::Id> TutorialController::takePendingRequest() {
  // Reads and clears in one step, so a second call gets nothing.
  return std::exchange(pending_, std::nullopt);
}

}  // namespace kaltor
