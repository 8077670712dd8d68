// The preference sync against a real loopback server: what an upload
// carries, one upload at a time with the latest state re-sent, how a
// download is read and written, and the pending-upload rule.
#include "account_api.h"
#include "account_test_support.h"
#include "scripted_server.h"

#include "account/account_upload_hook.h"
#include "account/athkaar_preferences_sync.h"
#include "account/local_account_data.h"
#include "account/stored_sign_in.h"
#include "athkaar/athkaar_preferences.h"
#include "duas/dua_collections.h"
#include "platform/http_client.h"
#include "quran/quran_bookmark_store.h"
#include "quran/quran_reader_settings_store.h"

#include <gtest/gtest.h>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;
using test::ScriptedServer;
using test::ServerRequest;
using test::ServerResponse;

// AthkaarPreferencesSync uploads preferences with PUT and downloads them with GET, while a
// scripted server plays the account service. A test fills the preference store, directly or
// through the feature stores, starts a sync, pumps the event loop until the server or the sync
// reports the end, and compares the JSON sent or the values stored. Replacing the server's handler
// changes its answers in the middle of a test. The later tests add a signed-in account, which
// decides whose values are in use, whose are set aside and whom waiting changes belong to.
const QByteArray kProfile = test::kAccountApi + "/profile";
const QByteArray kMe = test::kAccountApi + "/me";

// Every test gets its own server, preference file and client. sync is declared last because it is
// built from the other members, and so it is also destroyed first.
class SyncTest : public ::testing::Test {
 protected:

  SyncTest() : sync(http, ApiConfig{server.origin(), true}, prefs) {}

  // A failed ASSERT in a helper like this leaves only the helper; the test is marked failed but
  // goes on.
  void set(const char* key, const Json& value) { ASSERT_TRUE(prefs.setValues({{QString::fromLatin1(key), value}})); }
  // The preferences of an upload now (none: no request).
  std::optional<Json> upload() { return AthkaarPreferencesSync::uploadPreferences(prefs); }
  // n counts all profile uploads since the server started, not since the last call: a test that
  // has already made one waits for 2. Both conditions are needed, because the server sees a
  // request before the sync has handled its reply.
  void waitUploads(int n) {
    ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kProfile).size() >= n && !sync.uploadInFlight(); }));
  }
  // Serves GET /me with `preferences` (a JSON text) and waits for the download.
  void download(const QByteArray& preferences, int status = 200) {
    // Captured by copy, since the handler stays installed after this function has returned. Other
    // paths get a plain 200, so an upload made under this handler succeeds.
    server.setHandler([=](const ServerRequest& r) {
      if (r.path == kMe) {
        // The text is spliced in unparsed, so a test can serve any JSON value as preferences, even
        // one of the wrong type. The four closing braces end the profile, the user, the data and
        // the whole reply.
        return ServerResponse::json(
            status, R"({"success":true,"data":{"user":{"profile":{"preferences":)" + preferences + "}}}}");
      }
      return ServerResponse::json(200, "{}");
    });
    bool done = false;
    auto c = QObject::connect(&sync, &AthkaarPreferencesSync::downloadFinished, [&] { done = true; });
    sync.syncFromApi(QStringLiteral("tok"));
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    // The lambda refers to the local done; left connected, it would write to a dead variable at
    // the next download.
    QObject::disconnect(c);
  }
  // A negative index means the latest upload, and at least one must have been made.
  Json sentPreferences(int index = -1) {
    const auto puts = server.requestsTo(kProfile);
    const auto& r = index < 0 ? puts.last() : puts[index];
    return Json::parse(r.body.toStdString())["preferences"];
  }

  ScriptedServer server;
  test::TempPrefs temp;
  // A reference obtained from temp, which therefore has to be declared first.
  PreferenceStore& prefs = temp.open();
  HttpClient http;
  AthkaarPreferencesSync sync;
};

// --- What an upload carries.

TEST_F(SyncTest, OnlyAReaderSizeSendsOnlyThatSize) {
  set("quran_reader_font_size", 28.0);
  // ordered_json keeps the order of insertion, so comparing the dump also fixes the order of the
  // keys and the decimal in 28.0.
  EXPECT_EQ(upload()->dump(), R"({"quran_reader":{"font_size":28.0}})");
}

TEST_F(SyncTest, NothingStoredSendsNoRequest) {
  // With nothing to say there is no value at all, rather than an empty object that would still be
  // sent.
  EXPECT_FALSE(upload().has_value());
  sync.saveToApi(QStringLiteral("tok"));
  EXPECT_FALSE(sync.uploadInFlight());
  // An upload started after it is the only request the server sees.
  set("athkaar_font_size", 20.0);
  sync.saveToApi(QStringLiteral("tok"));
  waitUploads(1);
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SyncTest, AnEmptyTokenSendsNothing) {
  set("athkaar_font_size", 20.0);
  sync.saveToApi(QString());
  sync.syncFromApi(QString());
  EXPECT_FALSE(sync.uploadInFlight());
  // An upload with a token, started after them, is the only request the server sees.
  sync.saveToApi(QStringLiteral("tok"));
  waitUploads(1);
  // A GET from syncFromApi would count here as well, so the size and the path together rule out a
  // request in either direction.
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].path, kProfile);
}

TEST_F(SyncTest, TheWholeStateInTheAccountsForm) {
  set("quran_reader_font_id", "amiri_quran");
  set("quran_reader_font_size", 30.5);
  set("quran_reader_color_preset_id", "sepia");
  set("athkaar_font_id", "amiri");
  set("athkaar_font_size", 22);
  set("quran_bookmarks", R"([{"surahNumber":2,"verseNumber":255,"surahDisplayName":"Al-Baqarah"}])");
  set("dua_collections",
      R"([{"id":"1700000000000","name":"Morning","duaIds":[3,1],"createdAt":"2024-01-02T03:04:05.006"}])");
  // Flat local keys become nested objects, and the lists, stored locally as JSON text with
  // camelCase names, are sent as real arrays with snake_case names. Sizes go out as doubles: the
  // stored integer 22 is sent as 22.0.
  EXPECT_EQ(upload()->dump(),
            R"({"quran_reader":{"font_id":"amiri_quran","font_size":30.5,"color_preset_id":"sepia"},)"
            R"("athkaar_font":{"font_id":"amiri","font_size":22.0},)"
            R"("quran_bookmarks":[{"surah_number":2,"verse_number":255,"surah_display_name":"Al-Baqarah"}],)"
            R"("dua_collections":[{"id":"1700000000000","name":"Morning","dua_ids":[3,1],)"
            R"("created_at":"2024-01-02T03:04:05.006"}]})");
}

// stored is the raw text of the preference. A sent of "[]" and a nullptr are different results:
// the first tells the account that the list is empty, the second does not mention the list.
struct ListCase {
  const char* name;
  const char* stored;
  const char* sent;  // nullptr: the list is left out
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class UploadListTest : public SyncTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(UploadListTest, AStoredListIsSentWhenItReadsWhole) {
  set("quran_bookmarks", GetParam().stored);
  set("athkaar_font_id", "amiri");  // so that an upload exists
  const Json prefsSent = *upload();
  if (!GetParam().sent) {
    EXPECT_FALSE(prefsSent.contains("quran_bookmarks"));
  } else {
    EXPECT_EQ(prefsSent["quran_bookmarks"].dump(), GetParam().sent);
  }
}

// A list is sent whole or not at all. In the bad-element row the first bookmark reads well, but
// the surah number "2" of the second is text, so neither is sent. A missing display name is no
// such error and goes out as null.
INSTANTIATE_TEST_SUITE_P(
    Bookmarks, UploadListTest,
    ::testing::Values(ListCase{"empty_list_is_sent", "[]", "[]"}, ListCase{"empty_text_is_left_out", "", nullptr},
                      ListCase{"not_json", "[{", nullptr}, ListCase{"not_a_list", R"({"a":1})", nullptr},
                      ListCase{"a_bad_element_drops_the_list",
                               R"([{"surahNumber":1,"verseNumber":1},{"surahNumber":"2","verseNumber":1}])", nullptr},
                      ListCase{"a_missing_name_is_null", R"([{"surahNumber":1,"verseNumber":7}])",
                               R"([{"surah_number":1,"verse_number":7,"surah_display_name":null}])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, AnUploadCarriesTheTokenToTheProfile) {
  set("quran_reader_font_size", 28.0);
  sync.saveToApi(QStringLiteral("tok"));
  waitUploads(1);
  const ServerRequest put = server.requestsTo(kProfile)[0];
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.header("Authorization"), "Bearer tok");
  // The same object that uploadPreferences returns, wrapped under one preferences key.
  EXPECT_EQ(put.body, R"({"preferences":{"quran_reader":{"font_size":28.0}}})");
}

TEST_F(SyncTest, OneUploadAtATimeAndTheLatestStateIsSentAfterIt) {
  // Each reply is held until the test releases it.
  server.setHandler([](const ServerRequest&) { return ServerResponse::heldJson(200, "{}"); });
  set("quran_reader_font_size", 20.0);
  // Sent at once with 20. The two saves below find it under way and send nothing themselves.
  sync.saveToApi(QStringLiteral("tok"));
  set("quran_reader_font_size", 21.0);
  sync.saveToApi(QStringLiteral("tok"));
  set("quran_reader_font_size", 22.0);
  sync.saveToApi(QStringLiteral("tok"));
  ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
  EXPECT_EQ(server.requestsTo(kProfile).size(), 1);
  server.release();
  // The first reply is no longer held, so the one held now belongs to the second upload.
  ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1 && server.requestsTo(kProfile).size() == 2; }));
  server.release();
  ASSERT_TRUE(test::waitUntil([&] { return !sync.uploadInFlight() && server.openCount() == 0; }));
  // If the two waiting saves had led to an upload each, the third would start here and show in the
  // checks below.
  test::drainEvents();
  EXPECT_FALSE(sync.uploadInFlight());
  ASSERT_EQ(server.requestsTo(kProfile).size(), 2);
  EXPECT_EQ(sentPreferences(0)["quran_reader"]["font_size"], 20.0);
  // The state is read when an upload starts, not when it is asked for: 20 and 22 are sent, 21 is
  // not.
  EXPECT_EQ(sentPreferences(1)["quran_reader"]["font_size"], 22.0);
}

TEST_F(SyncTest, A401OnTheUploadIsLoggedWithStatusAndBody) {
  server.setHandler(
      [](const ServerRequest&) { return ServerResponse::json(401, R"({"message":"Unauthenticated."})"); });
  set("athkaar_font_size", 20.0);
  test::LogCapture log;
  sync.saveToApi(QStringLiteral("tok"));
  waitUploads(1);
  EXPECT_TRUE(log.any(QStringLiteral(
      R"(AthkaarPreferencesSync.saveToApi failed (local data unchanged): 401 {"message":"Unauthenticated."})")));
  // The log may show the service's answer but not the token that was used.
  EXPECT_FALSE(log.any(QStringLiteral("tok")));
}

TEST_F(SyncTest, ALargeFailedReplyLogsItsFirstKibAndItsLength) {
  // Two MiB of x plus 13 characters of tags, 2097165 bytes in all; the log line has to contain
  // that number.
  const QByteArray page = "<html>" + QByteArray(2 * 1024 * 1024, 'x') + "</html>";
  server.setHandler([&](const ServerRequest&) { return ServerResponse::typed(500, "text/html", page); });
  set("athkaar_font_size", 20.0);
  test::LogCapture log;
  sync.saveToApi(QStringLiteral("tok"));
  waitUploads(1);
  QString line;
  // Only the line for this failure is of interest; other lines may have been logged as well.
  for (const QString& l : log.lines())
    if (l.contains(QStringLiteral("saveToApi failed (local data unchanged): 500 <html>"))) line = l;
  ASSERT_FALSE(line.isEmpty()) << log.lines().join('\n').left(2000).toStdString();
  // With 1024 characters of the body in the line, this leaves at most 275 for the message and the
  // length.
  EXPECT_LT(line.size(), 1300);
  EXPECT_TRUE(line.contains(QString::number(page.size()))) << line.right(100).toStdString();
}

TEST_F(SyncTest, AnUnreachableServiceIsLogged) {
  set("athkaar_font_size", 20.0);
  server.close();
  test::LogCapture log;
  bool done = false;
  // waitUploads would not do here: it counts requests at the server, and a closed server records
  // none. The sync's own signal tells the end instead.
  QObject::connect(&sync, &AthkaarPreferencesSync::uploadFinished, [&] { done = true; });
  sync.saveToApi(QStringLiteral("tok"));
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  EXPECT_TRUE(log.any(QStringLiteral("AthkaarPreferencesSync.saveToApi error (using local storage only): ")));
}

// --- What a download writes.

TEST_F(SyncTest, TheAccountWinsForEachValueItHolds) {
  set("quran_reader_font_id", "local_font");
  set("quran_reader_color_preset_id", "classic");
  set("quran_bookmarks", R"([{"surahNumber":1,"verseNumber":1,"surahDisplayName":null}])");
  // This reply mixes the cases: values that replace a local one, a null, a font without an id, a
  // bookmark without a name and an empty list. A null or missing value counts as not held, so the
  // local one stays, or stays absent.
  download(R"({"quran_reader":{"font_id":"amiri_quran","font_size":28,"color_preset_id":null},)"
           R"("athkaar_font":{"font_size":24.5},)"
           R"("quran_bookmarks":[{"surah_number":36,"verse_number":1}],"dua_collections":[]})");
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_reader_font_id")), QStringLiteral("amiri_quran"));
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 28.0);  // an integer read as 28.0
  // The file must hold the double as well, not the integer 28 copied from the reply.
  EXPECT_TRUE(temp.fileText().contains("28.0"));
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_reader_color_preset_id")), QStringLiteral("classic"));
  EXPECT_EQ(prefs.getDouble(QStringLiteral("athkaar_font_size")), 24.5);
  EXPECT_FALSE(prefs.contains(QStringLiteral("athkaar_font_id")));
  // The whole list is replaced, not merged: the local bookmark 1:1 is gone. The name the account
  // did not send is stored as null.
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_bookmarks")),
            QStringLiteral(R"([{"surahNumber":36,"verseNumber":1,"surahDisplayName":null}])"));
  EXPECT_FALSE(prefs.contains(QStringLiteral("dua_collections")));
}

TEST_F(SyncTest, AnEmptyAccountListKeepsTheLocalOne) {
  const char* local = R"([{"surahNumber":2,"verseNumber":3,"surahDisplayName":"x"}])";
  set("quran_bookmarks", local);
  // An empty list from the account is not taken as a deletion, so a bookmark that exists only here
  // survives.
  download(R"({"quran_bookmarks":[]})");
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_bookmarks")), QString::fromUtf8(local));
}

TEST_F(SyncTest, ABadListElementSkipsThatListOnly) {
  set("quran_bookmarks", "[]");
  // The 7 is not a bookmark object, so the good bookmark beside it is skipped too and the local []
  // stays. The font size and the collections of the same reply are still written.
  download(R"({"quran_reader":{"font_size":30},"quran_bookmarks":[{"surah_number":1,"verse_number":1},7],)"
           R"("dua_collections":[{"id":"1","name":"A","dua_ids":[1.9,2],"created_at":"2024-05-01T10:00:00.000Z"}]})");
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_bookmarks")), QStringLiteral("[]"));
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 30.0);
  // An id with a fraction is cut, not rounded: 1.9 becomes 1. The keys return to their local
  // camelCase names, while the date text is kept as it came.
  EXPECT_EQ(prefs.getString(QStringLiteral("dua_collections")),
            QStringLiteral(R"([{"id":"1","name":"A","duaIds":[1,2],"createdAt":"2024-05-01T10:00:00.000Z"}])"));
}

TEST_F(SyncTest, CollectionsOfTheSameIdKeepOnlyTheFirst) {
  // c1 comes twice, and its later entry has the newer date. Position decides, not the date: the
  // first is kept, and the order of the rest does not change.
  download(R"({"dua_collections":[)"
           R"({"id":"c1","name":"First","dua_ids":[1],"created_at":"2024-05-01T10:00:00.000Z"},)"
           R"({"id":"c2","name":"Other","dua_ids":[2],"created_at":"2024-05-01T10:00:00.000Z"},)"
           R"({"id":"c1","name":"Second","dua_ids":[3],"created_at":"2024-05-02T10:00:00.000Z"}]})");
  const Json stored = Json::parse(prefs.getString(QStringLiteral("dua_collections")).value_or("[]").toStdString());
  // An ASSERT, since the lines below index both elements.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["id"], "c1");
  EXPECT_EQ(stored[0]["name"], "First");
  EXPECT_EQ(stored[1]["id"], "c2");
}

// preferences is the JSON text that download places in the reply.
struct WrongTypeCase {
  const char* name;
  const char* preferences;
};

void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.name; }

class DownloadWrongTypeTest : public SyncTest, public ::testing::WithParamInterface<WrongTypeCase> {};

TEST_P(DownloadWrongTypeTest, AWrongTypeWritesNothingAndIsLogged) {
  set("quran_reader_font_id", "local");
  // The whole file is compared, so a write to any key would show, not only to those named in the
  // row.
  const QByteArray before = temp.fileText();
  test::LogCapture log;
  download(GetParam().preferences);
  EXPECT_EQ(temp.fileText(), before);
  EXPECT_TRUE(log.any(QStringLiteral("AthkaarPreferencesSync.syncFromApi error (using local storage): ")));
}

// Two rows put a good athkaar_font beside the bad part. Nothing of it may be written either, so
// every type has to be checked before the first write. This is stricter than for a bad element
// inside a list, which costs only that list.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, DownloadWrongTypeTest,
    ::testing::Values(
        WrongTypeCase{"numeric_font_id", R"({"athkaar_font":{"font_size":20},"quran_reader":{"font_id":5}})"},
        WrongTypeCase{"text_font_size", R"({"quran_reader":{"font_size":"28"}})"},
        WrongTypeCase{"reader_not_an_object", R"({"quran_reader":[]})"},
        WrongTypeCase{"bookmarks_not_a_list", R"({"athkaar_font":{"font_size":20},"quran_bookmarks":{}})"},
        WrongTypeCase{"preferences_not_an_object", R"("x")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, A401OnTheDownloadIsSilent) {
  set("quran_reader_font_id", "local");
  test::LogCapture log;
  // The body would be a usable reply, so only the status keeps "remote" from being written.
  download(R"({"quran_reader":{"font_id":"remote"}})", 401);
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_reader_font_id")), QStringLiteral("local"));
  // Unlike a 401 on an upload, which is logged, this one leaves no line at all.
  EXPECT_TRUE(log.empty()) << log.lines().join('\n').toStdString();
}

TEST_F(SyncTest, UnusableDownloadedValuesAreClampedWhereTheStoresReadThem) {
  // The sync checks types, not ranges, and stores these numbers as they are. Limits are applied on
  // reading: 500 comes back as the largest reader size and -3 as the smallest athkaar size.
  download(R"({"quran_reader":{"font_id":"no_such_font","font_size":500},"athkaar_font":{"font_size":-3},)"
           R"("quran_bookmarks":[{"surah_number":999,"verse_number":1}]})");
  QuranReaderSettingsStore reader(prefs, nullptr);
  EXPECT_EQ(reader.load().fontSize, QuranReaderSettings::kMaxFontSize);
  AthkaarPreferences athkaar(&prefs, nullptr);
  EXPECT_EQ(athkaar.loadFont().size, AthkaarPreferences::kMinFontSize);
  QuranBookmarkStore bookmarks(prefs, nullptr);
  EXPECT_EQ(bookmarks.load().size(), 1);  // kept; the reader skips a surah it does not have
}

// Each store writes its synced values where the upload reads them and reads
// them where a download writes them: a store whose key differs from the
// sync's would silently stop syncing.
TEST_F(SyncTest, EveryStoresSyncedValuesGoToTheAccountAndComeBack) {
  // The stores are given no upload hook, so the saves below change only the preferences and start
  // no request of their own.
  QuranReaderSettingsStore reader(prefs, nullptr);
  QuranReaderSettings settings = reader.load();
  settings.fontId = QStringLiteral("amiri_quran");
  settings.fontSize = 31;
  settings.colorPresetId = QStringLiteral("sepia");
  ASSERT_TRUE(reader.save(settings));
  AthkaarPreferences athkaar(&prefs, nullptr);
  ASSERT_TRUE(athkaar.saveFont(QStringLiteral("amiri"), 24));
  QuranBookmarkStore bookmarks(prefs, nullptr);
  // toggle can fail without a value or return false; value_or makes both fail the check.
  ASSERT_TRUE(bookmarks.toggle(2, 255, QStringLiteral("Al-Baqarah")).value_or(false));
  DuaCollectionsService collections(&prefs, nullptr);
  const auto made = collections.create(QStringLiteral("Morning"));
  ASSERT_TRUE(made.has_value());
  ASSERT_TRUE(collections.addDua(made->id, 3));

  const Json up = upload().value_or(Json());
  EXPECT_EQ(up["quran_reader"].dump(), R"({"font_id":"amiri_quran","font_size":31.0,"color_preset_id":"sepia"})");
  EXPECT_EQ(up["athkaar_font"].dump(), R"({"font_id":"amiri","font_size":24.0})");
  EXPECT_EQ(up["quran_bookmarks"].dump(),
            R"([{"surah_number":2,"verse_number":255,"surah_display_name":"Al-Baqarah"}])");
  ASSERT_EQ(up["dua_collections"].size(), 1u);
  // The id and the date are made when the collection is created, so only the name and the duas can
  // be compared.
  EXPECT_EQ(up["dua_collections"][0]["name"], "Morning");
  EXPECT_EQ(up["dua_collections"][0]["dua_ids"].dump(), "[3]");

  // Each value differs from the one saved above, so the checks below pass only if the download
  // wrote it under the key that the store reads.
  download(R"({"quran_reader":{"font_id":"cairo","font_size":20,"color_preset_id":"ocean"},)"
           R"("athkaar_font":{"font_id":"me_quran","font_size":30},)"
           R"("quran_bookmarks":[{"surah_number":36,"verse_number":12}],)"
           R"("dua_collections":[{"id":"1700000000000","name":"Evening","dua_ids":[5,1],)"
           R"("created_at":"2024-01-02T03:04:05.006"}]})");
  const QuranReaderSettings back = reader.load();
  EXPECT_EQ(back.fontId, QStringLiteral("cairo"));
  EXPECT_EQ(back.fontSize, 20);
  EXPECT_EQ(back.colorPresetId, QStringLiteral("ocean"));
  EXPECT_EQ(athkaar.loadFont().id, QStringLiteral("me_quran"));
  EXPECT_EQ(athkaar.loadFont().size, 30);
  ASSERT_EQ(bookmarks.load().size(), 1);
  EXPECT_TRUE(bookmarks.load().at(0).sameVerse(36, 12));
  ASSERT_EQ(collections.load().size(), 1);
  EXPECT_EQ(collections.load().at(0).name, QStringLiteral("Evening"));
  EXPECT_EQ(collections.load().at(0).duaIds, (QList<qint64>{5, 1}));
}

// --- Offline edits are not lost.

TEST_F(SyncTest, AFailedUploadMakesTheNextSyncUploadInsteadOfDownloading) {
  set("quran_reader_font_size", 33.0);
  server.setHandler([](const ServerRequest&) { return ServerResponse::json(503, "down"); });
  // The 503 leaves the pending flag set, and that flag decides what the next sync does.
  sync.saveToApi(QStringLiteral("tok"));
  waitUploads(1);
  EXPECT_EQ(prefs.getBool(QString::fromLatin1(LocalAccountData::kPendingKey)), true);

  // The sync becomes an upload because of the flag, yet downloadFinished is still emitted, so this
  // helper returns. Its handler takes the PUT with a 200.
  download(R"({"quran_reader":{"font_size":20}})");
  // Two in total: the failed upload and the one made in place of the download.
  waitUploads(2);
  EXPECT_TRUE(server.requestsTo(kMe).isEmpty());
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 33.0);
  EXPECT_EQ(sentPreferences()["quran_reader"]["font_size"], 33.0);
  // That upload reached the account: the flag is gone and downloads apply again.
  EXPECT_FALSE(prefs.contains(QString::fromLatin1(LocalAccountData::kPendingKey)));
  // The same reply as before is now applied, which shows that the flag and not the content held it
  // back.
  download(R"({"quran_reader":{"font_size":20}})");
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 20.0);
}

TEST_F(SyncTest, ALocalSaveDuringADownloadIsNotOverwritten) {
  set("quran_reader_font_size", 25.0);
  server.setHandler([](const ServerRequest& r) {
    if (r.path == kMe) {
      return ServerResponse::heldJson(
          200, R"({"success":true,"data":{"user":{"profile":{"preferences":{"quran_reader":{"font_size":20}}}}}})");
    }
    return ServerResponse::json(200, "{}");
  });
  bool done = false;
  QObject::connect(&sync, &AthkaarPreferencesSync::downloadFinished, [&] { done = true; });
  sync.syncFromApi(QStringLiteral("tok"));
  ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));  // the download is on its way
  set("quran_reader_font_size", 31.0);
  // The save makes the download under way out of date. Its reply of 20 would otherwise replace the
  // 31 just set.
  sync.saveToApi(QStringLiteral("tok"));
  server.release();
  // The signal also comes when the downloaded values are dropped, so waiting for it makes the
  // check below meaningful.
  ASSERT_TRUE(test::waitUntil([&] { return done; }));
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 31.0);
}

// --- Changes that did not reach their account outlive a sign-out and
// belong to the account they were made under.

class UnsyncedTest : public SyncTest {
 protected:
  // Values are filed under a key derived from the address; these two stand for two different
  // accounts throughout.
  const QString a = LocalAccountData::accountKey(QStringLiteral("a@example.test"));
  const QString b = LocalAccountData::accountKey(QStringLiteral("b@example.test"));
  // Sets only the preference that names the signed-in account, without a sign-in or a sync. The
  // values move when the next sync notices the change.
  void signedInAs(const QString& account) { set("auth_account", account.toStdString()); }
  std::optional<QString> owner() { return prefs.getString(QString::fromLatin1(LocalAccountData::kOwnerKey)); }
  // The flag is removed rather than set to false, so a missing one means that nothing waits.
  bool waiting() { return prefs.getBool(QString::fromLatin1(LocalAccountData::kPendingKey)).value_or(false); }
  // The 503 handler stays installed afterwards, so a test that wants a later upload to succeed has
  // to set another. Counting from before lets this be used after earlier uploads.
  void failingUpload() {
    server.setHandler([](const ServerRequest&) { return ServerResponse::json(503, "down"); });
    const qsizetype before = server.requestsTo(kProfile).size();
    sync.saveToApi(QStringLiteral("tok"));
    waitUploads(before + 1);
  }
  // Runs the upload before a sign-out; whether changes stay.
  bool beforeSignOut() {
    // Empty until the callback runs, which keeps "no answer yet" apart from "nothing was kept".
    std::optional<bool> kept;
    sync.uploadBeforeSignOut(QStringLiteral("tok"), [&](bool k) { kept = k; });
    EXPECT_TRUE(test::waitUntil([&] { return kept.has_value(); }));
    return kept.value_or(false);
  }
};

TEST_F(UnsyncedTest, AFailedUploadIsRecordedForTheSignedInAccount) {
  signedInAs(a);
  set("quran_reader_font_size", 33.0);
  failingUpload();
  EXPECT_TRUE(waiting());
  // The owner is stored with the flag, so that a later sign-in can tell whose changes are waiting.
  EXPECT_EQ(owner(), a);
}

struct SignOutCase {
  const char* name;
  bool waiting;  // changes of the signed-in account wait before the sign-out
  int status;    // the service's answer to PUT /profile; 0: no answer
  int puts;      // uploads made by the sign-out
  bool kept;     // changes still wait afterwards
};

void PrintTo(const SignOutCase& c, std::ostream* os) { *os << c.name; }

class SignOutUploadTest : public UnsyncedTest, public ::testing::WithParamInterface<SignOutCase> {};

TEST_P(SignOutUploadTest, UploadsWhatWaitsWhenTheServiceAnswers) {
  const SignOutCase& c = GetParam();
  signedInAs(a);
  set("quran_reader_font_size", 33.0);
  // The waiting changes come from a real failed upload, not from setting the flag by hand. The
  // count is taken after it, so that upload is not charged to the sign-out.
  if (c.waiting) failingUpload();
  const qsizetype before = server.requestsTo(kProfile).size();
  server.setHandler([&](const ServerRequest&) { return ServerResponse::json(c.status, "{}"); });
  if (c.status == 0) server.close();
  EXPECT_EQ(beforeSignOut(), c.kept);
  // The row without an answer does try one upload, but a closed server records none, hence the 0.
  EXPECT_EQ(server.requestsTo(kProfile).size() - before, c.status == 0 ? 0 : c.puts);
  EXPECT_EQ(waiting(), c.kept);
  // The owner matters only while changes wait; the other rows leave it open.
  if (c.kept) {
    EXPECT_EQ(owner(), a);
  }
  // Signing out does not touch the local values, whatever the service answered.
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 33.0);
}

// In the first row a font size is stored but not waiting, so the sign-out sends nothing. A
// rejection such as 422 counts like no answer: the changes stay and wait.
INSTANTIATE_TEST_SUITE_P(Answers, SignOutUploadTest,
                         ::testing::Values(SignOutCase{"nothing_waits_nothing_is_sent", false, 200, 0, false},
                                           SignOutCase{"the_service_takes_them", true, 200, 1, false},
                                           SignOutCase{"a_persistent_rejection_keeps_them", true, 422, 1, true},
                                           SignOutCase{"no_answer_keeps_them", true, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsyncedTest, TheSignOutWaitsForTheUploadUnderWayThenSendsTheLatestState) {
  signedInAs(a);
  set("quran_reader_font_size", 30.0);
  // The first upload fails late; the next one is taken.
  int puts = 0;
  server.setHandler([&](const ServerRequest&) {
    // Only the first answer is delayed, which keeps that upload under way when the sign-out is
    // asked for.
    return ++puts == 1 ? ServerResponse::json(503, "down", 300) : ServerResponse::json(200, "{}");
  });
  sync.saveToApi(QStringLiteral("tok"));
  ASSERT_TRUE(sync.uploadInFlight());
  set("quran_reader_font_size", 31.0);
  std::optional<bool> kept;
  sync.uploadBeforeSignOut(QStringLiteral("tok"), [&](bool k) { kept = k; });
  // The callback must not run at once, because the result of the running upload is not known yet.
  EXPECT_FALSE(kept.has_value());
  ASSERT_TRUE(test::waitUntil([&] { return kept.has_value(); }));
  // The late 503 does not decide the result; the second upload was taken, so nothing is kept.
  EXPECT_FALSE(*kept);
  ASSERT_EQ(server.requestsTo(kProfile).size(), 2);
  // The value set while the first upload was running is the one that arrives.
  EXPECT_EQ(sentPreferences(1)["quran_reader"]["font_size"], 31.0);
  EXPECT_FALSE(waiting());
}

// Another account's sign-in: the values of the account that had them are
// set aside for it, whole, with their waiting changes; the new account's own
// come back or are downloaded; uploads of one never carry the other's.
TEST_F(UnsyncedTest, AnotherAccountsSignInSetsTheValuesAsideAndEachGetsItsOwnBack) {
  signedInAs(a);
  set("quran_reader_font_size", 33.0);
  set("quran_bookmarks", R"([{"surahNumber":3,"verseNumber":3,"surahDisplayName":null}])");
  // Leaves A recorded as the owner with changes waiting, which is the state B's sign-in meets.
  failingUpload();
  server.setHandler([](const ServerRequest& r) {
    if (r.path == kMe) {
      return ServerResponse::json(
          200, R"({"success":true,"data":{"user":{"profile":{"preferences":{"quran_bookmarks":)"
               R"([{"surah_number":36,"verse_number":1}]}}}}})");
    }
    return ServerResponse::json(200, "{}");
  });
  signedInAs(b);
  const qsizetype puts = server.requestsTo(kProfile).size();
  bool synced = false;
  // This connection lasts for the whole test, so synced is set back to false before the second
  // sync.
  QObject::connect(&sync, &AthkaarPreferencesSync::downloadFinished, [&] { synced = true; });
  sync.syncFromApi(QStringLiteral("tok-b"));
  ASSERT_TRUE(test::waitUntil([&] { return synced; }));
  // Changes were waiting when this sync began, but they were A's. So B gets a download, and no
  // upload is sent with B's token.
  EXPECT_EQ(server.requestsTo(kMe).size(), 1);
  EXPECT_EQ(server.requestsTo(kProfile).size(), puts);
  EXPECT_EQ(owner(), b);
  EXPECT_FALSE(waiting());
  EXPECT_FALSE(prefs.contains(QStringLiteral("quran_reader_font_size"))) << "A's size is not B's";
  EXPECT_EQ(prefs.getString(QStringLiteral("quran_bookmarks")),
            QStringLiteral(R"([{"surahNumber":36,"verseNumber":1,"surahDisplayName":null}])"));
  // B's upload carries B's values alone.
  sync.saveToApi(QStringLiteral("tok-b"));
  waitUploads(puts + 1);
  // The exact dump shows that neither A's font size nor A's bookmark 3:3 went to B's account.
  EXPECT_EQ(sentPreferences().dump(), R"({"quran_bookmarks":[{"surah_number":36,"verse_number":1,"surah_display_name":null}]})");
  EXPECT_FALSE(beforeSignOut()) << "B has nothing waiting";
  // A is back: its values and their waiting changes; the sync uploads them
  // instead of downloading, and B's are set aside in turn.
  signedInAs(a);
  synced = false;
  sync.syncFromApi(QStringLiteral("tok-a"));
  ASSERT_TRUE(test::waitUntil([&] { return synced; }));
  waitUploads(puts + 2);
  // Still the single GET from B's sync: A's waiting changes turned this sync into an upload.
  EXPECT_EQ(server.requestsTo(kMe).size(), 1);
  EXPECT_EQ(server.requestsTo(kProfile).last().header("Authorization"), "Bearer tok-a");
  EXPECT_EQ(sentPreferences()["quran_reader"]["font_size"], 33.0);
  // Verse 3 is A's own bookmark; the one downloaded for B had verse 1.
  EXPECT_EQ(sentPreferences()["quran_bookmarks"][0]["verse_number"], 3);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(owner(), a);
  const Json aside = *prefs.value(QString::fromLatin1(LocalAccountData::kSetAsideKey));
  // A's entry is taken out when its values come back, so B's is the only one left.
  EXPECT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside.contains(b.toStdString()));
}

// Replies that come after another account signed in no longer apply: an
// upload of the previous account neither clears nor sets the new account's
// flag, and a download started for the previous account writes nothing.
TEST_F(UnsyncedTest, RepliesForTheAccountThatHadTheValuesDoNotApplyAfterASwitch) {
  signedInAs(a);
  // Ties the values to A before any sync has run, so that B's sign-in finds them owned by someone
  // else.
  ASSERT_TRUE(LocalAccountData(prefs).adopt(a, false));
  set("quran_reader_font_size", 30.0);
  int puts = 0;
  server.setHandler([&](const ServerRequest& r) {
    if (r.path == kMe) {
      return ServerResponse::heldJson(
          200, R"({"success":true,"data":{"user":{"profile":{"preferences":{"quran_reader":{"font_size":20}}}}}})");
    }
    // The first upload is held and will fail; those after it are taken at once.
    return ++puts == 1 ? ServerResponse::heldJson(503, "down") : ServerResponse::json(200, "{}");
  });
  sync.saveToApi(QStringLiteral("tok-a"));
  ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
  signedInAs(b);
  int synced = 0;
  QObject::connect(&sync, &AthkaarPreferencesSync::downloadFinished, [&] { ++synced; });
  sync.syncFromApi(QStringLiteral("tok-b"));
  // Two replies are held now: A's upload and B's download.
  ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 2; }));
  // A's upload was under way: A's values are set aside as waiting.
  const Json aside = *prefs.value(QString::fromLatin1(LocalAccountData::kSetAsideKey));
  // The upload has not failed yet, but its result is unknown at the switch, so the changes count
  // as waiting.
  EXPECT_EQ(aside[a.toStdString()]["pending"], true);
  signedInAs(a);  // A signs in again before either answer
  // A's old upload is still running, so this sync cannot send at once; A's values go up when that
  // upload has ended.
  sync.syncFromApi(QStringLiteral("tok-a"));
  // Lets go of both old answers, the 503 for A's upload and B's download, while A is signed in
  // again.
  server.release();
  // The two finished syncs are B's download and A's second sync. The two uploads are the failed
  // one and the repeat, and the repeat must have ended before the flag is checked.
  ASSERT_TRUE(test::waitUntil([&] { return synced == 2 && puts == 2 && !sync.uploadInFlight(); }));
  EXPECT_EQ(prefs.getDouble(QStringLiteral("quran_reader_font_size")), 30.0) << "B's late download is not A's";
  // A's values went up again once its old upload ended, and arrived.
  EXPECT_EQ(sentPreferences()["quran_reader"]["font_size"], 30.0);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(owner(), a);
  // B had nothing: nothing of B's is set aside as waiting.
  const Json* left = prefs.value(QString::fromLatin1(LocalAccountData::kSetAsideKey));
  EXPECT_TRUE(!left || !left->contains(b.toStdString())) << left->dump();
}

// --- The stores' hook.

TEST_F(SyncTest, TheHookUploadsOnlyWithAStoredToken) {
  test::MemoryCredentialStore keyring;
  StoredSignIn signIn(keyring, prefs);
  // The hook joins the two sides: a store's save asks signIn for the token, and only with one does
  // sync upload.
  AccountUploadHook hook(signIn, sync);
  QuranReaderSettingsStore reader(prefs, &hook);
  QuranReaderSettings s = reader.load();
  s.fontSize = 30;
  ASSERT_TRUE(reader.save(s));
  test::drainEvents();  // the token lookup answers on the event loop
  EXPECT_FALSE(sync.uploadInFlight());

  keyring.entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok"));
  // A new StoredSignIn, hook and store are built, so nothing learnt from the empty keyring carries
  // over.
  StoredSignIn signedIn(keyring, prefs);
  AccountUploadHook hook2(signedIn, sync);
  QuranReaderSettingsStore reader2(prefs, &hook2);
  s.fontSize = 31;
  ASSERT_TRUE(reader2.save(s));
  waitUploads(1);
  // The save of 30 made without a token was not kept for later as a request of its own; only the
  // save of 31 reached the server.
  EXPECT_EQ(server.requests().size(), 1) << "only the signed-in save uploads";
  EXPECT_EQ(sentPreferences()["quran_reader"]["font_size"], 31.0);
}

}  // namespace
}  // namespace kaltor
