#include "view_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

#include "gui_application.h"
#include "termination_signals.h"

namespace ui {
namespace {

QSet<ViewController*>& liveControllers() {
  static QSet<ViewController*> live;
  return live;
}

// Set once SIGTERM or SIGINT has been acted on: an event loop that starts
// later ends at once.
bool terminationAsked = false;

QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// Relative paths name places beside the running program.
QString resolvePath(const QString& path) {
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(path));
}

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

// The item named `name` as the user sees it: shown, and at full opacity
// with every item it lies in (popups included: the walk follows the drawn
// tree, not the objects' owners).
bool shownInFull(const QQuickItem* item) {
  if (!item->isVisible()) return false;
  for (const QQuickItem* i = item; i; i = i->parentItem())
    if (i->opacity() < 1.0) return false;
  return true;
}

const QQuickItem* findDrawnItem(const QQuickItem* under, const QString& name) {
  for (const QQuickItem* child : under->childItems()) {
    if (child->objectName() == name) return child;
    if (const QQuickItem* found = findDrawnItem(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// SIGTERM or SIGINT: every view is closed as by its window's close button,
// which ends the event loop. Should a view stay open (its close refused, or
// never shown), the loop is ended all the same.
void ViewController::closeEveryView() {
  terminationAsked = true;
  bool allClosed = true;
  for (ViewController* c : liveControllers()) {
    if (c->view_ && !c->view_->wasClosed()) c->view_->close();
    if (c->view_ && !c->view_->wasClosed()) allClosed = false;
  }
  if (!allClosed) QCoreApplication::quit();
}

ViewController::ViewController() = default;

std::unique_ptr<ViewController> ViewController::create(int width, int height, const UiEngineProperties& properties,
                                                       QString* error) {
  std::unique_ptr<ViewController> controller(new ViewController());
  if (!controller->start(width, height, properties, error)) return nullptr;
  liveControllers().insert(controller.get());
  return controller;
}

ViewController* ViewController::running(UiEngineRef engine) {
  if (!engine) return nullptr;
  for (ViewController* c : liveControllers())
    if (c->engineRef() == engine) return c;
  return nullptr;
}

ViewController::~ViewController() {
  liveControllers().remove(this);
  if (tookSignals_) releaseTerminationSignals();
  // The view first: it stops the render thread and releases the root items
  // before the QML engine and the channels they may use.
  delete view_.data();
  delete qmlEngine_;
  registrars_.clear();
  delete messenger_;
  // The application library stays loaded: its QML types and static objects
  // may still be referenced by Qt.
}

bool ViewController::start(int width, int height, const UiEngineProperties& properties, QString* error) {
  if (width <= 0 || height <= 0) {
    *error = QStringLiteral("The view size %1 x %2 is not positive.").arg(width).arg(height);
    return false;
  }
  ensureGuiApplication();
  // From here on, a signal that arrives while the application starts is
  // acted on once the event loop runs.
  takeTerminationSignals(&ViewController::closeEveryView);
  tookSignals_ = true;

  const QString libraryPath = resolvePath(fromUtf8(properties.app_library_path));
  if (libraryPath.isEmpty()) {
    *error = QStringLiteral("No application library was given.");
    return false;
  }
  if (!QFileInfo(libraryPath).isFile()) {
    *error = QStringLiteral("The application library \"%1\" does not exist.").arg(libraryPath);
    return false;
  }
  auto library = std::make_unique<QLibrary>(libraryPath);
  if (!library->load()) {
    *error =
        QStringLiteral("The application library \"%1\" cannot be loaded: %2").arg(libraryPath, library->errorString());
    return false;
  }
  QString entryName = fromUtf8(properties.entrypoint);
  if (entryName.isEmpty()) entryName = QStringLiteral(UI_APP_DEFAULT_ENTRY_POINT);
  const auto entry = reinterpret_cast<AppEntryPoint>(library->resolve(entryName.toUtf8().constData()));
  if (!entry) {
    *error = QStringLiteral("The application library \"%1\" has no entry point \"%2\".").arg(libraryPath, entryName);
    return false;
  }
  appLibrary_ = std::move(library);

  messenger_ = new Messenger();
  qmlEngine_ = new QQmlEngine();
  qmlEngine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view_ = new EngineView(qmlEngine_);
  view_->setColor(Qt::white);
  const qreal ratio = view_->devicePixelRatio() > 0 ? view_->devicePixelRatio() : 1.0;
  view_->resize(qMax(1, qRound(width / ratio)), qMax(1, qRound(height / ratio)));

  // frameSwapped comes from the render thread; count there, act on the GUI
  // thread.
  connect(
      view_, &QQuickWindow::frameSwapped, this,
      [this] {
        const quint64 frame = ++framesDrawn_;
        QMetaObject::invokeMethod(
            this, [this, frame] { onFrameDrawn(frame); }, Qt::QueuedConnection);
      },
      Qt::DirectConnection);
  connect(view_, &EngineView::closed, this, [] { QCoreApplication::quit(); });

  AppContext context;
  context.qmlEngine = qmlEngine_;
  context.view = view_;
  context.messenger = messenger_;
  context.assetsPath = resolvePath(fromUtf8(properties.assets_path));
  const int argc = properties.entrypoint_argv ? properties.entrypoint_argc : 0;
  for (int i = 0; i < argc; ++i) context.arguments << fromUtf8(properties.entrypoint_argv[i]);

  int status = 0;
  try {
    status = entry(&context);
  } catch (const std::exception& e) {
    *error = QStringLiteral("The entry point \"%1\" threw: %2").arg(entryName, QString::fromUtf8(e.what()));
    return false;
  } catch (...) {
    *error = QStringLiteral("The entry point \"%1\" threw an exception.").arg(entryName);
    return false;
  }
  if (status != 0) {
    *error = QStringLiteral("The entry point \"%1\" returned %2.").arg(entryName).arg(status);
    return false;
  }
  if (!view_) {
    *error = QStringLiteral("The entry point \"%1\" destroyed the view.").arg(entryName);
    return false;
  }
  return true;
}

void ViewController::setNextFrameCallback(UiNextFrameCallback callback, void* userData) {
  nextFrameCallback_ = callback;
  nextFrameUserData_ = userData;
  nextFrameAfter_ = framesDrawn_.load();
  if (callback) forceRedraw();
}

void ViewController::forceRedraw() {
  if (view_) view_->update();
}

UiPluginRegistrarRef ViewController::registrar(const QString& pluginName) {
  auto& slot = registrars_[pluginName];
  if (!slot) slot = std::make_shared<UiPluginRegistrar_>(UiPluginRegistrar_{this, pluginName});
  return slot.get();
}

int ViewController::runEventLoop() {
  if (!view_ || view_->wasClosed() || terminationAsked) return 0;
  return QCoreApplication::exec();
}

void ViewController::onFrameDrawn(quint64 frame) {
  if (nextFrameCallback_ && frame > nextFrameAfter_) {
    const UiNextFrameCallback callback = nextFrameCallback_;
    void* userData = nextFrameUserData_;
    nextFrameCallback_ = nullptr;
    nextFrameUserData_ = nullptr;
    callback(userData);
  }
  if (!firstFrameSeen_) {
    firstFrameSeen_ = true;
    onFirstFrame();
  }
}

// Development aids driven by the environment: a screenshot of the window, or
// leaving right after the first frame (start-up measurements).
void ViewController::onFirstFrame() {
  const QString size = qEnvironmentVariable("KALTOR_WINDOW_SIZE");
  if (!size.isEmpty() && view_) {
    const QStringList parts = size.split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
    const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
    if (okW && okH && w > 0 && h > 0) {
      const QSize asked(w, h);
      view_->resize(asked);
      // The application's start-up steps may size the window after its first
      // frame (its window preparation does); the asked size stays.
      const auto keep = [this, asked] {
        if (view_ && view_->size() != asked) view_->resize(asked);
      };
      connect(view_, &QWindow::widthChanged, this, keep, Qt::QueuedConnection);
      connect(view_, &QWindow::heightChanged, this, keep, Qt::QueuedConnection);
    } else
      std::fprintf(stderr, "KALTOR_WINDOW_SIZE must look like 1280x800; ignored.\n");
  }

  const QString screenshot = qEnvironmentVariable("KALTOR_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    const int delay = qMax(0, envInt("KALTOR_SCREENSHOT_DELAY_MS", 1500));
    const auto shoot = [this, screenshot, delay] {
      QTimer::singleShot(delay, this, [this, screenshot] {
        const QImage image = view_ ? view_->grabWindow() : QImage();
        const bool saved = !image.isNull() && image.save(screenshot, "PNG");
        if (!saved)
          std::fprintf(stderr, "Cannot write the screenshot to \"%s\".\n", screenshot.toLocal8Bit().constData());
        QCoreApplication::exit(saved ? 0 : 1);
      });
    };
    // With KALTOR_SCREENSHOT_AFTER=<object name> the delay counts from the
    // first frame that shows that item in full, however long the start takes.
    const QString after = qEnvironmentVariable("KALTOR_SCREENSHOT_AFTER");
    if (after.isEmpty() || !view_) {
      shoot();
      return;
    }
    struct Waiting {
      QMetaObject::Connection frames;
      bool done = false;
    };
    auto waiting = std::make_shared<Waiting>();
    const auto check = [this, after, shoot, waiting] {
      if (waiting->done) return;
      const QQuickItem* item = view_ ? findDrawnItem(view_->contentItem(), after) : nullptr;
      if (!item || !shownInFull(item)) return;
      waiting->done = true;
      QObject::disconnect(waiting->frames);
      shoot();
    };
    waiting->frames = connect(view_, &QQuickWindow::frameSwapped, this, check, Qt::QueuedConnection);
    QTimer::singleShot(0, this, check);
    return;
  }
  if (qEnvironmentVariableIntValue("KALTOR_EXIT_AFTER_FIRST_FRAME") == 1)
    QTimer::singleShot(0, this, [this] {
      if (view_) view_->close();
    });
}

}  // namespace ui
