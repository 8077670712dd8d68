// What stands behind a UiViewControllerRef: the engine (QML engine, method
// channels, the loaded application library) and its view.
#pragma once

#include <QHash>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

#include "engine_view.h"
#include "ui_channels.h"
#include "ui_engine.h"

class QQmlEngine;

namespace ui {
class ViewController;
}

struct UiEngine_ {
  ui::ViewController* controller;
};
struct UiView_ {
  ui::ViewController* controller;
};
struct UiPluginRegistrar_ {
  ui::ViewController* controller;
  QString name;
};

namespace ui {

class ViewController : public QObject {
  Q_OBJECT
 public:
  // Starts an engine and its view of width x height device pixels. Returns
  // null with the reason in *error when the engine cannot start.
  static std::unique_ptr<ViewController> create(int width, int height, const UiEngineProperties& properties,
                                                QString* error);
  ~ViewController() override;

  // The controller behind an engine reference, or null when that engine is
  // not running (never created, or already shut down).
  static ViewController* running(UiEngineRef engine);

  UiEngineRef engineRef() { return &engineRef_; }
  UiViewRef viewRef() { return &viewRef_; }
  EngineView* view() const { return view_; }
  QQmlEngine* qmlEngine() const { return qmlEngine_; }
  Messenger* messenger() const { return messenger_; }

  void setNextFrameCallback(UiNextFrameCallback callback, void* userData);
  void forceRedraw();
  UiPluginRegistrarRef registrar(const QString& pluginName);
  int runEventLoop();

 private:
  ViewController();
  bool start(int width, int height, const UiEngineProperties& properties, QString* error);
  void onFrameDrawn(quint64 frame);
  void onFirstFrame();
  static void closeEveryView();

  UiEngine_ engineRef_{this};
  UiView_ viewRef_{this};
  QQmlEngine* qmlEngine_ = nullptr;
  QPointer<EngineView> view_;
  Messenger* messenger_ = nullptr;
  QHash<QString, std::shared_ptr<UiPluginRegistrar_>> registrars_;
  std::unique_ptr<QLibrary> appLibrary_;

  // Frames are counted on the render thread; a callback fires for a frame
  // drawn after it was set.
  std::atomic<quint64> framesDrawn_{0};
  UiNextFrameCallback nextFrameCallback_ = nullptr;
  void* nextFrameUserData_ = nullptr;
  quint64 nextFrameAfter_ = 0;
  bool firstFrameSeen_ = false;
  // While it lives, SIGTERM and SIGINT close the views (termination_signals.h).
  bool tookSignals_ = false;
};

}  // namespace ui
