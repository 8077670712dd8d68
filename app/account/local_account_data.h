// Whose data the synced local values are, and the data of other accounts
// that used this device, set aside until they sign in again.
//
// The synced values (the reader's and the athkaar font settings, the
// bookmarks, the collections) are one set on the device. After a sign-in
// they are that account's: its download lands in them, its uploads send
// them. They stay that account's after its sign-out (the stores go on
// showing and changing them). Values no account has had yet are the
// device's own; the first account that signs in takes them over (its
// download wins, what it lacks stays, and its uploads carry it).
//
// When another account signs in, the values of the account that had them
// are set aside for it, whole, together with whether they hold changes
// that did not reach that account; the signing-in account gets back its
// own set-aside values (and their waiting changes), or starts empty and
// downloads its data. So one account's data never reaches another account,
// nor replaces it, and changes that wait go to the account that made them
// when it signs in again.
//
// Kept in the preference store:
// - `account_data_owner`: the key (accountKey) of the account whose values
//   the local ones are; absent while they are the device's own.
// - `account_upload_pending`: true while the local values hold changes that
//   did not reach that account.
// - `account_set_aside`: an object mapping an account key to
//   {"values": {preference key: stored value}, "pending": bool}.
// An older version recorded the owner of waiting changes only, under
// `account_upload_pending_owner`: it counts as the owner when no owner is
// recorded.
#pragma once

#include <QString>
#include <QStringList>

namespace kaltor {

class PreferenceStore;

class LocalAccountData {
 public:
  static constexpr const char* kOwnerKey = "account_data_owner";
  static constexpr const char* kPendingKey = "account_upload_pending";
  static constexpr const char* kSetAsideKey = "account_set_aside";
  static constexpr const char* kOlderOwnerKey = "account_upload_pending_owner";

  explicit LocalAccountData(PreferenceStore& prefs) : prefs_(prefs) {}

  // The key of the account with this e-mail address: a SHA-256 of the
  // address without surrounding blanks, in lower case, so the address itself
  // is not kept after a sign-out.
  static QString accountKey(const QString& email);
  // The synced preference keys (AccountSyncedKeys): what belongs to an account.
  static const QStringList& syncedKeys();

  // The signed-in account's key (the stored sign-in's); empty when signed
  // out or signed in by an older version, which did not record it.
  QString signedInAccount() const;
  // Whose the local values are; empty: the device's own.
  QString owner() const;
  // Whether the local values hold changes that did not reach their account.
  bool pending() const;
  // Whether the local values may go to the signed-in account: they are its
  // own or the device's own (or its key is not known, as after an older
  // version's sign-in).
  bool belongToSignedInAccount() const;

  // Makes the local values those of `account`, at its sign-in, in one write:
  // another account's values are set aside for it (with `uploadUnderWay`
  // counting as waiting changes) and `account`'s own set-aside values come
  // back; the device's own values become `account`'s. Nothing happens for
  // an empty key or when they are its own already. False when it could not
  // be stored: nothing changed then.
  bool adopt(const QString& account, bool uploadUnderWay);
  // An upload of the local values reached their account: nothing waits.
  void uploaded();
  // An upload did not reach their account: their changes wait.
  void uploadFailed();
  // The account of `email` was deleted: its set-aside values go, and its
  // changes no longer wait (its local values stay its own: they never go to
  // another account).
  void accountDeleted(const QString& email);

 private:
  PreferenceStore& prefs_;
};

}  // namespace kaltor
