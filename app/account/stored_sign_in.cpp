/*
 * Keeps the sign-in in two stores, the token in the keyring and the user with the account key in
 * the preferences, plus a copy of the token in memory. Keyring results arrive in callbacks and are
 * passed on through `done`. Saving and clearing raise `generation_` and drop the copy before they
 * call the keyring, and raise it again when they set the new copy. A read fills the copy only if
 * the generation is still the one it began under, so a slow read cannot bring back an older token.
 */
#include "account/stored_sign_in.h"

#include "account/local_account_data.h"

#include "platform/credential_store.h"
#include "platform/json_guard.h"
#include "platform/log.h"
#include "platform/preference_store.h"

#include <QPointer>

namespace kaltor {

using Json = nlohmann::ordered_json;

namespace {
QString signInKey(const char* k) { return QString::fromLatin1(k); }
}  // namespace

StoredSignIn::StoredSignIn(CredentialStore& credentials, PreferenceStore& prefs, QObject* parent)
    : QObject(parent), credentials_(credentials), prefs_(prefs) {}

void StoredSignIn::getToken(std::function<void(const TokenResult&)> done) {
  if (cacheKnown_) {
    done({true, cachedToken_, {}});
    return;
  }
  // A read of the same state already under way answers this one too (a
  // read ahead still running when the sign-in is restored): the callers
  // waiting for it ask again once it has ended, and find its result kept.
  if (tokenRead_ && tokenReadGeneration_ == generation_) {
    tokenReaders_.push_back(std::move(done));
    return;
  }
  const quint64 generation = generation_;
  const quint64 read = ++tokenReads_;
  tokenRead_ = read;
  tokenReadGeneration_ = generation;
  // Wrapped so that the waiting callers are served however the read ends, also when it first has
  // to move an old token to the keyring.
  done = [this, read, done = std::move(done)](const TokenResult& result) {
    done(result);
    // A read begun under a later generation has taken over: if read 1 ends while read 2 runs, the
    // waiting callers are left to read 2.
    if (tokenRead_ != read) return;
    tokenRead_ = 0;
    std::vector<std::function<void(const TokenResult&)>> readers;
    // Swapped out first, since getToken can add to the list during the loop: after a failed read
    // nothing is kept, so the first caller starts a new read and the next ones may queue behind
    // it.
    readers.swap(tokenReaders_);
    for (auto& reader : readers) getToken(std::move(reader));
  };
  credentials_.read(signInKey(kTokenKey), this, [this, generation, done = std::move(done)](const CredentialStore::Result& r) {
    if (!r.ok) {
      done({false, std::nullopt, r.error});
      return;
    }
    // For example, a read begins at generation 4, then a save starts (5) and ends (6) with the
    // copy set: the saved token is the answer, not the value read. While the save still runs, the
    // value read is passed on but not kept.
    const bool current = generation == generation_;
    if (!current && cacheKnown_) {
      // A write or removal finished meanwhile: its value is the stored one.
      done({true, cachedToken_, {}});
      return;
    }
    if (r.value) {
      if (current) setCache(r.value);
      // A copy an older version left in the preferences is not needed and
      // must not stay there in clear text.
      if (prefs_.contains(signInKey(kTokenKey)) && !prefs_.remove(signInKey(kTokenKey))) {
        logOperationError(QStringLiteral("StoredSignIn.getToken"),
                          QStringLiteral("the old preference entry could not be removed"));
      }
      done({true, r.value, {}});
      return;
    }
    // Reached only when the keyring answered without an error and had no token.
    if (const std::optional<QString> legacy = prefs_.getString(signInKey(kTokenKey)); legacy && !legacy->isEmpty()) {
      migrateLegacyToken(*legacy, done);
      return;
    }
    if (current) setCache(std::nullopt);
    done({true, std::nullopt, {}});
  });
}

void StoredSignIn::migrateLegacyToken(const QString& token, std::function<void(const TokenResult&)> done) {
  credentials_.write(
      signInKey(kTokenKey), token, this, [this, token, done = std::move(done)](const CredentialStore::Result& r) {
        if (!r.ok) {
          // The preference keeps the token until the keyring has it.
          done({false, std::nullopt, r.error});
          return;
        }
        // Raised here too, so that a read begun before this write ended cannot replace the copy.
        ++generation_;
        setCache(token);
        if (!prefs_.remove(signInKey(kTokenKey))) {
          logOperationError(QStringLiteral("StoredSignIn.getToken"),
                            QStringLiteral("the old preference entry could not be removed after the move"));
        }
        done({true, token, {}});
      });
}

void StoredSignIn::readAuthToken(std::function<void(const std::optional<QString>&)> done) {
  getToken([done = std::move(done)](const TokenResult& r) { done(r.ok ? r.token : std::nullopt); });
}

StoredSignIn::UserResult StoredSignIn::getUser() const {
  const PreferenceStore::Json* stored = prefs_.value(signInKey(kUserKey));
  // An empty result has `ok` true and no user: nothing stored is no failure.
  if (!stored) return {};
  if (!stored->is_string()) return {false, std::nullopt, QStringLiteral("user_data is not a text")};
  QString error;
  std::optional<Json> user = parseJsonGuarded(stored->get_ref<const std::string&>(), &error);
  if (!user) return {false, std::nullopt, error};
  if (user->is_null()) return {};
  if (!user->is_object()) {
    return {false, std::nullopt, QStringLiteral("user_data is not a JSON object but ") + user->type_name()};
  }
  return {true, std::move(*user), {}};
}

void StoredSignIn::saveAuthData(const QString& token, const Json& user, const QString& email,
                                std::function<void(const Outcome&)> done) {
  const QString userText = QString::fromStdString(user.dump());
  const QString account = LocalAccountData::accountKey(email);
  // This raise covers the reads begun before the write; the one in the callback covers those begun
  // while it ran, which may have seen the token from before it.
  ++generation_;
  forgetCache();
  credentials_.write(
      signInKey(kTokenKey), token, this,
      [this, token, userText, account, done = std::move(done)](const CredentialStore::Result& r) {
        if (!r.ok) {
          done({false, r.error});
          return;
        }
        ++generation_;
        setCache(token);
        if (!prefs_.setValues({{signInKey(kUserKey), userText.toStdString()}, {signInKey(kAccountKey), account.toStdString()}})) {
          done({false, QStringLiteral("the user could not be written to the preferences")});
          return;
        }
        done({});
      });
}

void StoredSignIn::clearAuthData(std::function<void(const Outcome&)> done) {
  ++generation_;
  forgetCache();
  credentials_.remove(signInKey(kTokenKey), this, [this, done = std::move(done)](const CredentialStore::Result& r) {
    ++generation_;
    // Even when the keyring failed: this run counts as signed out.
    setCache(std::nullopt);
    const QStringList keys{signInKey(kTokenKey), signInKey(kUserKey), signInKey(kAccountKey)};
    bool any = false;
    for (const QString& k : keys) any = any || prefs_.contains(k);
    const bool prefsOk = !any || prefs_.setValues({}, keys);
    // When both stores fail, only the keyring's error is reported.
    if (!r.ok) {
      done({false, r.error});
    } else if (!prefsOk) {
      done({false, QStringLiteral("the stored sign-in could not be removed from the preferences")});
    } else {
      done({});
    }
  });
}

}  // namespace kaltor
