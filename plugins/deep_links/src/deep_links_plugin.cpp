#include "deep_links_plugin.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <optional>

#include "single_instance.h"
#include "ui_channels.h"

namespace {

using kaltor_deep_links::InstanceServer;

// The process's start link, set from the command line before the engine starts.
std::optional<QString>& startLink() {
  static std::optional<QString> link;
  return link;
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
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const auto link = kaltor_deep_links::linkFromArguments(arguments, QStringLiteral(KALTOR_ACCOUNT_WEB_HOST));
  if (kaltor_deep_links::handOff(kaltor_deep_links::socketPath(), link.value_or(QString()))) return 1;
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
  server->listen(kaltor_deep_links::socketPath());

  messenger->setHandler(QStringLiteral("kaltor/deep_links"),
                        [queue](const QString& method, const QVariant&, const ui::MethodResult& result) {
                          if (method == QLatin1String("getInitialLink")) {
                            const auto& link = startLink();
                            result.success(link ? QVariant(*link) : QVariant());
                          } else if (method == QLatin1String("nextLink")) {
                            queue->pull(result);
                          } else {
                            result.notImplemented();
                          }
                        });
}
