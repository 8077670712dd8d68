// Method channels and the application entry point: the engine's C++ side for
// plug-ins (which register handlers) and for the application library (which
// invokes them). Everything here runs on the UI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "ui_engine.h"

class QQmlEngine;
class QQuickView;
class QWindow;

namespace ui {

// The answer to one method call.
struct UI_ENGINE_EXPORT MethodResponse {
  enum class Kind { Success, Error, NotImplemented };
  Kind kind = Kind::NotImplemented;
  QVariant value;         // Success
  QString errorCode;      // Error
  QString errorMessage;   // Error
  QVariant errorDetails;  // Error

  bool ok() const { return kind == Kind::Success; }
  static MethodResponse success(QVariant v = {});
  static MethodResponse error(QString code, QString message, QVariant details = {});
  static MethodResponse notImplemented();
};

// Given to a handler with each call. Answer it once, now or later; the caller
// always receives the answer asynchronously. A result dropped without an
// answer answers "not implemented", so a caller never waits for ever.
class UI_ENGINE_EXPORT MethodResult {
 public:
  using Sink = std::function<void(MethodResponse)>;
  explicit MethodResult(Sink sink);
  void success(QVariant value = {}) const;
  void error(const QString& code, const QString& message, QVariant details = {}) const;
  void notImplemented() const;
  void respond(MethodResponse response) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

using MethodHandler = std::function<void(const QString& method, const QVariant& arguments, const MethodResult& result)>;
using ReplyCallback = std::function<void(const MethodResponse& response)>;

// Routes calls from the application to the handlers that plug-ins register.
class UI_ENGINE_EXPORT Messenger : public QObject {
  Q_OBJECT
 public:
  explicit Messenger(QObject* parent = nullptr);
  ~Messenger() override;

  // Registers (or with an empty handler, removes) the handler of a channel.
  void setHandler(const QString& channel, MethodHandler handler);
  bool hasHandler(const QString& channel) const;

  // Calls a method. The handler runs from the event loop, in call order, so a
  // call made while the engine starts reaches plug-ins registered right
  // after; the reply comes later still, never inside this call. An unknown
  // channel answers NotImplemented. When `context` is given and destroyed
  // before the answer, the reply is dropped.
  void invoke(const QString& channel, const QString& method, const QVariant& arguments, ReplyCallback reply,
              QObject* context = nullptr);

 private:
  void dispatch(const QString& channel, const QString& method, const QVariant& arguments,
                std::function<void(MethodResponse)> deliver);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Plug-in side: what a registrar gives access to.
UI_ENGINE_EXPORT Messenger* RegistrarMessenger(UiPluginRegistrarRef registrar);
// The view's window (the application's top-level window on Linux).
UI_ENGINE_EXPORT QWindow* RegistrarWindow(UiPluginRegistrarRef registrar);
UI_ENGINE_EXPORT QString RegistrarPluginName(UiPluginRegistrarRef registrar);

// Application side: what the entry point of the application library gets.
struct AppContext {
  QQmlEngine* qmlEngine = nullptr;
  QQuickView* view = nullptr;
  Messenger* messenger = nullptr;
  QString assetsPath;     // absolute path of the assets folder
  QStringList arguments;  // entry-point arguments
};

// The signature of the exported entry point (extern "C"). Returns 0 when the
// application started; any other value makes view-controller creation fail.
using AppEntryPoint = int (*)(const AppContext* context);

}  // namespace ui
