// Qt Quick Tests of the shell's views, with the Kaltor.Shell module linked in.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QQmlEngine>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

KALTOR_QUICK_TEST_MAIN(shell_view, Setup)

#include "shell_view_test.moc"
