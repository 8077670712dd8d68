/*
 * Builds the set of shell objects for one QML engine and finds it again as a direct child of that
 * engine. The constructor creates the state objects so that each exists before another needs it,
 * connects their signals and registers them by type for object<T>(). Restoring the sign-in is one
 * shared state machine, restore_: the splash enters it through finishSplash(), a start link
 * through the router's stackChanged. Whoever comes first starts the single run; later callers join
 * it or are answered at once.
 */
#include "shell/app_root.h"

#include "shell/announcer.h"
#include "shell/app_theme.h"
#include "shell/auth_notifier.h"
#include "shell/engine_singleton.h"
#include "shell/icons.h"
#include "shell/modal_layers.h"
#include "shell/platform_appearance.h"
#include "shell/router.h"
#include "shell/sheet_stack.h"
#include "shell/snack_bar.h"
#include "shell/theme_mode_notifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace kaltor {

namespace {

AppRoot* installedIn(QQmlEngine* engine) { return engine->findChild<AppRoot*>(QString(), Qt::FindDirectChildrenOnly); }

}  // namespace

AppRoot::AppRoot(QQmlEngine* engine, QString version, Services services)
    : QObject(engine), version_(std::move(version)) {
  services_ = services.platform;
  assetsPath_ = services.assetsPath;
  surahLookup_ = std::move(services.surahLookup);
  dataExport_ = services.dataExport;
  appearance_ = services.appearance ? services.appearance : std::make_shared<FixedAppearance>();

  theme_ = new AppTheme(this);
  theme_->setSystemDark(appearance_->prefersDark());
  theme_->setTextScale(appearance_->textScaleFactor());

  // The lambda reads services_ when it is called, so a call after setServices() gets the new
  // store.
  themeMode_ = new ThemeModeNotifier([this] { return services_.prefs; }, this);
  connect(themeMode_, &ThemeModeNotifier::themeModeChanged, theme_,
          [this] { theme_->setThemeMode(themeMode_->themeMode()); });
  // The stored mode is read after the first frames have been built with
  // the system mode.
  QMetaObject::invokeMethod(themeMode_, &ThemeModeNotifier::load, Qt::QueuedConnection);

  auth_ = services.auth ? services.auth : new AuthNotifier(this);
  auth_->setParent(this);
  router_ = new Router(auth_, this);
  sheets_ = new SheetStack(this);
  snackBar_ = new SnackBar(this);
  announcer_ = new Announcer(this);
  // Every message of the snack bar is said as it comes on screen.
  connect(snackBar_, &SnackBar::presented, announcer_, &Announcer::say);
  connect(auth_, &AuthNotifier::notice, snackBar_, [this](const QString& text) { snackBar_->show(text); });
  connect(themeMode_, &ThemeModeNotifier::notSaved, snackBar_,
          [this](const QString& text) { snackBar_->show(text, SnackBar::Failure, 3000, true); });
  // A page that replaces the splash before its sequence ended (a start link)
  // still gets the stored sign-in.
  connect(router_, &Router::stackChanged, this, [this] {
    // The bottom entry is tested, so a page pushed on top of the splash does not count as
    // replacing it. restoreSignIn() leaves NotStarted at once, so later stack changes skip this.
    if (restore_ == Restore::NotStarted && !router_->stack().isEmpty() &&
        router_->stack().first().route != Router::Splash) {
      restoreSignIn();
    }
  });

  icons_ = new Icons(this);
  if (!assetsPath_.isEmpty()) icons_->loadTable(QDir(assetsPath_).filePath(QStringLiteral("assets/fonts/icons.json")));

  hold(this);
  hold(theme_);
  hold(themeMode_);
  hold(auth_);
  hold(router_);
  hold(sheets_);
  hold(snackBar_);
  hold(announcer_);
  hold(new ModalLayers(this));
  hold(icons_);
}

AppRoot::~AppRoot() = default;

AppRoot* AppRoot::install(QQmlEngine* engine, QString version, Services services) {
  if (!engine) return nullptr;
  // The old set goes first, with the child objects it owns, so installedIn() has only one root to
  // find; pointers taken from the old set dangle afterwards.
  delete installedIn(engine);
  return new AppRoot(engine, std::move(version), std::move(services));
}

AppRoot* AppRoot::forEngine(QQmlEngine* engine) {
  if (!engine) return nullptr;
  if (AppRoot* root = installedIn(engine)) return root;
  return new AppRoot(engine, QString(), Services{});
}

AppRoot* AppRoot::forContext(QObject* context) {
  // A plain QObject under a QML item has no engine of its own, so the walk moves up to the item.
  for (QObject* o = context; o; o = o->parent()) {
    QQmlEngine* engine = qmlEngine(o);
    if (!engine) engine = qobject_cast<QQmlEngine*>(o);
    if (engine) return forEngine(engine);
  }
  return nullptr;
}

AppServices AppRoot::servicesFor(QQmlEngine* engine) {
  const AppRoot* root = forEngine(engine);
  return root ? root->services() : AppServices{};
}

AppRoot* AppRoot::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<AppRoot>(qml); }

void AppRoot::setServices(const AppServices& services) {
  services_ = services;
  emit servicesChanged();
}

void AppRoot::setFontsReady(bool ready) {
  if (ready == fontsReady_) return;
  fontsReady_ = ready;
  emit fontsReadyChanged();
}

void AppRoot::holdObject(const QMetaObject* type, QObject* object) {
  if (!object) return;
  if (!object->parent()) object->setParent(this);
  // An object held before under this type leaves the table but is not deleted; QPointer turns an
  // entry null when its object dies.
  objects_.insert(type, object);
}

void AppRoot::restoreSignIn(std::function<void()> done) {
  if (restore_ == Restore::Done) {
    if (done) done();
    return;
  }
  // Queued before the Running test, so a caller that arrives mid-run is still answered by that
  // run.
  if (done) restoreWaiters_.push_back(std::move(done));
  if (restore_ == Restore::Running) return;
  // Set before initialize(): a callback run at once sets Done, which this line would otherwise
  // overwrite.
  restore_ = Restore::Running;
  QPointer<AppRoot> self(this);
  auth_->initialize([self] {
    if (!self) return;
    const QString token = self->auth_->token();
    if (self->auth_->isAuthenticated() && !token.isEmpty()) self->auth_->startPreferenceDownload(token);
    self->restore_ = Restore::Done;
    std::vector<std::function<void()>> waiters;
    // Done is already set, so a waiter that calls restoreSignIn() again is answered directly. The
    // local list lets the loop go on even if a waiter destroys the root.
    waiters.swap(self->restoreWaiters_);
    for (auto& waiter : waiters) waiter();
  });
}

void AppRoot::drawSoon(QObject* item) {
  // What the platform sends when a requested update is due; sent now, the
  // render loop draws once the events queued before it are handled.
  const auto* quickItem = qobject_cast<QQuickItem*>(item);
  if (quickItem && quickItem->window())
    QCoreApplication::postEvent(quickItem->window(), new QEvent(QEvent::UpdateRequest));
}

void AppRoot::finishSplash(QObject* screen) {
  // A page that replaced the splash (a start link routed before the frame
  // that shows it was made) ends it as its removal would.
  const auto onSplash = [this] {
    return !router_->stack().isEmpty() && router_->stack().last().route == Router::Splash;
  };
  if (!onSplash()) return;
  QPointer<QObject> guard(screen);
  QPointer<AppRoot> self(this);
  // onSplash holds a bare this, so self must be tested first. The route is checked again because
  // the router may have moved on during the restore; a null screen still restores the sign-in but
  // does not go home.
  restoreSignIn([guard, self, onSplash] {
    if (self && guard && onSplash()) self->router_->go(Router::Home);
  });
}

}  // namespace kaltor
