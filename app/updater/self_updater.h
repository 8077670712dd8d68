// The desktop self-updater: asks for the newest version, compares it with the
// running one, and on request fetches the installer's signed statement
// (update_statement.h), checks its Ed25519 signature, that it names the
// offered version, newer than the running one, for this platform, then
// streams the installer into a private file while hashing it, and launches
// exactly those bytes only when their SHA-256 is the one the statement signs.
//
// The application supplies the version, download address and changelog through
// callbacks; the updater owns the pipeline and its status. Nothing is ever
// launched without a configured public key and a valid signed statement.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTemporaryDir;

namespace kaltor {

class SelfUpdater : public QObject {
  Q_OBJECT
  Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
  Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY statusChanged FINAL)
  Q_PROPERTY(QString changelog READ changelog NOTIFY statusChanged FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)

 public:
  enum class Status {
    idle,                    // not started, or the running version is not a semantic version
    checking,                // asking for the latest version
    upToDate,                // nothing newer
    available,               // a newer version, no changelog
    availableWithChangelog,  // a newer version with a changelog
    downloading,
    verifying,
    launched,  // the installer was started
    error,
  };
  Q_ENUM(Status)

  using TextCallback = std::function<void(const QString&)>;
  struct Sources {
    // The newest version's text.
    std::function<void(TextCallback)> latestVersion;
    // The installer's address for a version.
    std::function<void(const QString& latest, TextCallback)> downloadUrl;
    // The changelog between two versions, or none.
    std::function<void(const QString& latest, const QString& current,
                       std::function<void(const std::optional<QString>&)>)>
        changelog;
  };

  struct Options {
    QByteArray publicKey;  // 32 raw bytes; empty: nothing is ever launched
    QString platform;      // the platform a statement must name ("windows", "linux")
    // Where the installer's private folder is made; empty: the system's
    // temporary folder.
    QString downloadFolder;
    qint64 maxDownloadBytes = 512LL * 1024 * 1024;  // the installer
    qint64 maxStatementBytes = 4096;
    qint64 maxSignatureBytes = 1024;
    int stallTimeoutMs = 60000;  // no byte for this long ends a download
    // The whole update (statement, signature and installer) from "Update
    // Now" on, however steadily the bytes arrive.
    int totalTimeoutMs = 30 * 60 * 1000;
    int maxRedirects = 5;
  };

  SelfUpdater(QString currentVersion, QString appName, Sources sources, Options options, QObject* parent = nullptr);
  ~SelfUpdater() override;

  // The public key from its configured text: 32 bytes as base64 or as 64 hex digits.
  // Empty when the text is empty or not a key.
  static QByteArray decodePublicKey(const QString& text);
  // The key this build was configured with (KALTOR_UPDATE_PUBLIC_KEY); empty when none.
  static QByteArray configuredPublicKey();

  Status status() const { return status_; }
  QString latestVersion() const { return latest_; }
  QString changelog() const { return changelog_; }
  QString errorText() const { return errorText_; }
  QString appName() const { return appName_; }
  // The file that was launched, once launched.
  QString launchedPath() const { return launchedPath_; }

  // Runs the check once. A running version that is not a semantic version
  // skips it (the status stays idle).
  Q_INVOKABLE void start();
  // Download, verify, launch. Only when an update is available.
  Q_INVOKABLE void updateNow();

 signals:
  void statusChanged(kaltor::SelfUpdater::Status status);

 private:
  // Takes the next chunk of a body; a non-empty text stops the download with it.
  using Sink = std::function<QString(QByteArrayView chunk)>;
  using FetchDone = std::function<void(const QString& error)>;  // empty on success
  using BytesDone = std::function<void(std::optional<QByteArray> bytes, const QString& error)>;
  void setStatus(Status status, const QString& error = {});
  void fail(const QString& error);
  void onLatestVersion(const QString& latest);
  void download(const QUrl& url);
  void checkStatement(const QUrl& url, const QByteArray& statementText, const QByteArray& signature);
  void fetchInstaller(const QUrl& url, const QByteArray& sha256);
  void launch(const QString& path);
  // GET `url`, following up to `redirectsLeft` allowed redirects, handing
  // the body of the final 200 reply to `sink` as it arrives; more than `cap`
  // bytes, a stall, or the end of the whole update's time ends it.
  void fetch(const QUrl& url, qint64 cap, int redirectsLeft, Sink sink, FetchDone done);
  void fetchBytes(const QUrl& url, qint64 cap, BytesDone done);

  QString current_;
  QString appName_;
  Sources sources_;
  Options options_;
  QNetworkAccessManager* network_ = nullptr;
  std::unique_ptr<QTemporaryDir> folder_;
  QElapsedTimer updateClock_;  // since "Update Now"
  Status status_ = Status::idle;
  QString latest_;
  QString changelog_;
  QString errorText_;
  QString launchedPath_;
  bool started_ = false;
};

}  // namespace kaltor
