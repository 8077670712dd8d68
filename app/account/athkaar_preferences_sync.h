// Moves the synced reading preferences between the preference store and the
// account: the reader's font, size and colour preset, the athkaar font and
// size, the Quran bookmarks and the dua collections.
//
// saveToApi uploads the whole local state after each local save; one upload
// is in flight at a time, and a save meanwhile sends the latest state again
// when it ends, so uploads cannot land out of order. syncFromApi downloads
// the account's values after a sign-in and at each signed-in start: the
// account wins for each value it holds; an absent or null value or an empty
// list keeps the local one. Each sync first makes the local values the
// signed-in account's (LocalAccountData: another account's are set aside for
// it, this account's own come back), so one account's values never go to
// another. While local changes have not reached their account (recorded
// when an upload fails, cleared by a 200), no download overwrites them: the
// sync uploads them instead. Failures are logged; the user is told only
// that the session expired (an upload answered 401, once per sign-in) and
// that an account's values could not be stored here.
#pragma once

#include "platform/api_config.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kaltor {

class HttpClient;
class PreferenceStore;

class AthkaarPreferencesSync : public QObject {
  Q_OBJECT
 public:
  using Json = nlohmann::ordered_json;

  static constexpr const char* kSessionExpiredNotice = "Your session has expired. Sign in again to sync.";
  static constexpr const char* kNotStoredNotice =
      "Your account's data could not be stored on this device, so it is not synced.";

  AthkaarPreferencesSync(HttpClient& http, ApiConfig config, PreferenceStore& prefs, QObject* parent = nullptr);

  void saveToApi(const QString& token);
  void syncFromApi(const QString& token);
  // Before a sign-out: once the upload under way has ended, uploads the local
  // values when changes of the signed-in account wait. `done` tells whether
  // some still wait (they then stay on this device, recorded for that account).
  void uploadBeforeSignOut(const QString& token, std::function<void(bool kept)> done);

  bool uploadInFlight() const { return inFlight_; }

  // The `preferences` object of an upload from the stored values; none when
  // nothing would be sent.
  static std::optional<Json> uploadPreferences(const PreferenceStore& prefs);
  // The preference writes that a downloaded `preferences` object gives, in
  // key order; none (with `error`) when a member has a wrong type.
  static std::optional<std::vector<std::pair<QString, Json>>> downloadWrites(const Json& preferences, QString* error);

 signals:
  // For tests and the test hook: an upload or a download ended.
  void uploadFinished(bool reachedAccount);
  void downloadFinished();
  // Something the user should know about the sync.
  void notice(const QString& text);

 private:
  void startUpload(const QString& token);
  void runIdleWaiters();
  void download(const QString& token);

  HttpClient& http_;
  ApiConfig config_;
  PreferenceStore& prefs_;
  bool inFlight_ = false;
  std::optional<QString> again_;  // the token of a save made during the upload
  quint64 uploadsStarted_ = 0;
  // Changes when the local values become another account's: replies to
  // requests made before no longer apply to them.
  quint64 generation_ = 0;
  quint64 uploadGeneration_ = 0;  // generation_ when the upload in flight started
  bool sessionExpiredSaid_ = false;
  std::vector<std::function<void()>> idleWaiters_;  // run once no upload is in flight
};

}  // namespace kaltor
