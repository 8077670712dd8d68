#include "ui_channels.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMetaObject>

#include <exception>
#include <utility>

namespace ui {
namespace {
Q_LOGGING_CATEGORY(lcChannels, "ui.engine.channels")
}  // namespace

MethodResponse MethodResponse::success(QVariant v) {
  MethodResponse r;
  r.kind = Kind::Success;
  r.value = std::move(v);
  return r;
}

MethodResponse MethodResponse::error(QString code, QString message, QVariant details) {
  MethodResponse r;
  r.kind = Kind::Error;
  r.errorCode = std::move(code);
  r.errorMessage = std::move(message);
  r.errorDetails = std::move(details);
  return r;
}

MethodResponse MethodResponse::notImplemented() { return MethodResponse{}; }

// Shared by every copy of a MethodResult. The first answer wins; when the
// last copy goes without an answer, the caller hears "not implemented".
struct MethodResult::State {
  Sink sink;
  bool answered = false;

  explicit State(Sink s) : sink(std::move(s)) {}
  ~State() {
    if (!answered && sink) sink(MethodResponse::notImplemented());
  }
  void answer(MethodResponse response) {
    if (answered) {
      qCWarning(lcChannels, "A method result was answered more than once; the later answer is ignored.");
      return;
    }
    answered = true;
    if (sink) sink(std::move(response));
  }
};

MethodResult::MethodResult(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

void MethodResult::success(QVariant value) const { respond(MethodResponse::success(std::move(value))); }

void MethodResult::error(const QString& code, const QString& message, QVariant details) const {
  respond(MethodResponse::error(code, message, std::move(details)));
}

void MethodResult::notImplemented() const { respond(MethodResponse::notImplemented()); }

void MethodResult::respond(MethodResponse response) const { state_->answer(std::move(response)); }

struct Messenger::Impl {
  QHash<QString, MethodHandler> handlers;
};

Messenger::Messenger(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}

Messenger::~Messenger() = default;

void Messenger::setHandler(const QString& channel, MethodHandler handler) {
  if (handler)
    impl_->handlers.insert(channel, std::move(handler));
  else
    impl_->handlers.remove(channel);
}

bool Messenger::hasHandler(const QString& channel) const { return impl_->handlers.contains(channel); }

void Messenger::invoke(const QString& channel, const QString& method, const QVariant& arguments, ReplyCallback reply,
                       QObject* context) {
  // The reply always travels through the event queue of the receiving
  // object: the context when one was given (a destroyed context drops it),
  // otherwise this messenger.
  const bool hasContext = context != nullptr;
  QPointer<QObject> target = hasContext ? context : static_cast<QObject*>(this);
  auto deliver = [target, reply = std::move(reply)](MethodResponse response) {
    QObject* receiver = target.data();
    if (!receiver || !reply) return;
    QPointer<QObject> guard = receiver;
    QMetaObject::invokeMethod(
        receiver,
        [guard, reply, response = std::move(response)]() {
          if (guard) reply(response);
        },
        Qt::QueuedConnection);
  };

  // The handler runs from the event loop too, so that a call made while the
  // engine starts (before the host has registered its plug-ins) reaches the
  // handler registered by then. Calls keep their order.
  QMetaObject::invokeMethod(
      this,
      [this, channel, method, arguments, deliver = std::move(deliver)]() mutable {
        dispatch(channel, method, arguments, std::move(deliver));
      },
      Qt::QueuedConnection);
}

void Messenger::dispatch(const QString& channel, const QString& method, const QVariant& arguments,
                         std::function<void(MethodResponse)> deliver) {
  const auto it = impl_->handlers.constFind(channel);
  if (it == impl_->handlers.constEnd()) {
    deliver(MethodResponse::notImplemented());
    return;
  }
  // A copy: the handler may replace or remove itself while it runs.
  const MethodHandler handler = it.value();
  MethodResult result(std::move(deliver));
  try {
    handler(method, arguments, result);
  } catch (const std::exception& e) {
    result.error(QStringLiteral("exception"), QString::fromUtf8(e.what()));
  } catch (...) {
    result.error(QStringLiteral("exception"), QStringLiteral("The handler threw an exception."));
  }
}

}  // namespace ui
