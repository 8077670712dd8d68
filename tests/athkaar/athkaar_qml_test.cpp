// Runs the Qt Quick Tests of the athkaar views against a real preference
// file and small content files, with the application's QML modules linked in.
#include "platform/app_services.h"
#include "platform/asset_store.h"
#include "platform/haptics.h"
#include "platform/preference_store.h"
#include "shell/app_root.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_AthkaarPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_DuasPlugin)

namespace kaltor {

// What the tests read and reset in the preference store.
class TestPrefs : public QObject {
  Q_OBJECT
 public:
  explicit TestPrefs(PreferenceStore* store, QObject* parent) : QObject(parent), store_(store) {}
  Q_INVOKABLE QVariant value(const QString& key) const {
    const PreferenceStore::Json* v = store_->value(key);
    if (!v) return {};
    if (v->is_string()) return QString::fromStdString(v->get<std::string>());
    if (v->is_number_integer()) return QVariant::fromValue(v->get<qint64>());
    if (v->is_number()) return v->get<double>();
    return {};
  }
  Q_INVOKABLE void clear() {
    for (const QString& key : store_->keys()) store_->remove(key);
  }
  Q_INVOKABLE void setString(const QString& key, const QString& value) { store_->setString(key, value); }
  Q_INVOKABLE void setInt(const QString& key, int value) { store_->setInt(key, value); }
  Q_INVOKABLE QString filePath() const { return store_->filePath(); }
  // The texts of the copies kept beside the preference file whose names
  // start with the file's name and `suffix`.
  Q_INVOKABLE QStringList keptCopies(const QString& suffix) const {
    const QFileInfo file(store_->filePath());
    QStringList texts;
    for (const QFileInfo& copy :
         file.dir().entryInfoList({file.fileName() + suffix + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
      QFile f(copy.filePath());
      texts << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
      f.remove();
    }
    return texts;
  }

 private:
  PreferenceStore* store_;
};

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    prefs_ = std::make_unique<PreferenceStore>(dir_.filePath(QStringLiteral("shared_preferences.json")));
    assets_ = std::make_unique<AssetStore>(QStringLiteral(KALTOR_SOURCE_DIR "/tests/athkaar/data"));
    AppRoot::forEngine(engine)->setServices({prefs_.get(), assets_.get(), &haptics_, nullptr});
    engine->rootContext()->setContextProperty(QStringLiteral("testPrefs"), new TestPrefs(prefs_.get(), engine));
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<AssetStore> assets_;
  RecordingHaptics haptics_;
};

}  // namespace kaltor

KALTOR_QUICK_TEST_MAIN(athkaar_views, kaltor::Setup)

#include "athkaar_qml_test.moc"
