// The application library's entry point, called by the engine once its QML
// engine and view exist.
#include "arabic_text/bundled_word_shapes.h"
#include "arabic_text/word_shaper.h"
#include "platform/log.h"
#include "shell/app_root.h"
#include "shell/deep_link_service.h"
#include "shell/platform_appearance.h"
#include "shell/router.h"
#include "shell/snack_bar.h"
#include "shell/version.h"
#include "shell/window_preparation.h"

#include "account/account.h"
#include "account/account_actions.h"
#include "account/account_auth_notifier.h"
#ifdef KALTOR_TEST_HOOKS
#include "account/account_test_hook.h"
#include "shell/route_log_hook.h"
#endif
#include "content/surah_catalog.h"
#include "data_export/data_export_service.h"
#include "duas/dua_collections.h"
#include "platform/app_services.h"
#include "platform/asset_store.h"
#include "platform/clipboard.h"
#include "platform/credential_store.h"
#include "platform/deep_link_source.h"
#include "platform/display_info.h"
#include "platform/font_loader.h"
#include "platform/haptics.h"
#include "platform/heading_source.h"
#include "platform/http_client.h"
#include "platform/location_service.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"
#include "platform/url_opener.h"
#include "platform/window_manager.h"
#include "quran/quran_bookmark_store.h"
#include "quran/quran_reader_settings_store.h"
#include "ui_channels.h"
#include "updater/update_check_wrapper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace kaltor {
namespace {

// Everything the application keeps for its lifetime; owned by the QML engine.
class Application : public QObject {
 public:
  Application(const ui::AppContext& context, QObject* parent)
      : QObject(parent),
        prefs_(PreferenceStore::defaultFilePath()),
        assets_(context.assetsPath),
        account_(prefs_, ApiConfig::fromBuildAndEnvironment()),
        windowManager_(context.messenger),
        displayInfo_(context.messenger),
        location_(context.messenger),
        deepLinks_(context.messenger),
        dataExport_(http_, account_.config()) {}

  PreferenceStore prefs_;
  AssetStore assets_;
  // The account client, the sign-in state and the stores' upload hook.
  Account account_;
  // What the account screens call: the sign-in state's operations.
  NotifierAccountActions accountActions_{*account_.notifier()};
  WindowManager windowManager_;
  DisplayInfo displayInfo_;
  ChannelLocationService location_;
  DesktopHeadingSource heading_;
  DesktopHaptics haptics_;
  Clipboard clipboard_;
  ChannelDeepLinkSource deepLinks_;
  // The data export's and the update check's requests.
  HttpClient http_;
  DataExportService dataExport_;
  DesktopUrlOpener urlOpener_;
};

// The record of fonts already checked, beside the preferences.
QString fontCachePath() {
  return QFileInfo(PreferenceStore::defaultFilePath()).absoluteDir().filePath(QStringLiteral("font_checks.json"));
}

// The shapes of the words drawn: those of the surahs shipped with the
// assets, the others shaped once and kept beside the preferences between
// starts. New shapes are written a while after they were made (a few at a
// time as the user reads on) and when the program ends.
void keepWordShapes(const QString& assetsPath, QObject* context) {
  const QString shipped = QDir(assetsPath).filePath(QStringLiteral("assets/word_shapes"));
  WordShaper::setSharedBundledFolder(shipped);
  // The shipped files are checked against their manifest on a thread of
  // their own once the start is over, so that the first surah opened need
  // not hash its face's file (one opened sooner hashes it then).
  QTimer::singleShot(1500, context, [shipped, context] {
    auto checked = std::make_shared<QList<BundledWordShapes::Checked>>();
    QThread* thread = QThread::create([shipped, checked] { *checked = BundledWordShapes::checkFiles(shipped); });
    QObject::connect(thread, &QThread::finished, context, [checked] { BundledWordShapes::trust(*checked); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QPointer<QThread> guard(thread);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread, [guard] {
      if (guard) guard->wait();
    });
    thread->start(QThread::LowPriority);
  });
  WordShaper::setSharedFile(
      QFileInfo(PreferenceStore::defaultFilePath()).absoluteDir().filePath(QStringLiteral("word_shapes.bin")));
  auto* timer = new QTimer(context);
  timer->setInterval(20000);
  QObject::connect(timer, &QTimer::timeout, context, [] {
    if (WordShaper::shared().hasUnsavedShapes()) WordShaper::shared().save();
  });
  timer->start();
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, context,
                   [] { WordShaper::shared().save(); });
}

// The bundled fonts are checked and registered on a thread of their own
// while the splash's first frames are made; the splash's texts and the
// application frame are made once they are in (AppRoot.fontsReady). No text
// exists before: a font added later makes every text lay out again, and while
// text is drawn, with the threaded render loop, Qt 6.4 drops font data the
// render thread is still drawing with, and crashes.
void loadFontsAside(const QString& assetsPath, QQmlEngine* engine) {
  FontLoader* fonts = FontLoader::shared(assetsPath, fontCachePath());
  QThread* thread = QThread::create([fonts, assetsPath] {
    // A refused root (shared() logged it) leaves the system fonts.
    if (!fonts) return;
    if (fonts->load().isEmpty()) qCWarning(lcApp) << "No bundled font could be loaded from" << assetsPath;
    fonts->saveCache();
  });
  // Delivered on the UI thread once the entry point has returned, so the
  // engine's AppRoot exists by then.
  QObject::connect(thread, &QThread::finished, engine, [engine] { AppRoot::forEngine(engine)->setFontsReady(true); });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  // A start that ends at once (an exit right after the first frame) waits for it.
  QPointer<QThread> guard(thread);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread, [guard] {
    if (guard) guard->wait();
  });
  thread->start();
}

}  // namespace
}  // namespace kaltor

extern "C" __attribute__((visibility("default"))) int ui_app_main(const ui::AppContext* context) {
  using namespace kaltor;
  if (!context || !context->qmlEngine || !context->view) return 1;
  // Work that runs beside the building of the services and the splash.
  KeychainCredentialStore::preloadBackend();
  loadFontsAside(context->assetsPath, context->qmlEngine);

  QQuickStyle::setStyle(QStringLiteral("Material"));
  context->qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  // The splash's types (Qt Quick's, this program's shell module) are loaded
  // on the QML loader thread while the services are built here; the view's
  // source below then waits only for what is left of that.
  const QUrl startUrl(QStringLiteral("qrc:/qt/qml/Kaltor/App/qml/Start.qml"));
  auto* startTypes = new QQmlComponent(context->qmlEngine, startUrl, QQmlComponent::Asynchronous);

  auto* app = new Application(*context, context->qmlEngine);
  keepWordShapes(context->assetsPath, app);
  if (context->messenger) {
    auto* preparation = new WindowPreparation(&app->windowManager_, app);
    preparation->run();
  }
  // Orientations and system bar colours have no meaning on the desktop.

  // The engine's service set: what the screens use and the app-wide state.
  // Every QML singleton and every screen's controller finds it there.
  AppRoot::Services services;
  AppServices& platform = services.platform;
  platform.prefs = &app->prefs_;
  platform.assets = &app->assets_;
  platform.haptics = &app->haptics_;
  platform.upload = app->account_.uploadHook();
  platform.location = &app->location_;
  platform.heading = &app->heading_;
  platform.clipboard = &app->clipboard_;
  if (context->messenger) {
    platform.windowManager = &app->windowManager_;
    platform.displayInfo = &app->displayInfo_;
  }
  services.assetsPath = context->assetsPath;
  services.appearance = std::make_shared<DesktopAppearance>();
  services.surahLookup = &SurahCatalog::findFileName;
  services.auth = app->account_.notifier();
  services.dataExport = &app->dataExport_;
  const QString version = versionFromProductVersion(buildProductVersion());
  AppRoot* root = AppRoot::install(context->qmlEngine, version, std::move(services));
  AccountActions::install(context->qmlEngine, &app->accountActions_);
#ifdef KALTOR_TEST_HOOKS
  // A test tree only: the end-to-end test's driver on standard input.
  account_test_hook::LocalEdits edits;
  edits.readerFontSize = [prefs = &app->prefs_, upload = app->account_.uploadHook()](double size) {
    QuranReaderSettingsStore store(*prefs, upload);
    QuranReaderSettings settings = store.load();
    settings.fontSize = size;
    return store.save(settings);
  };
  edits.bookmark = [prefs = &app->prefs_, upload = app->account_.uploadHook()](int surah, int verse) {
    QuranBookmarkStore store(*prefs, upload);
    return store.addIfAbsent(QuranBookmark{surah, verse, std::nullopt});
  };
  edits.collection = [prefs = &app->prefs_, upload = app->account_.uploadHook()](const QString& name) {
    return DuaCollectionsService(prefs, upload).create(name).has_value();
  };
  account_test_hook::installIfRequested(app->account_.config(), app->account_.notifier(), std::move(edits), app);
#endif

  // The update check runs once per start, from the first frame on (its
  // request is no part of what the first frame waits for); its dialogs wait
  // until the splash has gone.
  UpdateCheckWrapper::Dependencies update;
  update.http = &app->http_;
  update.config = app->account_.config();
  update.opener = &app->urlOpener_;
  update.updater.publicKey = SelfUpdater::configuredPublicKey();
  auto* updateCheck = new UpdateCheckWrapper(version, std::move(update), app);
  updateCheck->setRouter(root->router());
  root->hold(updateCheck);

  QQuickView* view = context->view;
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->setTitle(QStringLiteral("Kaltor"));
  // The splash alone; it makes the application frame behind it (Start.qml).
  view->setSource(startUrl);
  delete startTypes;
  if (view->status() == QQuickView::Error) {
    for (const auto& e : view->errors()) qCWarning(lcApp).noquote() << e.toString();
    return 1;
  }
#ifdef KALTOR_TEST_HOOKS
  // A test tree only: the route log of the tests that run the program.
  installRouteLogIfRequested(root->router());
#endif

  // Links are listened for, and the start link routed, once, after the
  // first frame; rebuilds of the frame (theme changes) never start it again.
  // A link routed before the application frame is made replaces the splash
  // once the frame shows (Start.qml).
  auto* deepLinks = new DeepLinkService(&app->deepLinks_, root->router(), QStringLiteral(KALTOR_ACCOUNT_WEB_HOST), app);
  QObject::connect(deepLinks, &DeepLinkService::notice, root->snackBar(),
                   [root](const QString& text) { root->snackBar()->show(text); });
  QObject::connect(
      view, &QQuickWindow::frameSwapped, deepLinks, [deepLinks, view] { deepLinks->start(view->rootObject()); },
      Qt::SingleShotConnection);
  // Queued: the frame that starts it is out before its request is made.
  QObject::connect(
      view, &QQuickWindow::frameSwapped, updateCheck, [updateCheck] { updateCheck->start(); },
      static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  // The stored sign-in is read while the splash runs, so that the restore at
  // its end does not wait for the keyring.
  QObject::connect(
      view, &QQuickWindow::frameSwapped, app, [app] { app->account_.notifier()->readStoredSignInAhead(); },
      static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  return 0;
}
