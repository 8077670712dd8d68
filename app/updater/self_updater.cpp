/*
 * Finds a newer version and, when asked, downloads, checks and launches its installer. start()
 * asks the sources for the latest version and its changelog; updateNow() obtains the address, and
 * download() fetches the statement, its signature and then the installer, all through fetch().
 * status_ decides whether updateNow() may act, and latest_ carries the offered version on to
 * checkStatement(). The steps are linked by callbacks that hold a QPointer, since this object may
 * be gone when they run.
 */
#include "updater/self_updater.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "updater/semantic_version.h"
#include "updater/update_statement.h"
#include "updater/update_url_policy.h"

namespace kaltor {
namespace {

constexpr auto kOperation = "SelfUpdater.update";

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// A file name for the installer from the address's last segment, reduced to
// characters that are safe in a path.
QString installerFileName(const QUrl& url) {
  QString name = url.fileName();
  // For example, "my app(2).exe" becomes "my_app_2_.exe". An address that ends in a slash has no
  // last segment and gets the fixed name below.
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  while (name.startsWith(u'.')) name.remove(0, 1);
  if (name.isEmpty()) name = QStringLiteral("kaltor-update");
  return name.left(100);
}

// The most a reply holds before its bytes are taken, and the size they are taken in.
constexpr qint64 kReadChunk = 256 * 1024;

}  // namespace

SelfUpdater::SelfUpdater(QString currentVersion, QString appName, Sources sources, Options options, QObject* parent)
    : QObject(parent),
      current_(std::move(currentVersion)),
      appName_(std::move(appName)),
      sources_(std::move(sources)),
      options_(std::move(options)),
      network_(new QNetworkAccessManager(this)) {
  // Redirects come back as ordinary replies, so fetch() can check each target against the address
  // policy before following it.
  network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  network_->setCookieJar(nullptr);
}

SelfUpdater::~SelfUpdater() = default;

// Accepts a 32-byte key as 64 hex digits or as Base64. The two cannot be confused: 64 hex digits
// read as Base64 would give 48 bytes. Other text gives an empty array, which fails the length
// check in updateNow().
QByteArray SelfUpdater::decodePublicKey(const QString& text) {
  const QByteArray trimmed = text.trimmed().toLatin1();
  if (trimmed.isEmpty()) return {};
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
  if (hex.match(QString::fromLatin1(trimmed)).hasMatch()) return QByteArray::fromHex(trimmed);
  const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
  if (decoded && decoded.decoded.size() == crypto_sign_PUBLICKEYBYTES) return decoded.decoded;
  return {};
}

QByteArray SelfUpdater::configuredPublicKey() { return decodePublicKey(QStringLiteral(KALTOR_UPDATE_PUBLIC_KEY)); }

void SelfUpdater::setStatus(Status status, const QString& error) {
  status_ = status;
  errorText_ = error;
  emit statusChanged(status_);
}

void SelfUpdater::fail(const QString& error) {
  logOperationError(QString::fromLatin1(kOperation), error);
  setStatus(Status::error, error);
}

void SelfUpdater::start() {
  if (started_) return;
  started_ = true;
  // onLatestVersion() dereferences its own parse of current_ without a test and relies on this
  // check.
  if (!SemanticVersion::parse(current_)) {
    logWarning(QStringLiteral("SelfUpdater: the running version \"%1\" is not a semantic version; no update check")
                   .arg(current_));
    return;
  }
  if (!sources_.latestVersion) return;
  setStatus(Status::checking);
  QPointer<SelfUpdater> self(this);
  sources_.latestVersion([self](const QString& latest) {
    if (self) self->onLatestVersion(latest);
  });
}

void SelfUpdater::onLatestVersion(const QString& latest) {
  const auto newest = SemanticVersion::parse(latest);
  if (!newest) {
    fail(QStringLiteral("the latest version \"%1\" is not a semantic version").arg(latest));
    return;
  }
  const auto running = SemanticVersion::parse(current_);
  // With 1.4.0 running, 1.4.0 and 1.3.9 end here and 1.5.0 goes on. latest_ is set only past this
  // point, so it holds a newer version or nothing.
  if (compareVersions(*newest, *running) <= 0) {
    setStatus(Status::upToDate);
    return;
  }
  latest_ = latest;
  if (!sources_.changelog) {
    setStatus(Status::available);
    return;
  }
  QPointer<SelfUpdater> self(this);
  sources_.changelog(latest_, current_, [self](const std::optional<QString>& changelog) {
    if (!self) return;
    self->changelog_ = changelog.value_or(QString());
    self->setStatus(self->changelog_.isEmpty() ? Status::available : Status::availableWithChangelog);
  });
}

void SelfUpdater::updateNow() {
  // A second press finds the downloading status or a later one and does nothing, so two downloads
  // cannot overlap.
  if (status_ != Status::available && status_ != Status::availableWithChangelog) return;
  if (options_.publicKey.size() != crypto_sign_PUBLICKEYBYTES || !sodiumReady()) {
    fail(QStringLiteral("no update signing key is configured in this build"));
    return;
  }
  if (!sources_.downloadUrl) {
    fail(QStringLiteral("no download address"));
    return;
  }
  setStatus(Status::downloading);
  QPointer<SelfUpdater> self(this);
  sources_.downloadUrl(latest_, [self](const QString& address) {
    if (self) self->download(QUrl(address, QUrl::StrictMode));
  });
}

void SelfUpdater::download(const QUrl& url) {
  if (!isAllowedUpdateUrl(url)) {
    fail(QStringLiteral("refused download address (https only)"));
    return;
  }
  // One clock covers the statement, the signature, the installer and their redirects; fetch()
  // gives each request only what remains of totalTimeoutMs.
  updateClock_.start();
  QUrl statementUrl = url;
  // Only the path grows and a query stays in place: /files/app.exe?x=1 gives
  // /files/app.exe.statement?x=1.
  statementUrl.setPath(url.path() + QStringLiteral(".statement"));
  QUrl signatureUrl = url;
  signatureUrl.setPath(url.path() + QStringLiteral(".statement.sig"));
  QPointer<SelfUpdater> self(this);
  fetchBytes(statementUrl, options_.maxStatementBytes,
             [self, url, signatureUrl](std::optional<QByteArray> statement, const QString& error) {
               if (!self) return;
               if (!statement) {
                 self->fail(QStringLiteral("the update statement could not be downloaded: %1").arg(error));
                 return;
               }
               self->fetchBytes(signatureUrl, self->options_.maxSignatureBytes,
                                [self, url, statement = std::move(*statement)](std::optional<QByteArray> signature,
                                                                               const QString& sigError) {
                                  if (!self) return;
                                  if (!signature) {
                                    self->fail(QStringLiteral("the statement's signature could not be downloaded: %1")
                                                   .arg(sigError));
                                    return;
                                  }
                                  self->checkStatement(url, statement, *signature);
                                });
             });
}

// Decides whether the installer may be fetched at all. The signature covers the raw bytes, so it
// is checked first and the parser sees only text that was signed.
void SelfUpdater::checkStatement(const QUrl& url, const QByteArray& statementText, const QByteArray& signature) {
  if (!verifyEd25519(statementText, signature, options_.publicKey)) {
    fail(QStringLiteral("the update statement's signature does not verify"));
    return;
  }
  QString error;
  const auto statement = UpdateStatement::parse(statementText, &error);
  if (!statement) {
    fail(error);
    return;
  }
  if (options_.platform.isEmpty() || statement->platform != options_.platform) {
    fail(QStringLiteral("the installer is for %1, not for this platform").arg(statement->platform));
    return;
  }
  const auto signedVersion = SemanticVersion::parse(statement->version);
  const auto running = SemanticVersion::parse(current_);
  const auto offered = SemanticVersion::parse(latest_);
  if (!running || compareVersions(*signedVersion, *running) <= 0) {
    fail(QStringLiteral("the installer's version %1 is not newer than the running %2").arg(statement->version, current_));
    return;
  }
  // Being newer is not enough. With 1.3.0 running and 1.5.0 offered, a correctly signed 1.4.0
  // passes the check above but stops here, because it is not the version the user was offered.
  if (!offered || compareVersions(*signedVersion, *offered) != 0) {
    fail(QStringLiteral("the installer's version %1 is not the offered %2").arg(statement->version, latest_));
    return;
  }
  fetchInstaller(url, statement->sha256);
}

// Hashes the bytes as they are written, so the file need not be read again. Each failure path
// resets folder_, and its QTemporaryDir then deletes the folder with its contents.
void SelfUpdater::fetchInstaller(const QUrl& url, const QByteArray& sha256) {
  // The installer goes into a fresh private folder (0700) and is launched
  // from there, so what runs is exactly what was checked.
  const QString base = options_.downloadFolder.isEmpty() ? QDir::tempPath() : options_.downloadFolder;
  folder_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kaltor-update-XXXXXX"));
  if (!folder_->isValid()) {
    const QString why = folder_->errorString();
    folder_.reset();
    fail(QStringLiteral("cannot create a private folder: %1").arg(why));
    return;
  }
  const QString path = folder_->filePath(installerFileName(url));
  // The installer appears under its name only once complete and checked.
  auto file = std::make_shared<AtomicFile>(path);
  if (!file->open(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    folder_.reset();
    fail(QStringLiteral("cannot write the installer: %1").arg(file->errorString()));
    return;
  }
  auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
  // A sink returns an empty text to go on, or an error that makes fetch() stop the transfer. The
  // file and hash are shared with the completion callback, which finishes both.
  const Sink store = [file, hash](QByteArrayView chunk) {
    hash->addData(chunk);
    return file->write(chunk) ? QString() : QStringLiteral("cannot write the installer: ") + file->errorString();
  };
  QPointer<SelfUpdater> self(this);
  fetch(url, options_.maxDownloadBytes, options_.maxRedirects, store,
        [self, file, hash, sha256, path](const QString& error) {
          if (!self) return;
          if (!error.isEmpty()) {
            file->cancel();
            self->folder_.reset();
            self->fail(QStringLiteral("download failed: %1").arg(error));
            return;
          }
          self->setStatus(Status::verifying);
          // Compared before commit(), so a file with the wrong digest does not get its final name.
          if (hash->result() != sha256) {
            file->cancel();
            self->folder_.reset();
            self->fail(QStringLiteral("the installer's SHA-256 differs from the signed statement"));
            return;
          }
          if (!file->commit()) {
            self->folder_.reset();
            self->fail(QStringLiteral("cannot write the installer: %1").arg(file->errorString()));
            return;
          }
          self->launch(path);
        });
}

void SelfUpdater::launch(const QString& path) {
  if (!QProcess::startDetached(path, {}, folder_->path())) {
    folder_.reset();
    fail(QStringLiteral("the installer could not be started"));
    return;
  }
  // The installer runs from the folder: leave it in place.
  folder_->setAutoRemove(false);
  launchedPath_ = path;
  setStatus(Status::launched);
}

// Collects a small reply in memory. The caller gets either the bytes with an empty error, or no
// bytes with the reason; what arrived before an error is dropped.
void SelfUpdater::fetchBytes(const QUrl& url, qint64 cap, BytesDone done) {
  auto body = std::make_shared<QByteArray>();
  fetch(
      url, cap, options_.maxRedirects,
      [body](QByteArrayView chunk) {
        body->append(chunk);
        return QString();
      },
      [body, done = std::move(done)](const QString& error) {
        if (!error.isEmpty()) {
          done(std::nullopt, error);
          return;
        }
        done(std::move(*body), QString());
      });
}

// Runs one GET and calls itself for each redirect, with the same cap and sink and redirectsLeft
// one lower. Every hop therefore passes the address check and the time check again. done gets an
// empty text for a 200 reply that was not stopped, otherwise the reason.
void SelfUpdater::fetch(const QUrl& url, qint64 cap, int redirectsLeft, Sink sink, FetchDone done) {
  if (!isAllowedUpdateUrl(url)) {
    done(QStringLiteral("refused address"));
    return;
  }
  const qint64 remainingMs = options_.totalTimeoutMs - updateClock_.elapsed();
  if (remainingMs <= 0) {
    done(QStringLiteral("the update took longer than %1 s").arg(options_.totalTimeoutMs / 1000.0));
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  QNetworkReply* reply = network_->get(request);
  // Bytes wait in the reply only up to this much before they are taken.
  reply->setReadBufferSize(kReadChunk);

  // Why the reply was aborted, when it was.
  auto stopped = std::make_shared<QString>();
  auto received = std::make_shared<qint64>(0);
  // The reason is stored before abort(), because abort() emits finished() and that handler reads
  // it. The first reason wins.
  const auto stop = [reply, stopped](const QString& why) {
    if (stopped->isEmpty()) *stopped = why;
    reply->abort();
  };
  // Both timers are children of the reply and go with it. This one runs from the request on, so a
  // server that never answers is caught too.
  auto* stall = new QTimer(reply);
  stall->setSingleShot(true);
  connect(stall, &QTimer::timeout, reply, [stop, ms = options_.stallTimeoutMs] {
    stop(QStringLiteral("no data for %1 s").arg(ms / 1000.0));
  });
  stall->start(options_.stallTimeoutMs);
  auto* total = new QTimer(reply);
  total->setSingleShot(true);
  connect(total, &QTimer::timeout, reply, [stop, ms = options_.totalTimeoutMs] {
    stop(QStringLiteral("the update took longer than %1 s").arg(ms / 1000.0));
  });
  total->start(static_cast<int>(remainingMs));

  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, stop] {
    // An announced length over the cap ends the transfer early; a reply that announces none is
    // held to the cap by the count in take.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap) stop(QStringLiteral("larger than %1 bytes").arg(cap));
  });
  // Takes what has arrived: only the body of a 200 reply reaches the sink,
  // and no body is ever held beyond `cap`.
  const auto take = [reply, cap, sink, stop, stopped, received] {
    const bool wanted = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    while (stopped->isEmpty() && reply->bytesAvailable() > 0) {
      const QByteArray chunk = reply->read(kReadChunk);
      if (chunk.isEmpty()) break;
      *received += chunk.size();
      // Tested before the sink sees the chunk. With a cap of 1000 and chunks of 600 and 500, the
      // second brings the count to 1100 and is not delivered.
      if (*received > cap) {
        stop(QStringLiteral("larger than %1 bytes").arg(cap));
        return;
      }
      // Bodies of redirects and errors are read and dropped, so they count towards the cap but do
      // not mix with the installer's bytes or its hash.
      if (!wanted) continue;
      if (const QString error = sink(chunk); !error.isEmpty()) {
        stop(error);
        return;
      }
    }
  };
  connect(reply, &QNetworkReply::readyRead, reply, [stall, take] {
    // Restarts the same interval, so the limit is on the gap between arrivals, not on the whole
    // transfer.
    stall->start();
    take();
  });
  QPointer<SelfUpdater> self(this);
  connect(reply, &QNetworkReply::finished, this,
          [self, reply, url, cap, redirectsLeft, sink, take, stopped, done = std::move(done)] {
            reply->deleteLater();
            if (!self) return;
            // Bytes may remain after the last readyRead. This final take can itself stop on the
            // cap or a sink error, so stopped is tested again below.
            if (stopped->isEmpty()) take();
            if (!stopped->isEmpty()) {
              done(*stopped);
              return;
            }
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid()) {
              done(reply->errorString());
              return;
            }
            const int code = status.toInt();
            if (code >= 300 && code < 400) {
              const QUrl target = url.resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
              // Starting with redirectsLeft at 2, two redirects are followed and a third is
              // refused.
              if (redirectsLeft <= 0 || !target.isValid()) {
                done(QStringLiteral("too many redirects"));
                return;
              }
              self->fetch(target, cap, redirectsLeft - 1, sink, done);
              return;
            }
            if (code != 200) {
              done(QStringLiteral("HTTP status %1").arg(code));
              return;
            }
            done(QString());
          });
}

}  // namespace kaltor
