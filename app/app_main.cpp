// The application library's entry point, called by the engine once its QML
// engine and view exist.
#include "shell/app_root.h"
#include "shell/surah_files.h"
#include "shell/platform_appearance.h"
#include "shell/version.h"
#include "shell/window_preparation.h"

#include "platform/app_services.h"
#include "platform/asset_store.h"
#include "platform/clipboard.h"
#include "platform/font_loader.h"
#include "platform/haptics.h"
#include "platform/heading_source.h"
#include "platform/location_service.h"
#include "platform/preference_upload_hook.h"
#include "platform/preference_store.h"
#include "platform/window_manager.h"
#include "ui_channels.h"

#include <QDebug>
#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QUrl>

namespace kaltor {
namespace {

// Everything the application keeps for its lifetime; owned by the QML engine.
class Application : public QObject {
 public:
  Application(const ui::AppContext& context, QObject* parent)
      : QObject(parent),
        prefs_(PreferenceStore::defaultFilePath()),
        assets_(context.assetsPath),
        windowManager_(context.messenger),
        location_(context.messenger) {}

  PreferenceStore prefs_;
  AssetStore assets_;
  NoPreferenceUpload upload_;
  WindowManager windowManager_;
  ChannelLocationService location_;
  DesktopHeadingSource heading_;
  DesktopHaptics haptics_;
  Clipboard clipboard_;
};

void loadFonts(const QString& assetsPath) {
  const QStringList families = FontLoader::loadOnce(assetsPath);
  if (families.isEmpty()) qWarning() << "No bundled font could be loaded from" << assetsPath;
}

}  // namespace
}  // namespace kaltor

extern "C" __attribute__((visibility("default"))) int ui_app_main(const ui::AppContext* context) {
  using namespace kaltor;
  if (!context || !context->qmlEngine || !context->view) return 1;

  QQuickStyle::setStyle(QStringLiteral("Material"));
  context->qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  loadFonts(context->assetsPath);

  auto* app = new Application(*context, context->qmlEngine);
  if (context->messenger) {
    auto* preparation = new WindowPreparation(&app->windowManager_, app);
    preparation->run();
  }
  // Orientations and system bar colours have no meaning on the desktop.

  // Every section's screens find their services through the QML engine.
  AppServices sections;
  sections.prefs = &app->prefs_;
  sections.assets = &app->assets_;
  sections.haptics = &app->haptics_;
  sections.upload = &app->upload_;
  sections.location = &app->location_;
  sections.heading = &app->heading_;
  sections.clipboard = &app->clipboard_;
  AppServices::install(context->qmlEngine, sections);

  const QString version = versionFromProductVersion(buildProductVersion());
  AppRoot::Services services;
  services.prefs = &app->prefs_;
  services.assetsPath = context->assetsPath;
  services.appearance = std::make_shared<DesktopAppearance>();
  services.surahLookup = surahFileLookup(context->assetsPath);
  auto* root = new AppRoot(version, std::move(services), app);
  root->attach(context->qmlEngine);

  QQuickView* view = context->view;
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->setTitle(QStringLiteral("Kaltor"));
  view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kaltor/Shell/qml/Root.qml")));
  if (view->status() == QQuickView::Error) {
    for (const auto& e : view->errors()) qWarning().noquote() << e.toString();
    return 1;
  }
  return 0;
}
