/*
 * Keeps track of which account the device's single set of synced values belongs to, and swaps that
 * set when another account signs in. Sign-in goes through adopt, upload results through uploaded
 * and uploadFailed, and a deletion through accountDeleted. All of them work on the same few
 * preference entries, and each gathers its changes into one setValues call so that values, owner
 * and pending flag change together.
 */
#include "account/local_account_data.h"

#include "account/stored_sign_in.h"

#include "platform/account_synced_keys.h"
#include "platform/log.h"
#include "platform/preference_store.h"

#include <QCryptographicHash>

namespace kaltor {

namespace {

using Json = PreferenceStore::Json;

QString key(const char* k) { return QString::fromLatin1(k); }

}  // namespace

// Spellings that differ only in case or outer blanks share one key of 64 hex digits. An empty
// address is hashed too, so the result is never the empty key that stands for "no account".
QString LocalAccountData::accountKey(const QString& email) {
  const QByteArray normal = email.trimmed().toLower().toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(normal, QCryptographicHash::Sha256).toHex());
}

const QStringList& LocalAccountData::syncedKeys() {
  static const QStringList keys = [] {
    QStringList all;
    for (const char* k : AccountSyncedKeys::kAll) all.append(key(k));
    return all;
  }();
  return keys;
}

QString LocalAccountData::signedInAccount() const {
  return prefs_.getString(key(StoredSignIn::kAccountKey)).value_or(QString());
}

// The older owner entry counts only while changes are pending; without that flag the values are
// taken as the device's own.
QString LocalAccountData::owner() const {
  if (const auto owner = prefs_.getString(key(kOwnerKey))) return *owner;
  if (pending()) return prefs_.getString(key(kOlderOwnerKey)).value_or(QString());
  return {};
}

bool LocalAccountData::pending() const { return prefs_.getBool(key(kPendingKey)).value_or(false); }

// Only two known, different keys give false: with owner A and account B the values must stay here,
// while an empty key on either side lets them go.
bool LocalAccountData::belongToSignedInAccount() const {
  const QString account = signedInAccount();
  const QString owner = this->owner();
  return account.isEmpty() || owner.isEmpty() || account == owner;
}

// Example: A's values are here with changes waiting when B signs in. A's entry becomes its values
// with pending true, B's entry leaves the set-aside object and its values become the local ones,
// and the owner becomes B. Without an entry for B, the synced keys are simply removed.
bool LocalAccountData::adopt(const QString& account, bool uploadUnderWay) {
  const QString previous = owner();
  if (account.isEmpty() || account == previous) return true;
  std::vector<std::pair<QString, Json>> writes{{key(kOwnerKey), account.toStdString()}};
  // The owner entry written above replaces the older one, so the older one goes on both paths.
  // When the values had no owner, the pending flag is left as it is.
  QStringList removals{key(kOlderOwnerKey)};
  if (previous.isEmpty()) {
    // The device's own values become the account's, waiting changes with
    // them (an older version's, whose owner it did not record).
    if (!prefs_.setValues(writes, removals)) {
      logWarning(QStringLiteral("LocalAccountData: the local values could not be given to the signed-in account"));
      return false;
    }
    return true;
  }
  // Works on a copy, so the stored object stays untouched until the final write. Anything but an
  // object counts as nothing set aside.
  const Json* stored = prefs_.value(key(kSetAsideKey));
  Json setAside = stored && stored->is_object() ? *stored : Json::object();
  // The previous account's values, set aside whole.
  Json values = Json::object();
  for (const QString& k : syncedKeys()) {
    if (const Json* v = prefs_.value(k)) values[k.toStdString()] = *v;
  }
  const bool waiting = pending() || uploadUnderWay;
  // An account with no values and no waiting changes gets no entry.
  if (!values.empty() || waiting) setAside[previous.toStdString()] = Json{{"values", values}, {"pending", waiting}};
  // The signing-in account's own values come back, or none.
  Json ownValues = Json::object();
  bool ownWaiting = false;
  // Malformed parts of the entry count as no values and nothing waiting. It is erased in any case,
  // since the values now live in the local keys.
  if (const auto own = setAside.find(account.toStdString()); own != setAside.end()) {
    if (own->is_object() && own->contains("values") && (*own)["values"].is_object()) ownValues = (*own)["values"];
    ownWaiting = own->is_object() && own->contains("pending") && (*own)["pending"] == Json(true);
    setAside.erase(own);
  }
  // Each synced key is either overwritten or removed, so nothing of the previous account remains.
  // If A had two keys and B's entry holds only the first, the first takes B's value and the second
  // goes.
  for (const QString& k : syncedKeys()) {
    if (const auto v = ownValues.find(k.toStdString()); v != ownValues.end())
      writes.emplace_back(k, *v);
    else if (prefs_.contains(k))
      removals << k;
  }
  if (ownWaiting)
    writes.emplace_back(key(kPendingKey), true);
  else
    removals << key(kPendingKey);
  if (setAside.empty())
    removals << key(kSetAsideKey);
  else
    writes.emplace_back(key(kSetAsideKey), std::move(setAside));
  if (!prefs_.setValues(writes, removals)) {
    logWarning(QStringLiteral("LocalAccountData: another account's values could not be set aside"));
    return false;
  }
  return true;
}

void LocalAccountData::uploaded() {
  // Without a stored flag nothing is written, so this may be called after every successful upload.
  if (prefs_.contains(key(kPendingKey)) && !prefs_.setValues({}, {key(kPendingKey), key(kOlderOwnerKey)}))
    logWarning(QStringLiteral("AthkaarPreferencesSync: the upload-pending flag could not be removed"));
}

// Repeated failures write only once: as long as the flag is set, the owner of the waiting changes
// is already settled.
void LocalAccountData::uploadFailed() {
  if (pending()) return;
  std::vector<std::pair<QString, Json>> writes{{key(kPendingKey), true}};
  // Values nobody had become the signed-in account's with their first change for it.
  const QString account = signedInAccount();
  if (owner().isEmpty() && !account.isEmpty()) writes.emplace_back(key(kOwnerKey), account.toStdString());
  if (!prefs_.setValues(writes))
    logWarning(QStringLiteral("AthkaarPreferencesSync: the upload-pending flag could not be stored"));
}

// The address is turned into a key the same way as at sign-in, so it matches both the owner entry
// and the set-aside entries. The owner entry itself is kept.
void LocalAccountData::accountDeleted(const QString& email) {
  const QString deleted = accountKey(email);
  std::vector<std::pair<QString, Json>> writes;
  QStringList removals;
  // Its values here stay its own (another account's sign-in sets them
  // aside), with nothing left to upload.
  if (owner() == deleted) removals << key(kPendingKey) << key(kOlderOwnerKey);
  if (const Json* stored = prefs_.value(key(kSetAsideKey)); stored && stored->is_object() &&
                                                           stored->contains(deleted.toStdString())) {
    Json setAside = *stored;
    setAside.erase(deleted.toStdString());
    if (setAside.empty())
      removals << key(kSetAsideKey);
    else
      writes.emplace_back(key(kSetAsideKey), std::move(setAside));
  }
  // Keys that do not exist are dropped from the list, so an account that left nothing here causes
  // no write.
  QStringList present;
  for (const QString& k : removals)
    if (prefs_.contains(k)) present << k;
  if ((!writes.empty() || !present.isEmpty()) && !prefs_.setValues(writes, present))
    logWarning(QStringLiteral("LocalAccountData: the deleted account's data could not be forgotten"));
}

}  // namespace kaltor
