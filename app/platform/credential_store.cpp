/*
 * Runs each keyring operation as a QtKeychain job that reports later through a callback. read(),
 * write() and remove() build the job and fill in its fields; run() sets the common options,
 * translates the outcome and starts it. The job deletes itself when finished, so callers neither
 * keep nor free it.
 */
#include "platform/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QLibrary>
#include <QPointer>
#include <QThreadPool>

namespace kaltor {
namespace {

// Starts `job` and hands its outcome to `done`; a missing entry is a success
// without a value, every other error a failure.
void run(QKeychain::Job* job, bool isRead, QObject* context, CredentialStore::Done done) {
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  // A null guard can mean that no context was given or that the context has died. This flag tells
  // them apart: in the first case `done` still runs, in the second it is dropped.
  const bool guarded = context != nullptr;
  QPointer<QObject> guard(context);
  QObject::connect(job, &QKeychain::Job::finished, job,
                   [isRead, guarded, guard, done = std::move(done)](QKeychain::Job* j) {
                     CredentialStore::Result result;
                     if (j->error() == QKeychain::NoError) {
                       // The cast relies on read() being the one caller that passes isRead as
                       // true.
                       if (isRead) result.value = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
                     } else if (j->error() != QKeychain::EntryNotFound) {
                       result.ok = false;
                       result.error = j->errorString();
                     }
                     if (guarded && !guard) return;
                     if (done) done(result);
                   });
  job->start();
}

}  // namespace

// Does nothing outside Linux. It returns without waiting for the load, so it helps most when
// called well before the first job.
void KeychainCredentialStore::preloadBackend() {
#if defined(Q_OS_LINUX)
  QThreadPool::globalInstance()->start([] {
    // Stays loaded: QLibrary unloads only when asked to.
    QLibrary secret(QStringLiteral("secret-1"), 0);
    secret.load();
  });
#endif
}

void KeychainCredentialStore::read(const QString& key, QObject* context, Done done) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey(key);
  run(job, true, context, std::move(done));
}

void KeychainCredentialStore::write(const QString& key, const QString& value, QObject* context, Done done) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setKey(key);
  job->setTextData(value);
  run(job, false, context, std::move(done));
}

void KeychainCredentialStore::remove(const QString& key, QObject* context, Done done) {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setKey(key);
  run(job, false, context, std::move(done));
}

}  // namespace kaltor
