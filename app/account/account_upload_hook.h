// The upload hook of the local stores: after each successful local save of a
// synced value it reads the stored token (from memory after the first read)
// and, when there is one, starts the upload of the whole local state.
#pragma once

#include "platform/preference_upload_hook.h"

#include <QObject>

namespace kaltor {

class AthkaarPreferencesSync;
class StoredSignIn;

class AccountUploadHook final : public QObject, public PreferenceUploadHook {
  Q_OBJECT
 public:
  AccountUploadHook(StoredSignIn& signIn, AthkaarPreferencesSync& sync, QObject* parent = nullptr)
      : QObject(parent), signIn_(signIn), sync_(sync) {}

  void localPreferencesSaved() override;

 private:
  StoredSignIn& signIn_;
  AthkaarPreferencesSync& sync_;
};

}  // namespace kaltor
