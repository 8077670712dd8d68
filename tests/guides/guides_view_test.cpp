// Qt Quick Tests of the guides' overlay, with the Kaltor.Guides and
// Kaltor.Shell modules linked in.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QQmlEngine>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_GuidesPlugin)

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

KALTOR_QUICK_TEST_MAIN(guides_view, Setup)

#include "guides_view_test.moc"
