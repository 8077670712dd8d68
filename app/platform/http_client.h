// The HTTP client of the account requests, over QNetworkAccessManager.
//
// A reply that carries an HTTP status is a reply, whatever the status; only a
// request that got no status (no route, refused, TLS failure, the time limit)
// or whose body is not valid in its charset is a failure. Redirects are not
// followed (a 3xx is an ordinary reply, so a bearer token never travels to
// another origin), no cookie is stored or sent, nothing is cached and nothing
// is retried. Each request has a total time limit, from its start until the
// whole body has arrived, and a limit on its body's size. A request with a
// header (name or value) holding a CR, LF or NUL is not sent: it fails,
// whoever built the header.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace kaltor {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpReply {
  bool ok = false;      // a status arrived and the body decoded
  QString error;        // the failure's text when not ok
  int status = 0;       // the HTTP status when ok
  HttpHeaders headers;  // the reply's headers as received
  QString body;         // the decoded body text
};

class HttpClient : public QObject {
  Q_OBJECT
 public:
  // What a request fetches sets its limits: its total time (30 s; 60 s for
  // the data export) and the most bytes its reply's body may have. A body
  // past the limit ends the request as a failure once the limit is passed;
  // no more than that is ever held.
  enum class Limit {
    Standard,  // the sign-in and the other account operations, the export status
    Export,    // GET /data-export: all the account's data
    Profile,   // GET /me and PUT /profile: the account with its preferences, bookmarks and collections
    Version,   // GET /app/version: the newest build
  };
  struct Limits {
    int standardMs = 30000;
    int exportMs = 60000;
    qint64 standardBytes = 1024 * 1024;
    qint64 exportBytes = 16 * 1024 * 1024;
    qint64 profileBytes = 8 * 1024 * 1024;
    qint64 versionBytes = 64 * 1024;
  };

  using Done = std::function<void(const HttpReply&)>;

  explicit HttpClient(QObject* parent = nullptr);
  HttpClient(Limits limits, QObject* parent);
  ~HttpClient() override;

  const Limits& limits() const { return limits_; }
  // Applies to the requests sent from now on.
  void setLimits(const Limits& limits) { limits_ = limits; }

  // The request functions. `done` runs once, on the UI event loop, unless
  // `context` was destroyed before the request ended.
  void post(const QUrl& url, const HttpHeaders& headers, const std::optional<QByteArray>& body, QObject* context,
            Done done);
  void get(const QUrl& url, const HttpHeaders& headers, Limit limit, QObject* context, Done done);
  void put(const QUrl& url, const HttpHeaders& headers, const QByteArray& body, QObject* context, Done done);

  // "Content-Type: application/json" and "Accept: application/json".
  static HttpHeaders jsonHeaders();
  // jsonHeaders() and "Authorization: Bearer <token>".
  static HttpHeaders authHeaders(const QString& token);

  // The body's text by the reply's Content-Type: its charset when supported;
  // UTF-8 for application/json without a charset; Latin-1 otherwise. None
  // (with `error` set) when the bytes are not valid in that charset.
  static std::optional<QString> decodeBody(const QByteArray& contentType, const QByteArray& bytes, QString* error);

 private:
  void send(const QByteArray& verb, const QUrl& url, const HttpHeaders& headers, const std::optional<QByteArray>& body,
            Limit limit, QObject* context, Done done);

  Limits limits_;
  QNetworkAccessManager* nam_;
};

}  // namespace kaltor
