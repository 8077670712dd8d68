// The application's root for a Qt Quick Test program whose screens are
// measured as drawn: the bundled fonts and the icon table as the application
// has them, the resources' QML modules, and the assets of the source tree.
#pragma once

#include "platform/font_loader.h"
#include "shell/app_root.h"

#include <QQmlEngine>
#include <QString>

#include <utility>

namespace kaltor::test {

// Installs the root of `engine` for a program of version `version` (none: a
// build without one) with `services`, whose assets are the source tree's.
inline AppRoot* installDrawnAppRoot(QQmlEngine* engine, const QString& version = QString(),
                                    AppRoot::Services services = {}) {
  engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  FontLoader::loadOnce(QStringLiteral(KALTOR_SOURCE_DIR));
  services.assetsPath = QStringLiteral(KALTOR_SOURCE_DIR);
  return AppRoot::install(engine, version, std::move(services));
}

}  // namespace kaltor::test
