/*
 * Reads the stored token and passes it to the preference sync's saveToApi(); a missing or empty
 * token uploads nothing.
 */
#include "account/account_upload_hook.h"

#include "account/athkaar_preferences_sync.h"
#include "account/stored_sign_in.h"

#include <QPointer>

namespace kaltor {

void AccountUploadHook::localPreferencesSaved() {
  QPointer<AccountUploadHook> self(this);
  signIn_.readAuthToken([self](const std::optional<QString>& token) {
    if (self && token && !token->isEmpty()) self->sync_.saveToApi(*token);
  });
}

}  // namespace kaltor
