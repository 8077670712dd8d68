// Qt Quick Tests of the settings screen under an engine's own application
// root, with the Kaltor.Settings, Kaltor.Guides and Kaltor.Shell modules
// linked in.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QQmlEngine>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_GuidesPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_SettingsPlugin)

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

KALTOR_QUICK_TEST_MAIN(settings_screen_view, Setup)

#include "settings_screen_view_test.moc"
