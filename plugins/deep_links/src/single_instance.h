// The per-user single instance.
//
// Becoming the instance is one atomic step: a start takes the lock file
// "kaltor-<uid>.lock" (QLockFile) in the user's private runtime folder before
// anything else, and only the holder listens on the socket beside it,
// "kaltor-<uid>.socket". A later start finds the lock held and hands its link
// over (possibly empty: just come to the front): the link's UTF-8 bytes and a
// line feed. The running instance answers "ok" and a line feed once it has
// taken the link; only that answer counts as delivered. Without it (a frozen
// or unreachable instance) the later start says so and does not run, so two
// copies never write the same preferences.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalSocket;

namespace kaltor_deep_links {

// The longest link taken, on the command line or over the socket: 64 KiB of
// UTF-8. A longer one is refused whole (and logged), never cut.
inline constexpr qsizetype kMaxLinkBytes = 64 * 1024;
// How long a later start waits for the running instance's answer.
inline constexpr int kHandOffTimeoutMs = 20000;
// How long the running instance waits for a connection's link.
inline constexpr int kIdleTimeoutMs = 5000;

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is a 0700
// folder of this user's, else "<temporary folder>/kaltor-runtime-<uid>",
// made 0700 when missing. Empty when neither is a private folder of this
// user's.
QString runtimeFolder();
QString socketPath(const QString& folder);
QString lockPath(const QString& folder);

// The first argument that is a link in the "kaltor" scheme or an https link on
// `webHost`; none otherwise.
std::optional<QString> linkFromArguments(const QStringList& arguments, const QString& webHost);

enum class HandOff {
  delivered,   // the running instance answered that it took the link
  notRunning,  // nobody listens at the socket
  noAnswer,    // somebody listens but did not take the link in time
  refused,     // the running instance refused it (too long)
};
// Hands `link` to the instance at `socket`. Connecting is retried until
// `timeoutMs` has passed, so an instance that is just starting is waited for.
HandOff handOff(const QString& socket, const QString& link, int timeoutMs);

// A socket listening at `path`, made before any event loop runs, for the
// lock holder: a file left at the path by an instance that is gone is
// replaced. The descriptor, or -1 with `error` set.
int listenAt(const QString& path, QString* error);

// What a start does.
struct Start {
  enum Kind {
    run,         // this process is the instance
    handedOver,  // a running instance took the link: exit 0
    refused,     // no instance may start here: exit non-zero
  };
  Kind kind = refused;
  QString message;                  // why, for refused (and the listen failure of run)
  std::unique_ptr<QLockFile> lock;  // held while the instance runs (run)
  int listening = -1;               // the listening socket (run), or -1
};
// Takes the lock in `folder` or hands `link` over to whoever holds it.
Start decideStart(const QString& folder, const QString& link, int handOffTimeoutMs = kHandOffTimeoutMs);

// Takes the links of later starts; each hands over one (empty: just come to
// the front), answered once taken.
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit InstanceServer(QObject* parent = nullptr);
  // Listens on a socket from listenAt(); the server owns it from now on.
  bool adopt(int descriptor);
  // Listens at `path` itself, replacing a socket left behind by a process
  // that is gone; never one that somebody answers on.
  bool listen(const QString& path);
  // A connection that has not sent its whole link within `ms` is closed.
  void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }

 signals:
  void linkReceived(const QString& link);

 private:
  void serve(QLocalSocket* socket);

  QLocalServer server_;
  int idleTimeoutMs_ = kIdleTimeoutMs;
};

}  // namespace kaltor_deep_links
