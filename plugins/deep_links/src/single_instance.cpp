#include "single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace kaltor_deep_links {
namespace {

const QByteArray kTaken = "ok\n";
const QByteArray kTooLong = "too long\n";
const QByteArray kConfirm = "go\n";
constexpr char kLinkLine = 'L';
constexpr char kTooLongLine = 'T';
// More open connections than any number of starts at once; further ones
// are closed at once, so a flood cannot take every descriptor.
constexpr size_t kMaxConnections = 256;

// A socket address for `path`. A path longer than an address holds is
// reached as "/proc/self/fd/<folder>/<name>" through a descriptor of its
// folder, kept open as long as this object lives.
class SocketAddress {
 public:
  explicit SocketAddress(const QString& path) {
    address_.sun_family = AF_UNIX;
    QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return;
    if (static_cast<size_t>(name.size()) >= sizeof address_.sun_path) {
      const QFileInfo info(path);
      folder_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder_ < 0) return;
      name = "/proc/self/fd/" + QByteArray::number(folder_) + '/' + QFile::encodeName(info.fileName());
      if (static_cast<size_t>(name.size()) >= sizeof address_.sun_path) return;
    }
    std::memcpy(address_.sun_path, name.constData(), static_cast<size_t>(name.size()));
    valid_ = true;
  }
  ~SocketAddress() {
    if (folder_ >= 0) ::close(folder_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  bool valid() const { return valid_; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof address_; }

 private:
  sockaddr_un address_{};
  int folder_ = -1;
  bool valid_ = false;
};

qint64 remainingMs(const QElapsedTimer& clock, int timeoutMs) { return timeoutMs - clock.elapsed(); }

// Waits for `events` on `fd` until the deadline; true when they came.
bool waitFor(int fd, short events, const QElapsedTimer& clock, int timeoutMs) {
  for (;;) {
    const qint64 left = remainingMs(clock, timeoutMs);
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & events) != 0;
  }
}

// Sends all of `bytes` until the deadline; false when it could not.
bool sendAll(int fd, const QByteArray& bytes, const QElapsedTimer& clock, int timeoutMs) {
  qsizetype written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        ::send(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written), MSG_NOSIGNAL);
    if (n > 0) {
      written += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, clock, timeoutMs)) continue;
    return false;
  }
  return true;
}

// One answer line (up to 16 bytes) until the deadline; empty when none came.
QByteArray readAnswer(int fd, const QElapsedTimer& clock, int timeoutMs) {
  QByteArray answer;
  while (!answer.contains('\n') && answer.size() < 16) {
    if (!waitFor(fd, POLLIN, clock, timeoutMs)) break;
    char buffer[16];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    answer.append(buffer, n);
  }
  return answer;
}

// A connected non-blocking socket to `path`, or -1; `listening` tells
// whether somebody listens there at all.
int connectTo(const QString& path, bool* listening) {
  *listening = false;
  const SocketAddress address(path);
  if (!address.valid()) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, address.get(), address.size()) == 0) {
    *listening = true;
    return fd;
  }
  // A full backlog: somebody listens but takes nobody in.
  *listening = errno == EAGAIN;
  ::close(fd);
  return -1;
}

// Makes `folder` when it is missing, for the owner alone.
bool makeFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return true;
  return QDir().mkpath(folder) && QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString notRespondingMessage(const Request& request) {
  if (!request.link.isEmpty()) {
    return QStringLiteral("Kaltor is already running but is not responding, so the link could not be opened. "
                          "Close Kaltor and try again.");
  }
  return QStringLiteral("Kaltor is already running but is not responding. Close Kaltor and try again.");
}

}  // namespace

QString dataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/com.vestrin/Kaltor");
}

QString socketPath(const QString& folder) { return folder + QStringLiteral("/kaltor.socket"); }

QString lockPath(const QString& folder) { return folder + QStringLiteral("/kaltor.lock"); }

std::optional<QString> linkFromArguments(const QStringList& arguments, const QString& webHost) {
  for (const QString& argument : arguments) {
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid()) continue;
    if (url.scheme() == QLatin1String("kaltor")) return argument;
    if (url.scheme() == QLatin1String("https") && !webHost.isEmpty() && url.host() == webHost) return argument;
  }
  return std::nullopt;
}

Request Request::forLink(const std::optional<QString>& link) {
  if (!link) return {};
  if (link->toUtf8().size() > kMaxLinkBytes) return {QString(), true};
  return {*link, false};
}

HandOff handOff(const QString& socket, const Request& request, int timeoutMs) {
  const QByteArray line =
      request.linkTooLong ? QByteArray(1, kTooLongLine) + '\n' : kLinkLine + request.link.toUtf8() + '\n';
  if (line.size() > kMaxLinkBytes + 2) return HandOff::refused;
  QElapsedTimer clock;
  clock.start();
  bool everListening = false;
  int fd = -1;
  // An instance that holds the lock may not listen yet: try again until the deadline.
  for (;;) {
    bool listening = false;
    fd = connectTo(socket, &listening);
    everListening = everListening || listening;
    if (fd >= 0) break;
    if (remainingMs(clock, timeoutMs) <= 0) return everListening ? HandOff::noAnswer : HandOff::notRunning;
    QThread::msleep(50);
  }
  HandOff result = HandOff::noAnswer;
  if (sendAll(fd, line, clock, timeoutMs)) {
    const QByteArray answer = readAnswer(fd, clock, timeoutMs);
    // Taken only when confirmed while this start still waits: an answer
    // that comes later is left unconfirmed, and the instance drops it.
    if (answer == kTaken && remainingMs(clock, timeoutMs) > 0 && sendAll(fd, kConfirm, clock, timeoutMs))
      result = HandOff::delivered;
    else if (answer == kTooLong)
      result = HandOff::refused;
  }
  ::close(fd);
  return result;
}

int listenAt(const QString& path, QString* error) {
  const SocketAddress address(path);
  if (!address.valid()) {
    *error = QStringLiteral("the socket path cannot be used");
    return -1;
  }
  // Only the lock holder gets here: a socket file left there belongs to an
  // instance that is gone. Anything else at the path stays.
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(name.constData());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return -1;
  }
  // Owner-only from the start.
  const mode_t old = ::umask(0077);
  const bool bound = ::bind(fd, address.get(), address.size()) == 0;
  const int bindErrno = errno;
  ::umask(old);
  if (!bound || ::listen(fd, SOMAXCONN) != 0) {
    *error = QString::fromLocal8Bit(std::strerror(bound ? errno : bindErrno));
    ::close(fd);
    return -1;
  }
  return fd;
}

Start decideStart(const QString& folder, const Request& request, int handOffTimeoutMs) {
  Start start;
  if (!makeFolder(folder)) {
    start.message = QStringLiteral("Kaltor cannot start: its data folder %1 cannot be made.").arg(folder);
    return start;
  }
  auto lock = std::make_unique<QLockFile>(lockPath(folder));
  // Only a lock whose process is gone is stale, never one held by a live
  // (even a frozen) instance, however old.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) {
    start.kind = Start::run;
    start.lock = std::move(lock);
    QString error;
    start.listening = listenAt(socketPath(folder), &error);
    if (start.listening < 0) {
      start.message = QStringLiteral("cannot listen at %1 (%2): later starts cannot hand their links to this window")
                          .arg(socketPath(folder), error);
    }
    return start;
  }
  if (lock->error() != QLockFile::LockFailedError) {
    start.message = QStringLiteral("Kaltor cannot start: its lock file %1 cannot be used.").arg(lockPath(folder));
    return start;
  }
  switch (handOff(socketPath(folder), request, handOffTimeoutMs)) {
    case HandOff::delivered:
      start.kind = Start::handedOver;
      return start;
    case HandOff::refused:
      start.message = QStringLiteral("The link could not be opened: it is longer than %1 KiB.").arg(kMaxLinkBytes / 1024);
      return start;
    case HandOff::notRunning:
    case HandOff::noAnswer:
      start.message = notRespondingMessage(request);
      return start;
  }
  return start;
}

// --- The running instance's side.

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
  int fd = -1;
  QByteArray received;
  bool answered = false;  // "ok" sent; waiting for the confirmation
  Request request;
  Clock::time_point deadline;
};

// Sends a short answer; a peer that has gone finds out by itself.
void answer(int fd, const QByteArray& bytes) {
  (void)::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Reads what the peer sent; false once it closed or failed.
bool receive(Connection& c) {
  for (;;) {
    char buffer[8192];
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      c.received.append(buffer, n);
      // Enough to tell a line too long from one that fits.
      if (c.received.size() > kMaxLinkBytes + 2) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

enum class Step { keep, close };

// Acts on what a connection has received.
Step advance(Connection& c, const InstanceServer::Taken& taken, int confirmMs, bool open) {
  if (!c.answered) {
    const qsizetype end = c.received.indexOf('\n');
    if (end < 0) {
      if (c.received.size() > kMaxLinkBytes + 1) {
        qWarning("Deep link refused: longer than %lld bytes", static_cast<long long>(kMaxLinkBytes));
        answer(c.fd, kTooLong);
        return Step::close;
      }
      return open ? Step::keep : Step::close;
    }
    const QByteArray line = c.received.left(end);
    c.received.remove(0, end + 1);
    if (line.size() > kMaxLinkBytes + 1) {
      qWarning("Deep link refused: longer than %lld bytes", static_cast<long long>(kMaxLinkBytes));
      answer(c.fd, kTooLong);
      return Step::close;
    }
    if (line == QByteArray(1, kTooLongLine)) {
      c.request = {QString(), true};
    } else if (line.startsWith(kLinkLine)) {
      c.request = {QString::fromUtf8(line.mid(1)), false};
    } else {
      return Step::close;  // not a request of ours
    }
    answer(c.fd, kTaken);
    c.answered = true;
    c.deadline = Clock::now() + std::chrono::milliseconds(confirmMs);
  }
  if (c.received.startsWith(kConfirm)) {
    taken(c.request);
    return Step::close;
  }
  if (!open || c.received.size() >= kConfirm.size()) {
    qWarning("Deep link dropped: the start that sent it gave up waiting");
    return Step::close;
  }
  return Step::keep;
}

}  // namespace

InstanceServer::InstanceServer(int descriptor, Taken taken, Timeouts timeouts)
    : listening_(descriptor), taken_(std::move(taken)), timeouts_(timeouts) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_[0] = wake_[1] = -1;
    qWarning("Deep links: cannot make the server's wake-up pipe: %s", std::strerror(errno));
    return;
  }
  if (listening_ >= 0) ::fcntl(listening_, F_SETFL, ::fcntl(listening_, F_GETFL) | O_NONBLOCK);
  thread_ = std::thread([this] { serve(); });
}

InstanceServer::~InstanceServer() {
  if (thread_.joinable()) {
    const char stop = 's';
    (void)::write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (const int fd : {wake_[0], wake_[1], listening_})
    if (fd >= 0) ::close(fd);
}

void InstanceServer::serve() {
  std::vector<Connection> connections;
  for (;;) {
    std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
    Clock::time_point next = Clock::time_point::max();
    for (const Connection& c : connections) {
      watched.push_back({c.fd, POLLIN, 0});
      next = std::min(next, c.deadline);
    }
    int waitMs = -1;
    if (next != Clock::time_point::max()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
      waitMs = static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
    }
    const int n = ::poll(watched.data(), watched.size(), waitMs);
    if (n < 0 && errno != EINTR) {
      qWarning("Deep links: the server stopped: %s", std::strerror(errno));
      break;
    }
    if (n > 0 && watched[0].revents) break;
    if (n > 0 && watched[1].revents) {
      for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        if (connections.size() >= kMaxConnections) {
          ::close(fd);
          continue;
        }
        connections.push_back({fd, {}, false, {}, Clock::now() + std::chrono::milliseconds(timeouts_.idleMs)});
      }
    }
    const auto now = Clock::now();
    std::vector<Connection> kept;
    for (size_t i = 0; i < connections.size(); ++i) {
      Connection& c = connections[i];
      Step step = Step::keep;
      if (n > 0 && i + 2 < watched.size() && watched[i + 2].revents) {
        const bool open = receive(c);
        step = advance(c, taken_, timeouts_.confirmMs, open);
      }
      if (step == Step::keep && c.deadline <= now) {
        if (c.answered) qWarning("Deep link dropped: the start that sent it gave up waiting");
        step = Step::close;
      }
      if (step == Step::close)
        ::close(c.fd);
      else
        kept.push_back(std::move(c));
    }
    connections = std::move(kept);
  }
  for (const Connection& c : connections) ::close(c.fd);
}

}  // namespace kaltor_deep_links
