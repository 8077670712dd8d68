// Runs the Qt Quick Test of the update check's dialogs with the real update
// check against a loopback service.
#include "platform/http_client.h"
#include "platform/url_opener.h"
#include "shell/app_root.h"
#include "updater/update_check_wrapper.h"

#include "account_api.h"
#include "drawn_app_root.h"
#include "loopback_http_server.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "qml_faults.h"
#include <QQmlContext>
#include <QQmlEngine>
#include <QtPlugin>

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_UpdaterPlugin)

namespace kaltor {

// The update check of a build without a signing key, running 1.3.3, whose
// service offers 1.3.4 with a download address: "Update Now" fails at once.
class UpdateCheckDriver : public QObject, public UrlOpener {
  Q_OBJECT
  Q_PROPERTY(QStringList opened MEMBER opened_ NOTIFY openedChanged)
 public:
  static constexpr const char* kDownload = "https://downloads.kaltor.test/kaltor-1.3.4.exe";

  explicit UpdateCheckDriver(QQmlEngine* engine) : QObject(engine) {
    server_.route(test::kAccountApi + "/app/version",
                  test::ServerResponse::json(
                      200, QByteArray(R"({"success":true,"version":"1.3.4","download_url":")") + kDownload + "\"}"));
    UpdateCheckWrapper::Dependencies deps;
    deps.http = &http_;
    deps.config = ApiConfig{server_.url(QString()).toString(QUrl::StripTrailingSlash), true};
    deps.opener = this;
    wrapper_ = new UpdateCheckWrapper(QStringLiteral("1.3.3"), std::move(deps));
    AppRoot::forEngine(engine)->hold(wrapper_);
  }
  Q_INVOKABLE void start() { wrapper_->start(); }
  bool open(const QUrl& url) override {
    opened_ << url.toString();
    emit openedChanged();
    return true;
  }

 signals:
  void openedChanged();

 private:
  test::LoopbackHttpServer server_;
  HttpClient http_;
  UpdateCheckWrapper* wrapper_ = nullptr;
  QStringList opened_;
};

class Setup : public QObject {
  Q_OBJECT
 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    test::installDrawnAppRoot(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("updateCheck"), new UpdateCheckDriver(engine));
  }
};

}  // namespace kaltor

KALTOR_QUICK_TEST_MAIN(updater_view_test, kaltor::Setup)

#include "updater_view_test.moc"
