// The scripted loopback server answering by path: each path has a fixed
// status, headers and body; unknown paths get a 404.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QUrl>

#include "scripted_server.h"

namespace kaltor::test {

class LoopbackHttpServer {
 public:
  using Response = ServerResponse;

  LoopbackHttpServer()
      : server_([this](const ServerRequest& request) {
          const qsizetype query = request.path.indexOf('?');
          return routes_.value(query < 0 ? request.path : request.path.left(query), Response{404, {}, "not found"});
        }) {}

  void route(const QByteArray& path, Response response) { routes_.insert(path, std::move(response)); }
  QUrl url(const QString& path) const { return QUrl(server_.origin() + path); }
  const QList<ServerRequest>& requests() const { return server_.requests(); }

 private:
  QHash<QByteArray, Response> routes_;
  ScriptedServer server_;
};

}  // namespace kaltor::test
