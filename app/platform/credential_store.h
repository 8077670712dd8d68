// The protected credential storage: keeps, reads and removes one text by name
// for the current user, encrypted at rest. On the desktop it is the system
// keyring (the Secret Service on Linux) through QtKeychain, without any
// plain-text fallback. Callers must never log the values.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kaltor {

class CredentialStore {
 public:
  struct Result {
    bool ok = true;                // false: the storage failed (see error)
    std::optional<QString> value;  // a read's value; none when nothing is kept
    QString error;                 // the failure's text
  };
  using Done = std::function<void(const Result&)>;

  virtual ~CredentialStore() = default;

  // Each operation is asynchronous; `done` runs once on the UI event loop,
  // unless `context` was destroyed first. Removing a missing entry succeeds.
  virtual void read(const QString& key, QObject* context, Done done) = 0;
  virtual void write(const QString& key, const QString& value, QObject* context, Done done) = 0;
  virtual void remove(const QString& key, QObject* context, Done done) = 0;
};

// The system keyring, entries under the service name `service`.
class KeychainCredentialStore final : public CredentialStore {
 public:
  explicit KeychainCredentialStore(QString service) : service_(std::move(service)) {}

  // QtKeychain loads the keyring's client library (libsecret on Linux) on
  // its first job; this loads it ahead, on a pool thread, so that the first
  // read (the start's sign-in restore) does not wait for it.
  static void preloadBackend();

  void read(const QString& key, QObject* context, Done done) override;
  void write(const QString& key, const QString& value, QObject* context, Done done) override;
  void remove(const QString& key, QObject* context, Done done) override;

 private:
  QString service_;
};

}  // namespace kaltor
