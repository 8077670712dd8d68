// A small scripted HTTP/1.1 server on 127.0.0.1 for tests: each path answers
// with a fixed status, headers and body; requests are recorded.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kaltor::test {

class LoopbackHttpServer : public QObject {
 public:
  struct Response {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
  };
  struct Request {
    QByteArray method;
    QByteArray path;  // with its query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
  };

  LoopbackHttpServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
    server_.listen(QHostAddress::LocalHost);
  }

  // Requests for `path` (without the query) get `response`; unknown paths get a 404.
  void route(const QByteArray& path, Response response) { routes_.insert(path, std::move(response)); }
  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  const QList<Request>& requests() const { return requests_; }

 private:
  void serve(QTcpSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      Request request;
      const QList<QByteArray> lines = buffer->left(end).split('\n');
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      request.method = first.value(0);
      request.path = first.value(1);
      qsizetype length = 0;
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length") length = value.toLongLong();
      }
      if (buffer->size() < end + 4 + length) return;
      request.body = buffer->mid(end + 4, length);
      requests_.append(request);
      const QByteArray bare = request.path.left(request.path.indexOf('?') < 0 ? request.path.size()
                                                                             : request.path.indexOf('?'));
      const Response response = routes_.value(bare, Response{404, {}, "not found"});
      QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
      for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
      out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
      out += response.body;
      socket->write(out);
      socket->disconnectFromHost();
    });
  }

  QTcpServer server_;
  QHash<QByteArray, Response> routes_;
  QList<Request> requests_;
};

}  // namespace kaltor::test
