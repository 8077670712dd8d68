// Qt Quick Tests of the app's frame and home screen, with the app's module and
// every section's module linked in. The sections read the real content
// assets; nothing is stored.
#include "platform/asset_store.h"
#include "shell/app_root.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QQmlEngine>

Q_IMPORT_QML_PLUGIN(Kaltor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_ArabicTextPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_QuranPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_AthkaarPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_DuasPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_PrayerPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_UpdaterPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_GuidesPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_SettingsPlugin)

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    kaltor::AppServices services;
    services.assets = &assets_;
    kaltor::AppRoot::forEngine(engine)->setServices(services);
  }

 private:
  kaltor::AssetStore assets_{QStringLiteral(KALTOR_SOURCE_DIR)};
};

KALTOR_QUICK_TEST_MAIN(app_view, Setup)

#include "app_view_test.moc"
