// The application library's entry point, called by the engine once its QML
// engine and view exist.
#include "app_root.h"
#include "surah_files.h"
#include "platform_appearance.h"
#include "version.h"
#include "window_preparation.h"

#include "platform/font_loader.h"
#include "platform/haptics.h"
#include "platform/heading_source.h"
#include "platform/location_service.h"
#include "platform/preference_store.h"
#include "platform/window_manager.h"
#include "prayer/prayer_services.h"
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
        windowManager_(context.messenger),
        location_(context.messenger) {}

  // Held by value, while the prayer services, the window preparation and AppRoot receive plain
  // pointers to them.
  PreferenceStore prefs_;
  WindowManager windowManager_;
  ChannelLocationService location_;
  DesktopHeadingSource heading_;
  DesktopHaptics haptics_;
};

// A failed load is only logged; startup continues without the bundled fonts.
void loadFonts(const QString& assetsPath) {
  const QStringList families = FontLoader::loadOnce(assetsPath);
  if (families.isEmpty()) qWarning() << "No bundled font could be loaded from" << assetsPath;
}

}  // namespace
}  // namespace kaltor

// Returns 0 once the root QML has loaded, and 1 when the context, engine or view is missing or the
// QML has errors. C linkage and default visibility keep the symbol exported under its plain name.
extern "C" __attribute__((visibility("default"))) int ui_app_main(const ui::AppContext* context) {
  using namespace kaltor;
  if (!context || !context->qmlEngine || !context->view) return 1;

  // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; a later
  // call has no effect.
  QQuickStyle::setStyle(QStringLiteral("Material"));
  context->qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  loadFonts(context->assetsPath);

  // The QML engine is the parent and deletes this object, so the error return further down has
  // nothing to free.
  auto* app = new Application(*context, context->qmlEngine);
  // The messenger may be null: window preparation is then skipped and the rest still starts.
  if (context->messenger) {
    auto* preparation = new WindowPreparation(&app->windowManager_, app);
    preparation->run();
  }
  // Orientations and system bar colours have no meaning on the desktop.

  PrayerServices::install({&app->location_, &app->heading_, &app->prefs_, &app->haptics_, nullptr});

  const QString version = versionFromProductVersion(buildProductVersion());
  AppRoot::Services services;
  services.prefs = &app->prefs_;
  services.assetsPath = context->assetsPath;
  services.appearance = std::make_shared<DesktopAppearance>();
  services.surahLookup = surahFileLookup(context->assetsPath);
  auto* root = new AppRoot(version, std::move(services), app);
  // Comes before setSource(), which creates the QML objects: what they look up through the engine
  // must be in place by then.
  root->attach(context->qmlEngine);

  QQuickView* view = context->view;
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->setTitle(QStringLiteral("Kaltor"));
  view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kaltor/Shell/qml/Root.qml")));
  // A qrc source loads synchronously, so the status is already final here.
  if (view->status() == QQuickView::Error) {
    for (const auto& e : view->errors()) qWarning().noquote() << e.toString();
    return 1;
  }
  return 0;
}
