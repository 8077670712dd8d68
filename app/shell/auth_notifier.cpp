/*
 * Supplies the AuthNotifier that QML uses, obtained through engineSingleton for the given QML
 * engine.
 */
#include "shell/auth_notifier.h"

#include "shell/engine_singleton.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace kaltor {

AuthNotifier* AuthNotifier::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<AuthNotifier>(qml); }

}  // namespace kaltor
