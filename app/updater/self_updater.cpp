#include "updater/self_updater.h"

#include <sodium.h>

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

#include "platform/log.h"
#include "updater/semantic_version.h"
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
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  while (name.startsWith(u'.')) name.remove(0, 1);
  if (name.isEmpty()) name = QStringLiteral("kaltor-update");
  return name.left(100);
}

// The signature file holds the 64-byte detached signature, raw or as base64 text.
std::optional<QByteArray> decodeSignature(const QByteArray& text) {
  if (text.size() == crypto_sign_BYTES) return text;
  const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  if (decoded && decoded.decoded.size() == crypto_sign_BYTES) return decoded.decoded;
  return std::nullopt;
}

}  // namespace

SelfUpdater::SelfUpdater(QString currentVersion, QString appName, Sources sources, Options options, QObject* parent)
    : QObject(parent),
      current_(std::move(currentVersion)),
      appName_(std::move(appName)),
      sources_(std::move(sources)),
      options_(std::move(options)),
      network_(new QNetworkAccessManager(this)) {
  network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  network_->setCookieJar(nullptr);
}

SelfUpdater::~SelfUpdater() = default;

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
  QPointer<SelfUpdater> self(this);
  fetch(url, options_.maxDownloadBytes, options_.maxRedirects,
        [self, url](std::optional<QByteArray> installer, const QString& error) {
          if (!self) return;
          if (!installer) {
            self->fail(QStringLiteral("download failed: %1").arg(error));
            return;
          }
          QUrl signatureUrl = url;
          signatureUrl.setPath(url.path() + QStringLiteral(".sig"));
          self->fetch(
              signatureUrl, self->options_.maxSignatureBytes, self->options_.maxRedirects,
              [self, url, bytes = std::move(*installer)](std::optional<QByteArray> signature, const QString& sigError) {
                if (!self) return;
                if (!signature) {
                  self->fail(QStringLiteral("signature download failed: %1").arg(sigError));
                  return;
                }
                self->verifyAndLaunch(url, bytes, *signature);
              });
        });
}

void SelfUpdater::fetch(const QUrl& url, qint64 cap, int redirectsLeft, FetchDone done) {
  if (!isAllowedUpdateUrl(url)) {
    done(std::nullopt, QStringLiteral("refused address"));
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  QNetworkReply* reply = network_->get(request);

  auto body = std::make_shared<QByteArray>();
  auto overCap = std::make_shared<bool>(false);
  auto stall = new QTimer(reply);
  stall->setSingleShot(true);
  stall->start(options_.stallTimeoutMs);
  connect(stall, &QTimer::timeout, reply, &QNetworkReply::abort);
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, overCap] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap) {
      *overCap = true;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::readyRead, reply, [reply, cap, body, overCap, stall] {
    stall->start();
    body->append(reply->readAll());
    if (body->size() > cap) {
      *overCap = true;
      reply->abort();
    }
  });
  QPointer<SelfUpdater> self(this);
  connect(reply, &QNetworkReply::finished, this,
          [self, reply, url, cap, redirectsLeft, body, overCap, done = std::move(done)] {
            reply->deleteLater();
            if (!self) return;
            if (*overCap) {
              done(std::nullopt, QStringLiteral("larger than %1 bytes").arg(cap));
              return;
            }
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid()) {
              done(std::nullopt, reply->errorString());
              return;
            }
            const int code = status.toInt();
            if (code >= 300 && code < 400) {
              const QUrl target = url.resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
              if (redirectsLeft <= 0 || !target.isValid()) {
                done(std::nullopt, QStringLiteral("too many redirects"));
                return;
              }
              self->fetch(target, cap, redirectsLeft - 1, done);
              return;
            }
            if (code != 200) {
              done(std::nullopt, QStringLiteral("HTTP status %1").arg(code));
              return;
            }
            body->append(reply->readAll());
            if (body->size() > cap) {
              done(std::nullopt, QStringLiteral("larger than %1 bytes").arg(cap));
              return;
            }
            done(std::move(*body), QString());
          });
}

void SelfUpdater::verifyAndLaunch(const QUrl& url, const QByteArray& installer, const QByteArray& signatureText) {
  setStatus(Status::verifying);
  const auto signature = decodeSignature(signatureText);
  if (!signature) {
    fail(QStringLiteral("the signature file is not an Ed25519 signature"));
    return;
  }
  const int verified = crypto_sign_verify_detached(
      reinterpret_cast<const unsigned char*>(signature->constData()),
      reinterpret_cast<const unsigned char*>(installer.constData()), static_cast<unsigned long long>(installer.size()),
      reinterpret_cast<const unsigned char*>(options_.publicKey.constData()));
  if (verified != 0) {
    fail(QStringLiteral("the installer's signature does not verify"));
    return;
  }

  // The checked bytes go into a fresh private folder (0700) and are launched
  // from there, so what runs is exactly what was verified.
  folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kaltor-update-XXXXXX"));
  if (!folder_->isValid()) {
    fail(QStringLiteral("cannot create a private folder: %1").arg(folder_->errorString()));
    return;
  }
  const QString path = folder_->filePath(installerFileName(url));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
      file.write(installer) != installer.size() || !file.flush()) {
    fail(QStringLiteral("cannot write the installer: %1").arg(file.errorString()));
    return;
  }
  file.close();
  if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    fail(QStringLiteral("cannot make the installer executable"));
    return;
  }
  if (!QProcess::startDetached(path, {}, folder_->path())) {
    fail(QStringLiteral("the installer could not be started"));
    return;
  }
  // The installer runs from the folder: leave it in place.
  folder_->setAutoRemove(false);
  launchedPath_ = path;
  setStatus(Status::launched);
}

}  // namespace kaltor
