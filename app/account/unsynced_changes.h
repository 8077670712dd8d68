// Local changes of the synced preferences that have not reached the account
// they were made under. They outlive a sign-out: a download never replaces
// them, the next sign-in of that account uploads them instead, and a
// sign-in of another account leaves them (and the local values) as they
// are until that account is back.
//
// Kept in the preference store: `account_upload_pending` (true while there
// are some) and `account_upload_pending_owner` (the owning account's key,
// see accountKey; absent when that account is not known, as for changes
// recorded by an older version: any account then counts as the owner). The
// signed-in account's key is the stored sign-in's `auth_account`.
#pragma once

#include <QString>

namespace kaltor {

class PreferenceStore;

class UnsyncedChanges {
 public:
  static constexpr const char* kPendingKey = "account_upload_pending";
  static constexpr const char* kOwnerKey = "account_upload_pending_owner";

  enum class State {
    None,          // nothing waits
    SignedIn,      // changes of the signed-in account (or of an unknown one) wait
    OtherAccount,  // changes of another account wait
  };

  explicit UnsyncedChanges(PreferenceStore& prefs) : prefs_(prefs) {}

  // The key of the account with this e-mail address: a SHA-256 of the
  // address without surrounding blanks, in lower case, so the address itself
  // is not kept after a sign-out.
  static QString accountKey(const QString& email);

  State state() const;
  // An upload of the local values reached the signed-in account (or there
  // was nothing to upload): its changes no longer wait. Another account's stay.
  void uploaded();
  // An upload did not reach the signed-in account: its changes wait, unless
  // another account's already do (those are older and stay recorded).
  void uploadFailed();
  // The account of `email` was deleted: its changes have nowhere to go.
  void accountDeleted(const QString& email);

 private:
  QString signedInAccount() const;
  QString owner() const;
  void clear();

  PreferenceStore& prefs_;
};

}  // namespace kaltor
