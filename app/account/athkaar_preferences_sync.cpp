/*
 * Converts the synced values between their stored form and the account's JSON, and runs the PUT
 * and GET that carry them. The free functions convert one list, group or number at a time;
 * uploadPreferences and downloadWrites combine them into whole objects, and the remaining methods
 * decide when a request may start and whether its reply still counts. Those decisions rest on
 * shared state: inFlight_ and again_ keep uploads one behind the other, generation_ marks replies
 * that belong to a previous owner of the values, and uploadsStarted_ shows a download that an
 * upload began after it. Whether changes still wait is asked of LocalAccountData each time, not
 * cached here.
 */
#include "account/athkaar_preferences_sync.h"

#include "account/local_account_data.h"
#include "content/quran_bookmark.h"
#include "platform/account_synced_keys.h"
#include "platform/http_client.h"
#include "platform/json_guard.h"
#include "platform/log.h"
#include "platform/preference_store.h"

#include <QDateTime>

#include <algorithm>

#include <cmath>
#include <limits>

namespace kaltor {

using Json = nlohmann::ordered_json;

namespace {

// The stores' keys of the synced values; the account's own names of the
// values are the members below.
constexpr const char* kReaderFontId = AccountSyncedKeys::kQuranReaderFontId;
constexpr const char* kReaderFontSize = AccountSyncedKeys::kQuranReaderFontSize;
constexpr const char* kReaderPreset = AccountSyncedKeys::kQuranReaderColorPreset;
constexpr const char* kAthkaarFontId = AccountSyncedKeys::kAthkaarFontId;
constexpr const char* kAthkaarFontSize = AccountSyncedKeys::kAthkaarFontSize;
constexpr const char* kBookmarks = AccountSyncedKeys::kQuranBookmarks;
constexpr const char* kCollections = AccountSyncedKeys::kDuaCollections;

QString syncKey(const char* k) { return QString::fromLatin1(k); }

// Member `name` of `object`, or nullptr when it is absent or null.
const Json* present(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  // Points into `object`, so the result is usable only while that object lives and is not changed.
  return &*it;
}

// --- Local and account forms of the two lists. Each reader is strict: a
// member of the wrong type fails the element.

std::optional<Json> bookmarkToServer(const Json& local) {
  // Going through QuranBookmark means the account gets its normalised members, not the raw stored
  // ones; anything else in the stored element is left behind.
  const auto bookmark = QuranBookmark::fromJson(local);
  if (!bookmark) return std::nullopt;
  const Json normal = bookmark->toJson();
  Json server = Json::object();
  // `normal` is const, so operator[] cannot add a missing member: toJson has to supply all three
  // names read here.
  server["surah_number"] = normal["surahNumber"];
  server["verse_number"] = normal["verseNumber"];
  server["surah_display_name"] = normal["surahDisplayName"];
  return server;
}

// Only renames the members, then lets QuranBookmark judge them, so both directions accept exactly
// the same bookmarks. An absent member stays absent rather than becoming null, which leaves it to
// fromJson to decide whether it is required.
std::optional<Json> bookmarkFromServer(const Json& server) {
  if (!server.is_object()) return std::nullopt;
  Json local = Json::object();
  for (const auto& [from, to] : {std::pair{"surah_number", "surahNumber"}, std::pair{"verse_number", "verseNumber"},
                                 std::pair{"surah_display_name", "surahDisplayName"}}) {
    if (const auto it = server.find(from); it != server.end()) local[to] = *it;
  }
  const auto bookmark = QuranBookmark::fromJson(local);
  if (!bookmark) return std::nullopt;
  return bookmark->toJson();
}

// A collection in the local form {"id", "name", "duaIds", "createdAt"}: ids
// and names are texts, dua ids numbers (truncated toward zero), the creation
// time an ISO 8601 date and time.
std::optional<Json> normalCollection(const Json& local) {
  if (!local.is_object()) return std::nullopt;
  const auto id = local.find("id");
  const auto name = local.find("name");
  const auto duaIds = local.find("duaIds");
  const auto createdAt = local.find("createdAt");
  // A null member fails these type checks just as an absent one does; no member of a collection is
  // optional.
  if (id == local.end() || !id->is_string() || name == local.end() || !name->is_string()) return std::nullopt;
  if (duaIds == local.end() || !duaIds->is_array()) return std::nullopt;
  if (createdAt == local.end() || !createdAt->is_string()) return std::nullopt;
  const QString when = QString::fromStdString(createdAt->get<std::string>());
  // The date is only checked here. The text itself is passed on as it came, so a round trip does
  // not reformat it.
  if (!QDateTime::fromString(when, Qt::ISODateWithMs).isValid()) return std::nullopt;
  Json ids = Json::array();
  for (const Json& v : *duaIds) {
    if (!v.is_number()) return std::nullopt;
    if (v.is_number_integer()) {
      // is_number_integer is true for unsigned values too. One above the int64 maximum would turn
      // negative in the get below, so it fails the collection instead.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      ids.push_back(v.get<std::int64_t>());
    } else {
      // 3.9 becomes 3 and -3.9 becomes -3.
      const double d = std::trunc(v.get<double>());
      // Converting a double outside the int64 range is undefined in C++, so the bounds sit a
      // little inside that range (about 9.22e18) and the test comes before the cast.
      if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
      ids.push_back(static_cast<std::int64_t>(d));
    }
  }
  // Built anew instead of edited in place: unknown members are dropped, and since Json keeps
  // insertion order, the dumped text has the same member order whatever the order of the input.
  Json normal = Json::object();
  normal["id"] = *id;
  normal["name"] = *name;
  normal["duaIds"] = std::move(ids);
  normal["createdAt"] = *createdAt;
  return normal;
}

// Normalises before renaming, so a dua id stored as 12.0 is uploaded as 12. The four members read
// below are present in each result of normalCollection.
std::optional<Json> collectionToServer(const Json& local) {
  const auto normal = normalCollection(local);
  if (!normal) return std::nullopt;
  Json server = Json::object();
  server["id"] = (*normal)["id"];
  server["name"] = (*normal)["name"];
  server["dua_ids"] = (*normal)["duaIds"];
  server["created_at"] = (*normal)["createdAt"];
  return server;
}

// The mirror of collectionToServer: renames what is there and leaves the checking to
// normalCollection, which rejects a collection with a member missing.
std::optional<Json> collectionFromServer(const Json& server) {
  if (!server.is_object()) return std::nullopt;
  Json local = Json::object();
  for (const auto& [from, to] : {std::pair{"id", "id"}, std::pair{"name", "name"}, std::pair{"dua_ids", "duaIds"},
                                 std::pair{"created_at", "createdAt"}}) {
    if (const auto it = server.find(from); it != server.end()) local[to] = *it;
  }
  return normalCollection(local);
}

using Convert = std::optional<Json> (*)(const Json&);

// A stored list (JSON text) in the account's form; none when it is absent,
// empty or does not read whole.
std::optional<Json> storedList(const PreferenceStore& prefs, const char* name, Convert toServer) {
  const std::optional<QString> text = prefs.getString(syncKey(name));
  if (!text || text->isEmpty()) return std::nullopt;
  const std::optional<Json> list = parseJsonGuarded(text->toStdString(), nullptr);
  if (!list || !list->is_array()) return std::nullopt;
  Json out = Json::array();
  for (const Json& element : *list) {
    auto server = toServer(element);
    // One unreadable element leaves out the whole list. Skipping just that element would upload a
    // shortened list as if it were complete.
    if (!server) return std::nullopt;
    out.push_back(std::move(*server));
  }
  // A stored "[]" gives an empty array, not none, so a list the user has emptied is still
  // uploaded.
  return out;
}

// Integers come back as doubles as well. Infinity and NaN count as absent because JSON has no form
// for them; the library would write null.
std::optional<double> storedNumber(const PreferenceStore& prefs, const char* name) {
  const Json* v = prefs.value(syncKey(name));
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// Reads one font group of the account's form ({font_id, font_size[, color_preset_id]}).
bool readGroup(const Json& preferences, const char* group,
               const std::vector<std::pair<const char*, const char*>>& texts, const char* sizeMember,
               const char* sizeKey, std::vector<std::pair<QString, Json>>* writes, QString* error) {
  const Json* object = present(preferences, group);
  // A missing group is a success without writes: the local values of that group stay.
  if (!object) return true;
  if (!object->is_object()) {
    *error = QString::fromLatin1(group) + QStringLiteral(" is not an object");
    return false;
  }
  // Collected apart from `writes`, so a group that fails on a later member has added nothing to
  // it.
  std::vector<std::pair<QString, Json>> found;
  for (const auto& [member, prefKey] : texts) {
    const Json* v = present(*object, member);
    if (!v) continue;
    if (!v->is_string()) {
      *error = QString::fromLatin1(group) + QLatin1Char('.') + QLatin1String(member) + QStringLiteral(" is not a text");
      return false;
    }
    found.emplace_back(syncKey(prefKey), *v);
  }
  if (const Json* size = present(*object, sizeMember)) {
    if (!size->is_number()) {
      *error = QString::fromLatin1(group) + QLatin1Char('.') + QLatin1String(sizeMember) +
               QStringLiteral(" is not a number");
      return false;
    }
    // The size is stored as a double even when the account sent an integer: 18 is written as 18.0.
    found.emplace_back(syncKey(sizeKey), Json(size->get<double>()));
  }
  writes->insert(writes->end(), found.begin(), found.end());
  return true;
}

// A downloaded list in the local form; none when absent, empty or with a bad
// element. With `uniqueMember`, an element whose member of that name repeats
// an earlier element's is dropped (the first one stays).
bool readList(const Json& preferences, const char* member, Convert fromServer, const char* uniqueMember,
              std::optional<Json>* out, QString* error) {
  // False is returned only when the member is not a list, which fails the whole download. A list
  // that is absent, empty or holds a bad element returns true with `out` untouched, so the other
  // values can still be applied.
  const Json* list = present(preferences, member);
  if (!list) return true;
  if (!list->is_array()) {
    *error = QString::fromLatin1(member) + QStringLiteral(" is not a list");
    return false;
  }
  // An empty list from the account does not clear the local one, although storedList does upload
  // an empty list.
  if (list->empty()) return true;
  Json local = Json::array();
  std::vector<Json> seen;
  for (const Json& element : *list) {
    auto converted = fromServer(element);
    if (!converted) {
      logInfo(QStringLiteral("AthkaarPreferencesSync.syncFromApi: the account's ") + QLatin1String(member) +
              QStringLiteral(" hold an unreadable element; that list is skipped"));
      return true;
    }
    if (uniqueMember) {
      // `id` refers into `converted`. It has to be copied into `seen` before `converted` is moved
      // into `local` further down.
      const Json& id = (*converted)[uniqueMember];
      // A linear search through the earlier ids: with ids a, b, a the third element is dropped and
      // a, b remain, in the account's order.
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
        logInfo(QStringLiteral("AthkaarPreferencesSync.syncFromApi: the account's ") + QLatin1String(member) +
                QStringLiteral(" repeat an ") + QLatin1String(uniqueMember) +
                QStringLiteral("; only the first of them is kept"));
        continue;
      }
      seen.push_back(id);
    }
    local.push_back(std::move(*converted));
  }
  *out = std::move(local);
  return true;
}

void logSaveError(const QString& error) {
  logWarning(QStringLiteral("AthkaarPreferencesSync.saveToApi error (using local storage only): ") + error);
}

// At most the first KiB of a reply's body, with its length, for the log: an
// error page can be large.
QString replyExcerpt(const QString& body) {
  constexpr qsizetype kMaxBytes = 1024;
  // The limit counts UTF-8 bytes, while QString counts UTF-16 units, so the body is converted
  // before it is measured.
  const QByteArray bytes = body.toUtf8();
  if (bytes.size() <= kMaxBytes) return body;
  // Cut at a character boundary (not inside a UTF-8 sequence).
  qsizetype cut = kMaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
  // If a two-byte character fills bytes 1023 and 1024, the byte at 1024 is a continuation byte, so
  // the cut moves back to 1023 and the character is left out whole. The length shown is that of
  // the full body.
  return QString::fromUtf8(bytes.left(cut)) + QStringLiteral("... (%1 bytes)").arg(bytes.size());
}

void logSyncError(const QString& error) {
  logWarning(QStringLiteral("AthkaarPreferencesSync.syncFromApi error (using local storage): ") + error);
}

}  // namespace

AthkaarPreferencesSync::AthkaarPreferencesSync(HttpClient& http, ApiConfig config, PreferenceStore& prefs,
                                               QObject* parent)
    : QObject(parent), http_(http), config_(std::move(config)), prefs_(prefs) {}

// Members are added only for values that exist in the store, so a value never set locally is not
// mentioned to the account. An empty font id or preset does exist and is sent.
std::optional<Json> AthkaarPreferencesSync::uploadPreferences(const PreferenceStore& prefs) {
  Json preferences = Json::object();

  Json reader = Json::object();
  if (auto id = prefs.getString(syncKey(kReaderFontId))) reader["font_id"] = id->toStdString();
  if (auto size = storedNumber(prefs, kReaderFontSize)) reader["font_size"] = *size;
  if (auto preset = prefs.getString(syncKey(kReaderPreset))) reader["color_preset_id"] = preset->toStdString();
  // A group without members is left out, not sent as an empty object; this also lets the final
  // empty() test see that there is nothing to upload.
  if (!reader.empty()) preferences["quran_reader"] = std::move(reader);

  Json athkaar = Json::object();
  if (auto id = prefs.getString(syncKey(kAthkaarFontId))) athkaar["font_id"] = id->toStdString();
  if (auto size = storedNumber(prefs, kAthkaarFontSize)) athkaar["font_size"] = *size;
  if (!athkaar.empty()) preferences["athkaar_font"] = std::move(athkaar);

  if (auto bookmarks = storedList(prefs, kBookmarks, bookmarkToServer)) preferences["quran_bookmarks"] = *bookmarks;
  if (auto collections = storedList(prefs, kCollections, collectionToServer)) {
    preferences["dua_collections"] = *collections;
  }
  if (preferences.empty()) return std::nullopt;
  return preferences;
}

// All or nothing for type errors: one wrong type gives no writes at all, even for groups already
// read. Nothing is stored here; the caller applies the result.
std::optional<std::vector<std::pair<QString, Json>>> AthkaarPreferencesSync::downloadWrites(const Json& preferences,
                                                                                            QString* error) {
  std::vector<std::pair<QString, Json>> writes;
  QString failure;
  std::optional<Json> bookmarks;
  std::optional<Json> collections;
  // The && chain stops at the first reader that fails, so `failure` holds that reader's message.
  const bool ok =
      readGroup(preferences, "quran_reader", {{"font_id", kReaderFontId}, {"color_preset_id", kReaderPreset}},
                "font_size", kReaderFontSize, &writes, &failure) &&
      readGroup(preferences, "athkaar_font", {{"font_id", kAthkaarFontId}}, "font_size", kAthkaarFontSize, &writes,
                &failure) &&
      readList(preferences, "quran_bookmarks", bookmarkFromServer, nullptr, &bookmarks, &failure) &&
      readList(preferences, "dua_collections", collectionFromServer, "id", &collections, &failure);
  if (!ok) {
    if (error) *error = failure;
    return std::nullopt;
  }
  // Key order: reader font id, size, preset; athkaar font id, size; the lists.
  auto rank = [](const QString& k) {
    static const QStringList order{syncKey(kReaderFontId), syncKey(kReaderFontSize), syncKey(kReaderPreset), syncKey(kAthkaarFontId),
                                   syncKey(kAthkaarFontSize)};
    // A key that is not in the list gets -1 and would sort before all others, so a value newly
    // added to a group needs a place in `order` too.
    return order.indexOf(k);
  };
  // readGroup appends the texts before the size, so the reader's values arrive as font id, preset,
  // size; the sort moves the size between them.
  std::stable_sort(writes.begin(), writes.end(),
                   [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  // Lists are written as JSON text because storedList reads them back with getString. They are
  // appended after the sort since `rank` does not know their keys.
  if (bookmarks) writes.emplace_back(syncKey(kBookmarks), bookmarks->dump());
  if (collections) writes.emplace_back(syncKey(kCollections), collections->dump());
  return writes;
}

void AthkaarPreferencesSync::saveToApi(const QString& token) {
  if (token.isEmpty()) return;
  if (!LocalAccountData(prefs_).belongToSignedInAccount()) {
    // Another account's values (their switch at this sign-in failed): not for this account.
    logWarning(QStringLiteral("AthkaarPreferencesSync.saveToApi: the local values are another account's; "
                              "nothing is uploaded"));
    return;
  }
  if (inFlight_) {
    // Only the newest token is kept. Three saves during one upload lead to a single further
    // upload, which is enough because startUpload reads the store afresh.
    again_ = token;
    return;
  }
  startUpload(token);
}

// The caller makes sure that no upload is in flight. The values are read at this moment, so a
// queued save sends what is stored when its turn comes, not what was stored when it was asked for.
void AthkaarPreferencesSync::startUpload(const QString& token) {
  const std::optional<Json> preferences = uploadPreferences(prefs_);
  // On this path no request is made, inFlight_ stays false and uploadFinished is not emitted.
  // Callers that wait for the end of the upload have to test inFlight_ after the call.
  if (!preferences) {
    // Nothing stored locally: nothing a download could overwrite.
    LocalAccountData(prefs_).uploaded();
    return;
  }
  Json body = Json::object();
  body["preferences"] = *preferences;
  inFlight_ = true;
  // Remembers whose values travel, so syncFromApi can tell an upload of the present owner from one
  // of an earlier owner.
  uploadGeneration_ = generation_;
  ++uploadsStarted_;
  http_.put(config_.endpoint(QStringLiteral("/profile")), HttpClient::authHeaders(token),
            QByteArray::fromStdString(body.dump()), this, [this, generation = generation_](const HttpReply& reply) {
              // Cleared before anything else, because the slots of uploadFinished and the steps
              // below rely on it to see that this upload has ended.
              inFlight_ = false;
              const bool reached = reply.ok && reply.status == 200;
              if (!reply.ok) {
                logSaveError(reply.error);
              } else if (reply.status != 200) {
                logWarning(QStringLiteral("AthkaarPreferencesSync.saveToApi failed (local data unchanged): ") +
                           QString::number(reply.status) + QLatin1Char(' ') + replyExcerpt(reply.body));
              }
              // After another account's sign-in these values were set aside,
              // with this upload counted as not arrived.
              if (generation == generation_) {
                LocalAccountData data(prefs_);
                if (reached)
                  data.uploaded();
                else
                  data.uploadFailed();
                // reply.ok tells that a reply came at all, so a 401 arrives with ok true. It also
                // counts as not uploaded, and the changes keep waiting for a later sign-in.
                if (reply.ok && reply.status == 401 && !sessionExpiredSaid_) {
                  sessionExpiredSaid_ = true;
                  emit notice(QString::fromLatin1(kSessionExpiredNotice));
                }
              }
              emit uploadFinished(reached);
              if (again_) {
                // The token is copied out before the reset destroys it, and the reset comes before
                // the start so that a save during the next upload can queue again.
                const QString next = *again_;
                again_.reset();
                startUpload(next);
              }
              // The queued upload may have set inFlight_ again. Waiters then stay until the last
              // upload of the chain ends, whose callback reaches this line too.
              if (!inFlight_) runIdleWaiters();
            });
}

void AthkaarPreferencesSync::runIdleWaiters() {
  // The waiters are moved out first because one of them may start an upload and add itself to
  // idleWaiters_ again; adding to the vector being looped over would invalidate the loop.
  std::vector<std::function<void()>> waiters;
  waiters.swap(idleWaiters_);
  for (auto& waiter : waiters) waiter();
}

// Each branch either calls `done` or hands it to a waiter, so a sign-out that depends on it can go
// on even when the upload fails. `done` may run before this method returns.
void AthkaarPreferencesSync::uploadBeforeSignOut(const QString& token, std::function<void(bool kept)> done) {
  if (inFlight_) {
    // The upload under way decides whether anything still waits.
    idleWaiters_.push_back(
        [this, token, done = std::move(done)]() mutable { uploadBeforeSignOut(token, std::move(done)); });
    return;
  }
  // Asks anew at each call, since an upload between two calls can change the answer.
  auto waiting = [this] { return LocalAccountData(prefs_).pending(); };
  if (!waiting() || token.isEmpty()) {
    done(waiting());
    return;
  }
  startUpload(token);
  // startUpload found nothing to send. No reply will come to run the waiters, so `done` has to be
  // called here.
  if (!inFlight_) {
    done(waiting());
    return;
  }
  idleWaiters_.push_back([waiting, done = std::move(done)] { done(waiting()); });
}

void AthkaarPreferencesSync::syncFromApi(const QString& token) {
  if (token.isEmpty()) return;
  // A new sync allows the expired-session notice to be shown once more.
  sessionExpiredSaid_ = false;
  LocalAccountData data(prefs_);
  // Read before adopt, which may change the owner; the comparison below needs the earlier one.
  const QString before = data.owner();
  // An upload of the values' account still under way may not arrive.
  const bool underWay = (inFlight_ && uploadGeneration_ == generation_) || again_.has_value();
  // An upload that began under an older generation is not counted as under way: its values have
  // already been set aside. A queued save counts even though its request has not started.
  if (!data.adopt(data.signedInAccount(), underWay)) {
    // The other account's values stay; nothing of this account's comes in
    // or goes out until they could be set aside (at the next sync).
    emit notice(QString::fromLatin1(kNotStoredNotice));
    emit downloadFinished();
    return;
  }
  // Raising the generation makes the replies of earlier uploads and downloads fail their
  // comparison. The queued token is the former account's and must not send the new owner's values.
  if (data.owner() != before) {
    // Uploads of the account that had the values no longer count here.
    ++generation_;
    again_.reset();
  }
  if (data.pending()) {
    // Local changes have not reached the account yet: they win.
    logInfo(
        QStringLiteral("AthkaarPreferencesSync.syncFromApi: local changes are not uploaded yet; uploading them "
                       "instead of downloading"));
    saveToApi(token);
    // Emitted although nothing was downloaded: each sync with a token ends in this signal, so a
    // listener is not left waiting.
    emit downloadFinished();
    return;
  }
  download(token);
}

void AthkaarPreferencesSync::download(const QString& token) {
  // Taken before the request, to be compared when the reply arrives.
  const quint64 uploadsAtStart = uploadsStarted_;
  http_.get(config_.endpoint(QStringLiteral("/me")), HttpClient::authHeaders(token), HttpClient::Limit::Profile, this,
            [this, token, uploadsAtStart, generation = generation_](const HttpReply& reply) {
              auto finish = [this] { emit downloadFinished(); };
              // Another account signed in since: the values are no longer this account's.
              if (generation != generation_) return finish();
              if (!reply.ok) {
                logSyncError(reply.error);
                return finish();
              }
              if (reply.status != 200) return finish();
              QString parseError;
              const std::optional<Json> parsed = parseJsonGuarded(reply.body.toStdString(), &parseError);
              if (!parsed) {
                logSyncError(parseError);
                return finish();
              }
              const Json& object = *parsed;
              if (!object.is_object()) {
                logSyncError(QStringLiteral("the reply is not a JSON object"));
                return finish();
              }
              const auto success = object.find("success");
              // Only the boolean true passes; 1 or the text "true" ends the download like a
              // missing member, without a log entry.
              if (success == object.end() || !success->is_boolean() || !success->get<bool>()) return finish();
              const Json* level = &object;
              // Goes down data.user.profile.preferences one level at a time. An absent or null
              // level means the account holds no preferences and ends quietly; a level of another
              // type is logged.
              for (const char* name : {"data", "user", "profile", "preferences"}) {
                level = present(*level, name);
                if (!level) return finish();
                if (!level->is_object()) {
                  logSyncError(QString::fromLatin1(name) + QStringLiteral(" is not an object"));
                  return finish();
                }
              }
              QString error;
              const auto writes = downloadWrites(*level, &error);
              if (!writes) {
                logSyncError(error);
                return finish();
              }
              const bool waiting = LocalAccountData(prefs_).pending();
              // Each test catches a different case: an upload still running, one that began and
              // ended during the request, and one that failed. With a count of 4 at the start, a
              // save that has already reached the account leaves inFlight_ false and nothing
              // waiting, but the count is 5, so the older reply is dropped.
              if (inFlight_ || uploadsStarted_ != uploadsAtStart || waiting) {
                // A local save since the request began is newer than the reply.
                logInfo(
                    QStringLiteral("AthkaarPreferencesSync.syncFromApi: local changes since the request; "
                                   "the downloaded values are not applied"));
                // With an upload in flight, its own reply settles whether changes still wait, so
                // another one is not asked for here.
                if (!inFlight_ && waiting) saveToApi(token);
                return finish();
              }
              // The writes go to the store in one call. An account without usable values gives an
              // empty vector, and the store is then not touched.
              if (!writes->empty() && !prefs_.setValues(*writes)) {
                logSyncError(QStringLiteral("the downloaded values could not be stored"));
              }
              finish();
            });
}

}  // namespace kaltor
