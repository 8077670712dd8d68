/*
 * Decides from three preference entries whether local changes wait for an upload, and for which
 * account. Nothing is kept in memory: state() reads the pending flag, the owner and the signed-in
 * account afresh, and uploaded() and uploadFailed() act on its answer. Failed preference writes
 * are only logged, so callers get no result.
 */
#include "account/unsynced_changes.h"

#include "account/stored_sign_in.h"

#include "platform/log.h"
#include "platform/preference_store.h"

#include <QCryptographicHash>

namespace kaltor {

namespace {
QString changesKey(const char* k) { return QString::fromLatin1(k); }
}  // namespace

QString UnsyncedChanges::accountKey(const QString& email) {
  const QByteArray normal = email.trimmed().toLower().toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(normal, QCryptographicHash::Sha256).toHex());
}

QString UnsyncedChanges::signedInAccount() const {
  return prefs_.getString(changesKey(StoredSignIn::kAccountKey)).value_or(QString());
}

QString UnsyncedChanges::owner() const { return prefs_.getString(changesKey(kOwnerKey)).value_or(QString()); }

UnsyncedChanges::State UnsyncedChanges::state() const {
  if (!prefs_.getBool(changesKey(kPendingKey)).value_or(false)) return State::None;
  const QString owner = this->owner();
  const QString current = signedInAccount();
  // An empty key on either side matches: with nobody signed in, waiting changes count as SignedIn
  // even when their owner is recorded.
  if (owner.isEmpty() || current.isEmpty() || owner == current) return State::SignedIn;
  return State::OtherAccount;
}

void UnsyncedChanges::clear() {
  const QStringList keys{changesKey(kPendingKey), changesKey(kOwnerKey)};
  if ((prefs_.contains(keys[0]) || prefs_.contains(keys[1])) && !prefs_.setValues({}, keys))
    logWarning(QStringLiteral("AthkaarPreferencesSync: the upload-pending flag could not be removed"));
}

void UnsyncedChanges::uploaded() {
  if (state() == State::SignedIn) clear();
}

void UnsyncedChanges::uploadFailed() {
  const State now = state();
  if (now == State::OtherAccount) return;
  const QString current = signedInAccount();
  // Nothing new to record. Waiting changes of an unknown owner pass this check once an account is
  // signed in, and get that account as owner.
  if (now == State::SignedIn && (current.isEmpty() || owner() == current)) return;
  std::vector<std::pair<QString, PreferenceStore::Json>> writes{{changesKey(kPendingKey), true}};
  QStringList removals;
  // Only reached from State::None; an owner entry left from before must not claim these changes.
  if (current.isEmpty())
    removals << changesKey(kOwnerKey);
  else
    writes.emplace_back(changesKey(kOwnerKey), current.toStdString());
  if (!prefs_.setValues(writes, removals))
    logWarning(QStringLiteral("AthkaarPreferencesSync: the upload-pending flag could not be stored"));
}

void UnsyncedChanges::accountDeleted(const QString& email) {
  // Changes without a recorded owner stay, as an empty owner equals no account key.
  if (prefs_.getBool(changesKey(kPendingKey)).value_or(false) && owner() == accountKey(email)) clear();
}

}  // namespace kaltor
