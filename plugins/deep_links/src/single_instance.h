// The per-user single instance: a local socket in the user's runtime folder.
// The running instance listens; a later start connects and writes its link
// (possibly empty) followed by a newline.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kaltor_deep_links {

// The socket's path: "<runtime folder>/kaltor-<uid>.socket", where the runtime
// folder is $XDG_RUNTIME_DIR when it is a folder of this user's, else a 0700
// folder of our own under the temporary folder.
QString socketPath();

// The first argument that is a link in the "kaltor" scheme or an https link on
// `webHost`; none otherwise.
std::optional<QString> linkFromArguments(const QStringList& arguments, const QString& webHost);

// Hands `link` to a running instance. True when one took it.
bool handOff(const QString& path, const QString& link);

// Listens for later starts; each hands over one link (empty: just come to the front).
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit InstanceServer(QObject* parent = nullptr);
  // Listens on `path`, replacing a socket left behind by a process that is gone.
  bool listen(const QString& path);

 signals:
  void linkReceived(const QString& link);

 private:
  QLocalServer server_;
};

}  // namespace kaltor_deep_links
