// Qt Quick Tests of the settings screen with an application root whose
// sign-in state and data-export requests the tests drive (through the
// context property `driver`): the account and "Data" sections, the export
// tile's subtitle, spinner and red error text, and the real save dialog.
#include "data_export/data_export.h"
#include "shell/app_root.h"
#include "shell/auth_notifier.h"

#include "drawn_app_root.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QQmlContext>
#include <QQmlEngine>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_GuidesPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_SettingsPlugin)

namespace {

class DrivenAuth : public kaltor::AuthNotifier {
 public:
  DrivenAuth() : AuthNotifier(nullptr) {}
  bool signedIn = false;
  bool isAuthenticated() const override { return signedIn; }
  QString token() const override { return signedIn ? QStringLiteral("token") : QString(); }
  void logout(std::function<void()> done) override {
    signedIn = false;
    emit changed();
    if (done) done();
  }
};

class Driver : public QObject, public kaltor::DataExportRequests {
  Q_OBJECT
  Q_PROPERTY(int statusCalls MEMBER statusCalls_ NOTIFY calls)
  Q_PROPERTY(int exportCalls MEMBER exportCalls_ NOTIFY calls)
 public:
  DrivenAuth* auth = new DrivenAuth;

  Q_INVOKABLE void signIn(bool signedIn) {
    auth->signedIn = signedIn;
    emit auth->changed();
  }
  // The status the next load gets; an empty date means none.
  Q_INVOKABLE void setStatus(bool canExport, const QString& nextAvailableAt) {
    status_ = kaltor::DataExportStatus{canExport, std::nullopt,
                                       nextAvailableAt.isEmpty() ? std::nullopt : std::optional(nextAvailableAt)};
  }
  // Answers the export that is waiting: a refusal with a message and a date.
  Q_INVOKABLE void refuseExport(const QString& message, const QString& nextAvailableAt) {
    if (!pending_) return;
    kaltor::DataExportResult result;
    result.message = message;
    if (!nextAvailableAt.isEmpty()) result.nextAvailableAt = nextAvailableAt;
    std::exchange(pending_, nullptr)(result, {});
  }
  Q_INVOKABLE void failExport(const QString& error) {
    if (pending_) std::exchange(pending_, nullptr)(std::nullopt, error);
  }
  // Answers the export that is waiting with `text` (a JSON object) as the data.
  Q_INVOKABLE void completeExport(const QString& text) {
    if (!pending_) return;
    kaltor::DataExportResult result;
    result.success = true;
    result.data = nlohmann::ordered_json::parse(text.toStdString());
    std::exchange(pending_, nullptr)(result, {});
  }
  // Makes a private folder of the test run the home folder (it has no
  // documents folder); restoreHome() undoes it.
  Q_INVOKABLE QUrl useScratchHome() {
    if (savedHome_.isNull()) savedHome_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(scratch_.path()));
    return QUrl::fromLocalFile(scratch_.path());
  }
  Q_INVOKABLE void restoreHome() {
    if (!savedHome_.isNull()) qputenv("HOME", std::exchange(savedHome_, QByteArray()));
  }
  Q_INVOKABLE QString fileText(const QUrl& file) const {
    QFile f(file.toLocalFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  void getStatus(const QString&, QObject* context, StatusDone done) override {
    ++statusCalls_;
    emit calls();
    const auto status = status_;
    QMetaObject::invokeMethod(
        context, [status, done] { done(status, {}); }, Qt::QueuedConnection);
  }
  void requestExport(const QString&, QObject* context, ResultDone done) override {
    ++exportCalls_;
    emit calls();
    QPointer<QObject> guard(context);
    pending_ = [guard, done](std::optional<kaltor::DataExportResult> r, const QString& e) {
      if (guard) done(std::move(r), e);
    };
  }

 signals:
  void calls();

 private:
  kaltor::DataExportStatus status_;
  ResultDone pending_;
  QTemporaryDir scratch_;
  QByteArray savedHome_;
  int statusCalls_ = 0;
  int exportCalls_ = 0;
};

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    auto* driver = new Driver;
    driver->setParent(engine);
    kaltor::AppRoot::Services services;
    services.auth = driver->auth;
    services.dataExport = driver;
    kaltor::test::installDrawnAppRoot(engine, QStringLiteral("1.3.3"), std::move(services));
    engine->rootContext()->setContextProperty(QStringLiteral("driver"), driver);
  }
};

}  // namespace

KALTOR_QUICK_TEST_MAIN(settings_view, Setup)

#include "settings_view_test.moc"
