#include "deep_links_plugin.h"

#include <QList>
#include <QLockFile>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "single_instance.h"
#include "channels/deep_links_channel.h"
#include "ui_channels.h"

namespace {

namespace dl = ui::channels::deep_links;
using kaltor_deep_links::InstanceServer;

// The process's start link, set from the command line before the engine starts.
std::optional<QString>& startLink() {
  static std::optional<QString> link;
  return link;
}

// This process as the instance: the lock it holds for its whole life and
// the socket it listens on until the server takes it.
struct Instance {
  std::unique_ptr<QLockFile> lock;
  int listening = -1;
};
Instance& instance() {
  static Instance held;
  return held;
}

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

// Links waiting for a "nextLink" call, and calls waiting for a link.
struct LinkQueue {
  QList<QString> links;
  QList<ui::MethodResult> waiting;

  void push(const QString& link) {
    if (!waiting.isEmpty()) {
      waiting.takeFirst().success(link);
      return;
    }
    links.append(link);
  }
  void pull(const ui::MethodResult& result) {
    if (!links.isEmpty()) {
      result.success(links.takeFirst());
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
  auto link = kaltor_deep_links::linkFromArguments(arguments, QStringLiteral(KALTOR_ACCOUNT_WEB_HOST));
  if (link && link->toUtf8().size() > kaltor_deep_links::kMaxLinkBytes) {
    say(QStringLiteral("Deep link refused: longer than %1 bytes").arg(kaltor_deep_links::kMaxLinkBytes));
    link.reset();
  }
  const QString folder = kaltor_deep_links::runtimeFolder();
  if (folder.isEmpty()) {
    say(QStringLiteral("no private runtime folder (XDG_RUNTIME_DIR, or a 0700 folder kaltor-runtime-<uid> of this "
                       "user in the temporary folder), so a running copy cannot be found; not starting"));
    return -1;
  }
  Start start = kaltor_deep_links::decideStart(folder, link.value_or(QString()), handOffTimeoutMs());
  switch (start.kind) {
    case Start::handedOver:
      return 1;
    case Start::refused:
      say(start.message);
      return -1;
    case Start::run:
      break;
  }
  if (!start.message.isEmpty()) say(start.message);
  instance().lock = std::move(start.lock);
  instance().listening = start.listening;
  startLink() = link;
  return 0;
}

void DeepLinksPluginRegisterWithRegistrar(UiPluginRegistrarRef registrar) {
  ui::Messenger* messenger = ui::RegistrarMessenger(registrar);
  if (!messenger) return;
  QPointer<QWindow> window = ui::RegistrarWindow(registrar);
  auto* queue = new LinkQueue;
  auto* server = new InstanceServer(messenger);
  QObject::connect(server, &QObject::destroyed, [queue] { delete queue; });
  QObject::connect(server, &InstanceServer::linkReceived, server, [queue, window](const QString& link) {
    if (window) {
      window->show();
      window->raise();
      window->requestActivate();
    }
    if (!link.isEmpty()) queue->push(link);
  });
  // The socket made when this process became the instance.
  if (instance().listening >= 0) server->adopt(std::exchange(instance().listening, -1));

  messenger->setHandler(dl::kName,
                        [queue](const QString& method, const QVariant&, const ui::MethodResult& result) {
                          if (method == dl::kGetInitialLink) {
                            const auto& link = startLink();
                            result.success(link ? QVariant(*link) : QVariant());
                          } else if (method == dl::kNextLink) {
                            queue->pull(result);
                          } else {
                            result.notImplemented();
                          }
                        });
}
