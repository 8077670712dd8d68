#include "deep_links_plugin.h"

#include <QList>
#include <QLockFile>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "single_instance.h"
#include "channels/deep_links_channel.h"
#include "ui_channels.h"

namespace {

namespace dl = ui::channels::deep_links;
using kaltor_deep_links::InstanceServer;
using kaltor_deep_links::Request;

// The hand-over's wait: kHandOffTimeoutMs, or KALTOR_HANDOFF_TIMEOUT_MS.
int handOffTimeoutMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("KALTOR_HANDOFF_TIMEOUT_MS", &ok);
  return ok && ms > 0 ? ms : kaltor_deep_links::kHandOffTimeoutMs;
}

void say(const QString& text) {
  std::fprintf(stderr, "kaltor: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

// What the channel answers for a request: the link, or the refusal.
QVariant channelValue(const Request& request) {
  if (request.linkTooLong) return QVariantMap{{dl::kRefused, dl::kTooLong}};
  return request.link;
}

// This process as the instance: the lock it holds for its whole life, the
// server taking later starts' requests on its own thread, and what it took
// until the window's side collects it.
struct Instance {
  std::unique_ptr<QLockFile> lock;
  std::optional<Request> start;  // what this start was given
  QString refusal;               // why this start may not run (for the host)

  std::mutex mutex;
  std::vector<Request> arrived;
  QObject* receiver = nullptr;  // on the UI thread, once registered; guarded by `mutex`
  std::function<void()> collect;

  // Last: stopped (its thread joined) before the rest goes.
  std::unique_ptr<InstanceServer> server;
};
Instance& instance() {
  static Instance held;
  return held;
}

// On the server's thread: keeps the request and wakes the window's side.
void arrive(const Request& request) {
  Instance& self = instance();
  const std::lock_guard<std::mutex> guard(self.mutex);
  self.arrived.push_back(request);
  if (self.receiver) QMetaObject::invokeMethod(self.receiver, [] { instance().collect(); }, Qt::QueuedConnection);
}

// Requests waiting for a "nextLink" call, and calls waiting for a request.
struct LinkQueue {
  QList<QVariant> values;
  QList<ui::MethodResult> waiting;

  void push(const QVariant& value) {
    if (!waiting.isEmpty()) {
      waiting.takeFirst().success(value);
      return;
    }
    values.append(value);
  }
  void pull(const ui::MethodResult& result) {
    if (!values.isEmpty()) {
      result.success(values.takeFirst());
      return;
    }
    waiting.append(result);
  }
};

}  // namespace

int DeepLinksPluginHandleCommandLine(int argc, const char* const* argv) {
  using kaltor_deep_links::Start;
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const Request request =
      Request::forLink(kaltor_deep_links::linkFromArguments(arguments, QStringLiteral(KALTOR_ACCOUNT_WEB_HOST)));
  if (request.linkTooLong)
    say(QStringLiteral("Deep link refused: longer than %1 bytes").arg(kaltor_deep_links::kMaxLinkBytes));
  Start start = kaltor_deep_links::decideStart(kaltor_deep_links::dataFolder(), request, handOffTimeoutMs());
  switch (start.kind) {
    case Start::handedOver:
      return 1;
    case Start::refused:
      say(start.message);
      instance().refusal = start.message;
      return -1;
    case Start::run:
      break;
  }
  if (!start.message.isEmpty()) say(start.message);
  Instance& self = instance();
  self.lock = std::move(start.lock);
  if (!request.link.isEmpty() || request.linkTooLong) self.start = request;
  if (start.listening >= 0) self.server = std::make_unique<InstanceServer>(start.listening, &arrive);
  return 0;
}

const char* DeepLinksPluginRefusal(void) {
  static QByteArray text;
  text = instance().refusal.toUtf8();
  return text.constData();
}

void DeepLinksPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar) {
  ui::Messenger* messenger = ui::RegistrarMessenger(registrar);
  if (!messenger) return;
  QPointer<QWindow> window = ui::RegistrarWindow(registrar);
  auto* queue = new LinkQueue;
  auto* receiver = new QObject(messenger);
  Instance& self = instance();
  QObject::connect(receiver, &QObject::destroyed, [queue] {
    {
      const std::lock_guard<std::mutex> guard(instance().mutex);
      instance().receiver = nullptr;
    }
    delete queue;
  });
  // On the UI thread: each request brings the window to the front; a link,
  // or the word that one was refused, goes to the application.
  self.collect = [queue, window] {
    std::vector<Request> arrived;
    {
      const std::lock_guard<std::mutex> guard(instance().mutex);
      arrived.swap(instance().arrived);
    }
    for (const Request& request : arrived) {
      if (window) {
        window->show();
        window->raise();
        window->requestActivate();
      }
      if (!request.link.isEmpty() || request.linkTooLong) queue->push(channelValue(request));
    }
  };
  {
    const std::lock_guard<std::mutex> guard(self.mutex);
    self.receiver = receiver;
  }
  // Requests taken while the engine started.
  QMetaObject::invokeMethod(receiver, [] { instance().collect(); }, Qt::QueuedConnection);

  messenger->setHandler(dl::kName,
                        [queue](const QString& method, const QVariant&, const ui::MethodResult& result) {
                          if (method == dl::kGetInitialLink) {
                            const auto& start = instance().start;
                            result.success(start ? channelValue(*start) : QVariant());
                          } else if (method == dl::kNextLink) {
                            queue->pull(result);
                          } else {
                            result.notImplemented();
                          }
                        });
}
