// A real HTTP server on loopback, scripted per test: each request is
// recorded and answered by the test's handler with any status, headers,
// body bytes and delay, the body at once or in pieces, with or without a
// Content-Length. One request per connection; the connection closes after
// the reply.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace kaltor::test {

struct ServerRequest {
  QByteArray method;
  QByteArray path;                       // with the query
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;

  QByteArray header(const char* name) const { return headers.value(QByteArray(name).toLower()); }
  bool hasHeader(const char* name) const { return headers.contains(QByteArray(name).toLower()); }
};

struct ServerResponse {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
  QByteArray body = "{}";
  int delayMs = 0;
  // False: no Content-Length; the body ends when the connection closes.
  bool withLength = true;
  // Above 0: the body goes out in pieces of this many bytes, `pieceMs` apart.
  int pieceBytes = 0;
  int pieceMs = 0;
  // 0 or more: after this many body bytes nothing more is sent, and the
  // connection stays open.
  qint64 stallAfter = -1;
  // True: the reply waits until the test calls ScriptedServer::release(). A
  // held reply cannot beat a client's time limit however slow the machine,
  // so a test of that limit needs no race against a delay.
  bool held = false;

  static ServerResponse json(int status, const QByteArray& body, int delayMs = 0) {
    ServerResponse r;
    r.status = status;
    r.body = body;
    r.delayMs = delayMs;
    return r;
  }
  static ServerResponse heldJson(int status, const QByteArray& body) {
    ServerResponse r = json(status, body);
    r.held = true;
    return r;
  }
  static ServerResponse typed(int status, const QByteArray& contentType, const QByteArray& body) {
    ServerResponse r;
    r.status = status;
    r.headers = {{"Content-Type", contentType}};
    r.body = body;
    return r;
  }
};

class ScriptedServer : public QObject {
 public:
  using Handler = std::function<ServerResponse(const ServerRequest&)>;

  explicit ScriptedServer(Handler handler = {}) : handler_(std::move(handler)) {
    server_.listen(QHostAddress::LocalHost, 0);
    port_ = server_.serverPort();
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) accept(socket);
    });
  }

  void setHandler(Handler handler) { handler_ = std::move(handler); }
  quint16 port() const { return port_; }
  QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
  const QList<ServerRequest>& requests() const { return requests_; }
  // Requests whose path is `path` (query included).
  QList<ServerRequest> requestsTo(const QByteArray& path) const {
    QList<ServerRequest> out;
    for (const auto& r : requests_) {
      if (r.path == path) out.append(r);
    }
    return out;
  }
  // Replies waiting for release(), and connections not yet closed by either side.
  int heldCount() const { return static_cast<int>(held_.size()); }
  int openCount() const { return accepted_ - closed_; }
  // Sends every held reply whose connection is still open.
  void release() {
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, response] : held) reply(socket, response);
  }
  // Stops listening (connections are refused) and listens again on the same port.
  void close() { server_.close(); }
  bool reopen() { return server_.isListening() || server_.listen(QHostAddress::LocalHost, port_); }

 private:
  void accept(QTcpSocket* socket) {
    socket->setParent(this);
    ++accepted_;
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      ++closed_;
      socket->deleteLater();
    });
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      ServerRequest request;
      const QList<QByteArray> lines = buffer->left(end).split('\n');
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      request.method = first.value(0);
      request.path = first.value(1);
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
          request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
      }
      const int length = request.header("Content-Length").toInt();
      if (buffer->size() < end + 4 + length) return;
      request.body = buffer->mid(end + 4, length);
      buffer->clear();
      requests_.append(request);
      const ServerResponse response = handler_ ? handler_(request) : ServerResponse{};
      QPointer<QTcpSocket> guard(socket);
      if (response.held) {
        held_.append({guard, response});
        return;
      }
      QTimer::singleShot(response.delayMs, this, [this, guard, response] { reply(guard, response); });
    });
  }

  void reply(QPointer<QTcpSocket> guard, const ServerResponse& response) {
    if (!guard || guard->state() != QAbstractSocket::ConnectedState) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    if (response.withLength) head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    guard->write(head);
    send(guard, response, 0);
  }

  // Writes the body from `offset` on, at once or piece by piece.
  void send(QPointer<QTcpSocket> socket, const ServerResponse& response, qint64 offset) {
    if (!socket) return;
    qint64 end = response.body.size();
    if (response.stallAfter >= 0) end = std::min(end, response.stallAfter);
    const qint64 piece = response.pieceBytes > 0 ? response.pieceBytes : end - offset;
    const qint64 next = std::min(end, offset + piece);
    if (next > offset) socket->write(response.body.constData() + offset, next - offset);
    if (next < end) {
      QTimer::singleShot(response.pieceMs, this, [this, socket, response, next] { send(socket, response, next); });
      return;
    }
    if (end < response.body.size()) return;  // stalled: stays open and silent
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  quint16 port_ = 0;
  Handler handler_;
  QList<ServerRequest> requests_;
  QList<QPair<QPointer<QTcpSocket>, ServerResponse>> held_;
  int accepted_ = 0;
  int closed_ = 0;
};

}  // namespace kaltor::test
