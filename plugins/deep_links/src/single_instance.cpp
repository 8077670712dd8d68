#include "single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kaltor_deep_links {
namespace {

const QByteArray kTaken = "ok\n";
const QByteArray kTooLong = "too long\n";

bool isOwnPrivateFolder(const QByteArray& path) {
  struct stat info {};
  return !path.isEmpty() && ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

// The address of `path`; false when it does not fit.
bool addressOf(const QString& path, sockaddr_un* address) {
  const QByteArray name = QFile::encodeName(path);
  *address = {};
  if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address->sun_path) return false;
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, name.constData(), static_cast<size_t>(name.size()));
  return true;
}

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

// A connected non-blocking socket to `path`, or -1; `listening` tells
// whether somebody listens there at all.
int connectTo(const QString& path, bool* listening) {
  *listening = false;
  sockaddr_un address;
  if (!addressOf(path, &address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    *listening = true;
    return fd;
  }
  // A full backlog: somebody listens but takes nobody in.
  *listening = errno == EAGAIN;
  ::close(fd);
  return -1;
}

}  // namespace

QString runtimeFolder() {
  const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
  if (isOwnPrivateFolder(xdg)) return QString::fromLocal8Bit(xdg);
  const QString own = QDir::tempPath() + QStringLiteral("/kaltor-runtime-%1").arg(::getuid());
  const QByteArray ownPath = QFile::encodeName(own);
  ::mkdir(ownPath.constData(), 0700);
  return isOwnPrivateFolder(ownPath) ? own : QString();
}

QString socketPath(const QString& folder) { return folder + QStringLiteral("/kaltor-%1.socket").arg(::getuid()); }

QString lockPath(const QString& folder) { return folder + QStringLiteral("/kaltor-%1.lock").arg(::getuid()); }

std::optional<QString> linkFromArguments(const QStringList& arguments, const QString& webHost) {
  for (const QString& argument : arguments) {
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid()) continue;
    if (url.scheme() == QLatin1String("kaltor")) return argument;
    if (url.scheme() == QLatin1String("https") && !webHost.isEmpty() && url.host() == webHost) return argument;
  }
  return std::nullopt;
}

HandOff handOff(const QString& socket, const QString& link, int timeoutMs) {
  const QByteArray message = link.toUtf8() + '\n';
  if (message.size() > kMaxLinkBytes + 1) return HandOff::refused;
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
  qsizetype written = 0;
  while (written < message.size()) {
    const ssize_t n = ::send(fd, message.constData() + written, static_cast<size_t>(message.size() - written),
                             MSG_NOSIGNAL);
    if (n > 0) {
      written += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, clock, timeoutMs)) continue;
    ::close(fd);
    return HandOff::noAnswer;
  }
  // Delivered only when the instance says it took the link.
  QByteArray answer;
  while (!answer.contains('\n') && answer.size() < 16) {
    if (!waitFor(fd, POLLIN, clock, timeoutMs)) break;
    char buffer[16];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    answer.append(buffer, n);
  }
  ::close(fd);
  if (answer == kTaken) return HandOff::delivered;
  if (answer == kTooLong) return HandOff::refused;
  return HandOff::noAnswer;
}

int listenAt(const QString& path, QString* error) {
  sockaddr_un address;
  if (!addressOf(path, &address)) {
    *error = QStringLiteral("the socket path is too long");
    return -1;
  }
  // Only the lock holder gets here: a socket file left there belongs to an
  // instance that is gone. Anything else at the path stays.
  struct stat info {};
  if (::lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return -1;
  }
  // Owner-only from the start, like the folder it is in.
  const mode_t old = ::umask(0077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int bindErrno = errno;
  ::umask(old);
  if (!bound || ::listen(fd, SOMAXCONN) != 0) {
    *error = QString::fromLocal8Bit(std::strerror(bound ? errno : bindErrno));
    ::close(fd);
    return -1;
  }
  return fd;
}

Start decideStart(const QString& folder, const QString& link, int handOffTimeoutMs) {
  Start start;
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
    start.message = QStringLiteral("cannot take the instance lock %1, so another copy may be running; not starting")
                        .arg(lockPath(folder));
    return start;
  }
  switch (handOff(socketPath(folder), link, handOffTimeoutMs)) {
    case HandOff::delivered:
      start.kind = Start::handedOver;
      return start;
    case HandOff::refused:
      start.message = QStringLiteral("the running Kaltor refused the link (longer than %1 bytes)").arg(kMaxLinkBytes);
      return start;
    case HandOff::notRunning:
    case HandOff::noAnswer:
      start.message = QStringLiteral(
                          "Kaltor is already running but did not take the link within %1 s (it may be frozen); "
                          "not starting a second copy")
                          .arg(handOffTimeoutMs / 1000.0);
      return start;
  }
  return start;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) serve(socket);
  });
}

void InstanceServer::serve(QLocalSocket* socket) {
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  // A connection gets a few seconds for its whole link, however it drips in.
  auto* idle = new QTimer(socket);
  idle->setSingleShot(true);
  connect(idle, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  idle->start(idleTimeoutMs_);
  auto taken = std::make_shared<bool>(false);
  const auto refuse = [socket, taken] {
    qWarning("Deep link refused: longer than %lld bytes", static_cast<long long>(kMaxLinkBytes));
    *taken = true;
    socket->write(kTooLong);
    socket->disconnectFromServer();
  };
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, taken, refuse] {
    if (*taken) {
      socket->readAll();
      return;
    }
    if (!socket->canReadLine()) {
      if (socket->bytesAvailable() > kMaxLinkBytes + 1) refuse();
      return;
    }
    QByteArray line = socket->readLine(kMaxLinkBytes + 2);
    if (!line.endsWith('\n')) {
      refuse();
      return;
    }
    *taken = true;
    line.chop(1);
    emit linkReceived(QString::fromUtf8(line));
    socket->write(kTaken);
    socket->disconnectFromServer();
  });
}

bool InstanceServer::adopt(int descriptor) { return descriptor >= 0 && server_.listen(descriptor); }

bool InstanceServer::listen(const QString& path) {
  if (path.isEmpty()) return false;
  if (QFileInfo::exists(path)) {
    // Somebody answering on it is a running instance; otherwise its process is gone.
    bool listening = false;
    if (const int fd = connectTo(path, &listening); fd >= 0 || listening) {
      if (fd >= 0) ::close(fd);
      return false;
    }
  }
  QString error;
  return adopt(listenAt(path, &error));
}

}  // namespace kaltor_deep_links
