#include "single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace kaltor_deep_links {
namespace {

constexpr qsizetype kMaxLinkBytes = 8192;

bool isOwnPrivateFolder(const QByteArray& path) {
  struct stat info {};
  return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

QString runtimeFolder() {
  const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
  if (isOwnPrivateFolder(xdg)) return QString::fromLocal8Bit(xdg);
  const QString own = QDir::tempPath() + QStringLiteral("/kaltor-runtime-%1").arg(::getuid());
  const QByteArray ownPath = QFile::encodeName(own);
  ::mkdir(ownPath.constData(), 0700);
  return isOwnPrivateFolder(ownPath) ? own : QString();
}

}  // namespace

QString socketPath() {
  const QString folder = runtimeFolder();
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/kaltor-%1.socket").arg(::getuid());
}

std::optional<QString> linkFromArguments(const QStringList& arguments, const QString& webHost) {
  for (const QString& argument : arguments) {
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid()) continue;
    if (url.scheme() == QLatin1String("kaltor")) return argument;
    if (url.scheme() == QLatin1String("https") && !webHost.isEmpty() && url.host() == webHost) return argument;
  }
  return std::nullopt;
}

namespace {

// A connected stream socket to `path`, or -1.
int connectTo(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool handOff(const QString& path, const QString& link) {
  const int fd = connectTo(path);
  if (fd < 0) return false;
  const QByteArray message = link.toUtf8().left(kMaxLinkBytes) + '\n';
  qsizetype written = 0;
  while (written < message.size()) {
    const ssize_t n =
        ::send(fd, message.constData() + written, static_cast<size_t>(message.size() - written), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += n;
  }
  ::close(fd);
  return written == message.size();
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > kMaxLinkBytes + 1) socket->abort();
          return;
        }
        const QString link = QString::fromUtf8(socket->readLine(kMaxLinkBytes + 2)).trimmed();
        socket->disconnectFromServer();
        emit linkReceived(link);
      });
    }
  });
}

bool InstanceServer::listen(const QString& path) {
  if (path.isEmpty()) return false;
  if (QFileInfo::exists(path)) {
    // Somebody answering on it is a running instance; otherwise its process is gone.
    if (const int fd = connectTo(path); fd >= 0) {
      ::close(fd);
      return false;
    }
    QLocalServer::removeServer(path);
  }
  return server_.listen(path);
}

}  // namespace kaltor_deep_links
