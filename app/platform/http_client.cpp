/*
 * Sends HTTP requests and gives each outcome to a callback as one HttpReply. post(), get() and
 * put() only choose a verb and a limit; send() checks the headers, starts the request and connects
 * the reply's signals. Those handlers share two values, the body so far and the reason for an
 * early end; a set reason stops the reading and becomes the error. The finished handler is the one
 * place that builds the result of a started request. A context object that was given but has been
 * destroyed by then silences its callback.
 */
#include "platform/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace kaltor {
namespace {

// The most a reply holds before its bytes are taken.
constexpr qint64 kReadBuffer = 256 * 1024;

// The media type (lower case) and the charset parameter (as given, unquoted).
void splitContentType(const QByteArray& contentType, QByteArray* mediaType, QByteArray* charset) {
  // The value text/html; charset="ISO-8859-1" gives text/html and ISO-8859-1. The first charset
  // parameter wins; without one the charset stays empty.
  const QList<QByteArray> parts = contentType.split(';');
  *mediaType = parts.value(0).trimmed().toLower();
  charset->clear();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray param = parts[i].trimmed();
    const qsizetype eq = param.indexOf('=');
    if (eq < 0 || param.left(eq).trimmed().toLower() != "charset") continue;
    QByteArray value = param.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    *charset = value.trimmed();
    return;
  }
}

// The name of the first header whose name or value holds a line break or a
// NUL, which would end the header early and let the rest pass as headers of
// its own; none when every header is clean.
std::optional<QByteArray> unsafeHeader(const HttpHeaders& headers) {
  auto unsafe = [](const QByteArray& text) {
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
  };
  for (const auto& [name, value] : headers) {
    // A bad name is not echoed, since its line break would go into the error text.
    if (unsafe(name) || unsafe(value)) return unsafe(name) ? QByteArray("(unnamed)") : name;
  }
  return std::nullopt;
}

}  // namespace

HttpClient::HttpClient(QObject* parent) : HttpClient(Limits{}, parent) {}

HttpClient::HttpClient(Limits limits, QObject* parent)
    : QObject(parent), limits_(limits), nam_(new QNetworkAccessManager(this)) {
  // Redirects are not followed: a 3xx reply reaches the caller with its status and headers.
  nam_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  nam_->setCache(nullptr);
}

HttpClient::~HttpClient() = default;

HttpHeaders HttpClient::jsonHeaders() {
  return {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
          {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
}

HttpHeaders HttpClient::authHeaders(const QString& token) {
  HttpHeaders headers = jsonHeaders();
  headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
  return headers;
}

std::optional<QString> HttpClient::decodeBody(const QByteArray& contentType, const QByteArray& bytes, QString* error) {
  QByteArray mediaType;
  QByteArray charset;
  splitContentType(contentType, &mediaType, &charset);
  std::unique_ptr<QStringDecoder> decoder;
  if (!charset.isEmpty()) {
    // An unknown charset leaves no decoder, so the body is read as Latin-1, even for JSON; UTF-8
    // is assumed only for JSON that names no charset.
    auto named = std::make_unique<QStringDecoder>(charset.constData());
    if (named->isValid()) decoder = std::move(named);
  } else if (mediaType == "application/json") {
    decoder = std::make_unique<QStringDecoder>(QStringConverter::Utf8);
  }
  if (!decoder) return QString::fromLatin1(bytes);
  QString text = (*decoder)(bytes);
  if (decoder->hasError()) {
    if (error) {
      *error = QStringLiteral("the reply's body is not valid ") +
               QString::fromLatin1(charset.isEmpty() ? QByteArrayLiteral("UTF-8") : charset);
    }
    return std::nullopt;
  }
  return text;
}

void HttpClient::post(const QUrl& url, const HttpHeaders& headers, const std::optional<QByteArray>& body,
                      QObject* context, Done done) {
  send(QByteArrayLiteral("POST"), url, headers, body, Limit::Standard, context, std::move(done));
}

void HttpClient::get(const QUrl& url, const HttpHeaders& headers, Limit limit, QObject* context, Done done) {
  send(QByteArrayLiteral("GET"), url, headers, std::nullopt, limit, context, std::move(done));
}

void HttpClient::put(const QUrl& url, const HttpHeaders& headers, const QByteArray& body, QObject* context, Done done) {
  // The only PUT is the profile upload, whose reply may carry the profile back.
  send(QByteArrayLiteral("PUT"), url, headers, body, Limit::Profile, context, std::move(done));
}

void HttpClient::send(const QByteArray& verb, const QUrl& url, const HttpHeaders& headers,
                      const std::optional<QByteArray>& body, Limit limit, QObject* context, Done done) {
  if (const auto name = unsafeHeader(headers)) {
    // Nothing is sent; the failure arrives on the event loop like any other.
    HttpReply refused;
    refused.error = QStringLiteral("the request header %1 holds a line break or NUL").arg(QString::fromLatin1(*name));
    // QPointer alone cannot tell a context that was null from one that has died, so the flag keeps
    // the difference: without a context the callback still runs.
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, this, [guarded, guard, refused, done = std::move(done)] {
      if (guarded && !guard) return;
      if (done) done(refused);
    });
    return;
  }
  // Only Export has its own time limit; the other kinds differ just in the byte cap.
  const int limitMs = limit == Limit::Export ? limits_.exportMs : limits_.standardMs;
  const qint64 cap = limit == Limit::Export    ? limits_.exportBytes
                     : limit == Limit::Profile ? limits_.profileBytes
                     : limit == Limit::Version ? limits_.versionBytes
                                               : limits_.standardBytes;
  QNetworkRequest request(url);
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Cookies are neither sent from a jar nor stored, so requests share no session state.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

  QNetworkReply* reply = body ? nam_->sendCustomRequest(request, verb, *body) : nam_->sendCustomRequest(request, verb);
  reply->setReadBufferSize(kReadBuffer);

  // Why the request was ended early, when it was; and the body so far.
  auto ended = std::make_shared<QString>();
  auto bytes = std::make_shared<QByteArray>();
  // The first reason wins. It must be stored before abort(), which makes the reply finish, and the
  // finished handler reads it.
  const auto end = [reply, ended](const QString& why) {
    if (ended->isEmpty()) *ended = why;
    reply->abort();
  };
  const QString tooLarge = QStringLiteral("the reply is larger than %1 bytes").arg(cap);

  // The total limit: the timer lives as long as the reply.
  auto* timer = new QTimer(reply);
  timer->setSingleShot(true);
  // Dividing by 1000.0 keeps fractions: 1500 ms reads as 1.5 s.
  connect(timer, &QTimer::timeout, reply,
          [end, limitMs] { end(QStringLiteral("the request timed out after %1 s").arg(limitMs / 1000.0)); });
  timer->start(limitMs);

  // Ends a reply whose declared length is over the cap before its body is taken; one without a
  // length is caught while reading.
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, end, tooLarge] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap) end(tooLarge);
  });
  // The body is taken as it arrives and never held beyond the cap.
  const auto take = [reply, cap, bytes, ended, end, tooLarge] {
    while (ended->isEmpty() && reply->bytesAvailable() > 0) {
      // Room for one byte past the cap tells a full body from an oversized one: with cap 10 and 8
      // bytes held, up to 3 are read, and 11 bytes end the request.
      const qint64 room = cap + 1 - bytes->size();
      bytes->append(reply->read(std::min(room, kReadBuffer)));
      if (bytes->size() > cap) {
        bytes->clear();
        end(tooLarge);
        return;
      }
    }
  };
  connect(reply, &QNetworkReply::readyRead, reply, take);

  const bool guarded = context != nullptr;
  QPointer<QObject> guard(context);
  connect(reply, &QNetworkReply::finished, this, [reply, guarded, guard, take, ended, bytes, done = std::move(done)] {
    // deleteLater() and not delete, since the reply is still emitting; it comes before the context
    // check so that the reply is freed either way.
    reply->deleteLater();
    // Bytes may still wait in the buffer when the reply finishes. This last read can itself set
    // `ended`, so `ended` is tested again below.
    if (ended->isEmpty()) take();
    HttpReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!ended->isEmpty()) {
      result.error = *ended;
    } else if (!status.isValid()) {
      result.error = reply->errorString();
    } else {
      // Every status counts, so a 404 with a readable body has ok set; callers must look at
      // status. If decoding fails, status and headers are still filled in beside the error.
      result.status = status.toInt();
      result.headers = reply->rawHeaderPairs();
      QString error;
      if (auto text = decodeBody(reply->rawHeader("Content-Type"), *bytes, &error)) {
        result.ok = true;
        result.body = std::move(*text);
      } else {
        result.error = error;
      }
    }
    if (guarded && !guard) return;
    if (done) done(result);
  });
}

}  // namespace kaltor
