// The services of a Qt Quick Test program that shows the application's
// sections: a real preference file in a temporary folder, which the tests
// read and reset as `testPrefs`, the small content files of `assetsRoot`
// and recording haptics. A program's set-up class derives from ViewTestServices
// with its content folder; the header is among the program's sources, for moc.
#pragma once

#include "platform/app_services.h"
#include "platform/asset_store.h"
#include "platform/haptics.h"
#include "platform/preference_store.h"
#include "shell/app_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace kaltor::test {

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

class ViewTestServices : public QObject {
  Q_OBJECT
 public:
  explicit ViewTestServices(const QString& assetsRoot) : assetsRoot_(assetsRoot) {}

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    prefs_ = std::make_unique<PreferenceStore>(dir_.filePath(QStringLiteral("shared_preferences.json")));
    assets_ = std::make_unique<AssetStore>(assetsRoot_);
    AppRoot::forEngine(engine)->setServices({prefs_.get(), assets_.get(), &haptics_, nullptr});
    engine->rootContext()->setContextProperty(QStringLiteral("testPrefs"), new TestPrefs(prefs_.get(), engine));
  }

 private:
  QString assetsRoot_;
  QTemporaryDir dir_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<AssetStore> assets_;
  RecordingHaptics haptics_;
};

}  // namespace kaltor::test
