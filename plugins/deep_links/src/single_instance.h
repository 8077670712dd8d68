// One instance per data folder.
//
// Becoming the instance is one atomic step: a start takes the lock file
// "kaltor.lock" (QLockFile) in the application's data folder, where its
// preferences live, before anything else, and only the holder listens on the
// socket beside it, "kaltor.socket". Two starts that would write the same
// preferences therefore always meet there, whatever runtime folder or
// temporary folder each of them was given.
//
// A later start finds the lock held and hands over what it was started for,
// one line: "L" and its link's UTF-8 bytes (no link: just come to the
// front), or "T" (its link was longer than kMaxLinkBytes: come to the front
// and say so). The running instance answers "ok" from a thread of its own, so
// a start-up busy on the UI thread answers at once; the later start, while
// its wait has not run out, confirms with "go", and only that confirmation
// counts: the instance acts on a request once confirmed and never on one
// whose start gave up (a frozen instance that reads it late drops it). A
// start that gets no answer in time does not run and tells the user, so two
// copies never write the same preferences.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace kaltor_deep_links {

// The longest link taken, on the command line or over the socket: 64 KiB of
// UTF-8. A longer one is refused whole (and the user told), never cut.
inline constexpr qsizetype kMaxLinkBytes = 64 * 1024;
// How long a later start waits for the running instance's answer. The
// instance answers from a thread that does nothing else, within
// milliseconds even while it starts up; only a frozen or hung process does
// not.
inline constexpr int kHandOffTimeoutMs = 3000;
// How long the running instance waits for a connection's request line.
inline constexpr int kIdleTimeoutMs = 5000;
// How long the running instance waits for the confirmation once it answered:
// well beyond any start's wait, so a start that confirmed in time is never
// dropped.
inline constexpr int kConfirmTimeoutMs = 60000;

// The application's data folder (where the preference store keeps its file):
// "com.vestrin/Kaltor" in the user's data location ($XDG_DATA_HOME, else
// ~/.local/share).
QString dataFolder();
QString socketPath(const QString& folder);
QString lockPath(const QString& folder);

// The first argument that is a link in the "kaltor" scheme or an https link on
// `webHost`; none otherwise.
std::optional<QString> linkFromArguments(const QStringList& arguments, const QString& webHost);

// What a start hands to the running instance, and what the instance takes.
struct Request {
  QString link;              // empty: just come to the front
  bool linkTooLong = false;  // the start's link was refused (too long): come to the front and say so

  // The request for a start's link, refusing one longer than kMaxLinkBytes.
  static Request forLink(const std::optional<QString>& link);
  bool operator==(const Request& other) const { return link == other.link && linkTooLong == other.linkTooLong; }
};

enum class HandOff {
  delivered,   // the running instance answered and this start confirmed in time
  notRunning,  // nobody listens at the socket
  noAnswer,    // somebody listens but did not answer in time
  refused,     // the running instance refused the request (too long)
};
// Hands `request` to the instance at `socket`. Connecting is retried until
// `timeoutMs` has passed, so an instance that is just starting is waited for.
HandOff handOff(const QString& socket, const Request& request, int timeoutMs);

// A socket listening at `path`, made before any event loop runs, for the
// lock holder: a socket file left at the path by an instance that is gone is
// replaced. The descriptor, or -1 with `error` set. Paths longer than a
// socket address holds are reached through the folder's descriptor.
int listenAt(const QString& path, QString* error);

// What a start does.
struct Start {
  enum Kind {
    run,         // this process is the instance
    handedOver,  // a running instance took the request: exit 0
    refused,     // no instance may start here: tell the user, exit non-zero
  };
  Kind kind = refused;
  QString message;                  // for the user: why (refused), or what this instance lacks (run)
  std::unique_ptr<QLockFile> lock;  // held while the instance runs (run)
  int listening = -1;               // the listening socket (run), or -1
};
// Takes the lock in `folder` (made, owner-only, when missing) or hands
// `request` over to whoever holds it.
Start decideStart(const QString& folder, const Request& request, int handOffTimeoutMs = kHandOffTimeoutMs);

// Takes the requests of later starts on a thread of its own and hands each
// confirmed one to `taken`, called on that thread.
class InstanceServer {
 public:
  using Taken = std::function<void(const Request&)>;
  struct Timeouts {
    int idleMs = kIdleTimeoutMs;
    int confirmMs = kConfirmTimeoutMs;
  };

  // Serves the listening socket `descriptor` (from listenAt), which it owns
  // from now on.
  InstanceServer(int descriptor, Taken taken, Timeouts timeouts);
  InstanceServer(int descriptor, Taken taken) : InstanceServer(descriptor, std::move(taken), Timeouts{}) {}
  // Stops serving; connections still open are closed unanswered.
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

 private:
  void serve();

  int listening_;
  int wake_[2] = {-1, -1};  // a pipe: a byte written stops the thread
  Taken taken_;
  Timeouts timeouts_;
  std::thread thread_;
};

}  // namespace kaltor_deep_links
