#include "app_root.h"

#include "app_theme.h"
#include "arabic_fonts.h"
#include "auth_notifier.h"
#include "icons.h"
#include "platform_appearance.h"
#include "router.h"
#include "theme_mode_notifier.h"
#include "tutorial_controller.h"

#include <QDir>
#include <QHash>
#include <QJSEngine>
#include <QMetaObject>
#include <QQmlEngine>

namespace kaltor {

namespace {
QHash<QJSEngine*, QPointer<AppRoot>>& registry() {
  static QHash<QJSEngine*, QPointer<AppRoot>> roots;
  return roots;
}
}  // namespace

AppRoot::AppRoot(QString version, Services services, QObject* parent)
    : QObject(parent), version_(std::move(version)) {
  build(std::move(services));
}

AppRoot::AppRoot(QObject* parent) : QObject(parent) { build(Services{}); }

AppRoot::~AppRoot() {
  for (QJSEngine* e : engines_) {
    if (registry().value(e) == this || registry().value(e).isNull()) registry().remove(e);
  }
}

void AppRoot::build(Services services) {
  prefs_ = services.prefs;
  surahLookup_ = std::move(services.surahLookup);
  dataExport_ = services.dataExport;
  appearance_ = services.appearance ? services.appearance : std::make_shared<FixedAppearance>();

  theme_ = new AppTheme(this);
  theme_->setSystemDark(appearance_->prefersDark());
  theme_->setTextScale(appearance_->textScaleFactor());

  PreferenceStore* prefs = prefs_;
  themeMode_ = new ThemeModeNotifier([prefs] { return prefs; }, this);
  connect(themeMode_, &ThemeModeNotifier::themeModeChanged, theme_,
          [this] { theme_->setThemeMode(themeMode_->themeMode()); });
  // The stored mode is read after the first frames have been built with
  // the system mode.
  QMetaObject::invokeMethod(themeMode_, &ThemeModeNotifier::load, Qt::QueuedConnection);

  auth_ = services.auth ? services.auth : new AuthNotifier(this);
  auth_->setParent(this);
  tutorial_ = new TutorialController(this);
  tutorial_->setPreferences(prefs_);
  router_ = new Router(auth_, this);

  arabicFonts_ = new ArabicFonts(this);
  icons_ = new Icons(this);
  if (!services.assetsPath.isEmpty()) {
    const QDir fonts(QDir(services.assetsPath).filePath(QStringLiteral("assets/fonts")));
    arabicFonts_->loadManifest(fonts.filePath(QStringLiteral("manifest.json")));
    icons_->loadTable(fonts.filePath(QStringLiteral("icons.json")));
  }
}

AppRoot* AppRoot::create(QQmlEngine* qml, QJSEngine*) {
  if (AppRoot* root = forEngine(qml)) {
    QJSEngine::setObjectOwnership(root, QJSEngine::CppOwnership);
    return root;
  }
  return new AppRoot(nullptr);
}

void AppRoot::attach(QJSEngine* engine) {
  registry().insert(engine, this);
  engines_.append(engine);
}

AppRoot* AppRoot::forEngine(QJSEngine* engine) {
  if (!engine) return nullptr;
  return registry().value(engine).data();
}

void AppRoot::finishSplash(QObject* screen) {
  QPointer<QObject> guard(screen);
  QPointer<AppRoot> self(this);
  auth_->initialize([guard, self] {
    if (!self || !guard) return;
    const QString token = self->auth_->token();
    if (self->auth_->isAuthenticated() && !token.isEmpty()) self->auth_->startPreferenceDownload(token);
    if (guard) self->router_->go(QString::fromLatin1(Router::kHome));
  });
}

}  // namespace kaltor
