// The settings screen's state: window-size presets through the real window
// and display channels, the theme choice, guide requests, logout, and the
// data export with fake requests and a fake sink (the status the tile shows,
// every export outcome, the hand-over) and the real save-file writer.
#include "settings/settings_screen_state.h"
#include "common_test_support.h"
#include "data_export/data_export.h"
#include "guides/tutorial_controller.h"
#include "shell/auth_notifier.h"
#include "shell/router.h"
#include "shell/theme_mode_notifier.h"

#include "platform/display_info.h"
#include "platform/preference_store.h"
#include "platform/window_manager.h"
#include "ui_channels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "full_filesystem.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <deque>

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;

// Gives a recognisable text when the file can't be opened, so that a missing file never compares
// equal to an empty one.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Keeps the nine permission bits and drops the file type, so results compare with octal values
// such as 0600. A failed stat gives -1, which matches no mode.
int unixMode(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

// Signs out synchronously and without a server. The token follows signedIn, so a test changes both
// by setting one field.
class SettingsAuth : public AuthNotifier {
 public:
  SettingsAuth() : AuthNotifier(nullptr) {}
  bool signedIn = true;
  int logouts = 0;
  bool isAuthenticated() const override { return signedIn; }
  QString token() const override { return signedIn ? QStringLiteral("tok") : QString(); }
  void logout(std::function<void()> done) override {
    ++logouts;
    // The flag falls before the signal and the callback, so whoever reacts to either already sees
    // a signed-out user.
    signedIn = false;
    emit changed();
    if (done) done();
  }
};

// Answers the requests from scripted queues, on the event loop like the
// real client. An empty status queue answers the default status.
class FakeRequests : public DataExportRequests {
 public:
  // An answer without a status stands for a failed request, and error then carries its text.
  struct StatusAnswer {
    std::optional<DataExportStatus> status;
    QString error;
  };
  struct ResultAnswer {
    std::optional<DataExportResult> result;
    QString error;
  };
  std::deque<StatusAnswer> statuses;
  std::deque<ResultAnswer> results;
  int statusCalls = 0;
  int exportCalls = 0;
  // Tokens of both request kinds in the order of the calls, so a test can check the sequence as
  // well as the account used.
  QStringList tokens;

  void getStatus(const QString& token, QObject* context, StatusDone done) override {
    ++statusCalls;
    tokens << token;
    StatusAnswer a{DataExportStatus{}, {}};
    if (!statuses.empty()) {
      a = statuses.front();
      statuses.pop_front();
    }
    // The answer is queued, so the caller gets control back before done runs and a test can look
    // at the state in between. It is captured by copy because the local is gone by then. Qt drops
    // the call if context is destroyed first.
    QMetaObject::invokeMethod(
        context, [a, done] { done(a.status, a.error); }, Qt::QueuedConnection);
  }
  void requestExport(const QString& token, QObject* context, ResultDone done) override {
    ++exportCalls;
    tokens << token;
    // An export that no test scripted fails with a telling message, where a status request without
    // a script succeeds.
    ResultAnswer a{std::nullopt, QStringLiteral("no answer scripted")};
    if (!results.empty()) {
      a = results.front();
      results.pop_front();
    }
    QMetaObject::invokeMethod(
        context, [a, done] { done(a.result, a.error); }, Qt::QueuedConnection);
  }
};

// Keeps what it was handed and answers when the test says so.
class FakeSink : public DataExportSink {
 public:
  QList<QByteArray> delivered;
  Done pending;
  void deliver(const QByteArray& json, Done done) override {
    delivered << json;
    pending = std::move(done);
  }
  // Empties pending before the callback runs. If the callback led straight to another deliver(),
  // the newly stored callback would otherwise be wiped afterwards. It needs a delivery that is
  // still unanswered.
  void answer(Outcome outcome, const QString& error = {}) { std::exchange(pending, nullptr)(outcome, error); }
};

struct Snack {
  QString text;
  SnackBar::Tone tone;
};

class SettingsStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also called again for each row of a table: everything starts afresh.
    state.reset();
    // The fakes are assigned in place, so their addresses stay the same while scripted answers,
    // counters and a pending hand-over from the previous row disappear. The old state is destroyed
    // first because it works with these objects.
    requests = FakeRequests{};
    sink = FakeSink{};
    snacks.clear();
    auth.signedIn = true;
    // Drops what a test put in, such as a null sink or a held export. The auth, router and
    // tutorial objects are the same ones in each row; of auth, only signedIn is set back.
    services = {};
    services.auth = &auth;
    services.exports = &requests;
    services.sink = &sink;
    services.router = &router;
    services.tutorial = &tutorial;
    state = std::make_unique<SettingsScreenState>();
    // The connection belongs to this one state object. A test that makes its own
    // SettingsScreenState gets no entries in snacks unless it connects again.
    QObject::connect(state.get(), &SettingsScreenState::snackBarRequested,
                     [this](const QString& text, SnackBar::Tone tone, int) { snacks.append({text, tone}); });
  }
  // Hands over the services as they stand now, so a test must change them before this call. The
  // status answer is queued by the fake, and the event loop has to run before it arrives.
  void start() {
    state->setServices(services);
    state->loadDataExportStatus();
    QCoreApplication::processEvents();
  }
  // Waits until no request or hand-over is in flight.
  void settle() {
    // Handling one answer can post the next step, for example the status reload after a save, so
    // the loop is pumped several times. It waits for no timer and no sink: a hand-over to FakeSink
    // stays open until answer().
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // The order matters. The router is built from the address of auth, and members are destroyed in
  // reverse, so state goes before the services, router and fakes it uses.
  SettingsAuth auth;
  FakeRequests requests;
  FakeSink sink;
  Router router{&auth};
  TutorialController tutorial{nullptr};
  SettingsScreenState::Services services;
  std::unique_ptr<SettingsScreenState> state;
  QList<Snack> snacks;
};

const QString kDefaultSubtitle = QStringLiteral("Download all your data (once per week)");

// The status decides the subtitle and whether the tile can be used. A date shows only while the
// export is refused, and a failed load neither blocks the tile nor shows an error.
TEST_F(SettingsStateTest, ExportStatusGivesSubtitleAndEnabled) {
  struct Row {
    const char* name;
    bool signedIn;
    std::optional<DataExportStatus> status;  // none: the status load fails
    QString subtitle;
    bool enabled;
  };
  const Row rows[] = {
      {"signed out: nothing loaded", false, DataExportStatus{}, kDefaultSubtitle, true},
      {"can export", true, DataExportStatus{true, std::nullopt, std::nullopt}, kDefaultSubtitle, true},
      {"can export, a date given", true, DataExportStatus{true, std::nullopt, "2025-03-07T10:00:00Z"}, kDefaultSubtitle,
       true},
      {"not yet, with a date", true, DataExportStatus{false, "2025-02-28T10:00:00Z", "2025-03-07T10:00:00Z"},
       "Available again after 2025-03-07", false},
      {"not yet, no date", true, DataExportStatus{false, std::nullopt, std::nullopt}, kDefaultSubtitle, false},
      {"status load fails", true, std::nullopt, kDefaultSubtitle, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The framework has already called this once before the test body; calling it again for each
    // row keeps answers and counters from leaking into the next.
    SetUp();
    auth.signedIn = r.signedIn;
    // Set before start(), which asks for the status at once. The signed-out row scripts an answer
    // too, and the call count of 0 shows that it was not requested.
    requests.statuses = {{r.status, r.status ? QString() : QStringLiteral("Connection refused")}};
    start();
    settle();
    EXPECT_EQ(requests.statusCalls, r.signedIn ? 1 : 0);
    EXPECT_EQ(state->exportSubtitle(), r.subtitle);
    EXPECT_EQ(state->exportEnabled(), r.enabled);
    EXPECT_FALSE(state->hasExportError());
    if (r.signedIn) {
      ASSERT_TRUE(state->exportStatus());
      // A failed load leaves a default status rather than none, while the signed-out case leaves
      // no status at all.
      EXPECT_EQ(*state->exportStatus(), r.status.value_or(DataExportStatus{}));
    } else {
      EXPECT_FALSE(state->exportStatus());
    }
  }
}

// Covers the ways an export ends before there is anything to hand over. A refusal brings its own
// message, a request that got no result has its error put behind "Request failed: ", and success
// without data falls back to "Export failed."
TEST_F(SettingsStateTest, FailedExportsShowTheirMessage) {
  struct Row {
    const char* name;
    FakeRequests::ResultAnswer answer;
    QString error;
    QString subtitle;
    bool enabled;
  };
  DataExportResult tooMany{false, std::nullopt, "Too many requests.", "2025-03-14T00:00:00Z"};
  DataExportResult serverError{false, std::nullopt, "Server error (500). Please try again later.", std::nullopt};
  DataExportResult noData{true, std::nullopt, std::nullopt, std::nullopt};
  // Carries data on purpose: with success false the data must not be delivered, whatever it holds.
  DataExportResult refused{false, Json::object({{"a", 1}}), "Not now", std::nullopt};
  // The date in the first row comes with the export's own answer and blocks the tile without
  // another status request. The rows without a date leave the tile usable for a new try.
  const Row rows[] = {
      {"429 with a date", {tooMany, {}}, "Too many requests.", "Available again after 2025-03-14", false},
      {"500 with an HTML body",
       {serverError, {}},
       "Server error (500). Please try again later.",
       kDefaultSubtitle,
       true},
      {"200 without data", {noData, {}}, "Export failed.", kDefaultSubtitle, true},
      {"success false", {refused, {}}, "Not now", kDefaultSubtitle, true},
      {"no connection",
       {std::nullopt, "Connection refused"},
       "Request failed: Connection refused",
       kDefaultSubtitle,
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    start();
    settle();
    requests.results = {r.answer};
    state->startDataExport();
    // Checked before the event loop runs: the export counts as running from the call itself, not
    // from the answer.
    EXPECT_TRUE(state->exporting());
    EXPECT_FALSE(state->exportEnabled());
    settle();
    EXPECT_FALSE(state->exporting());
    EXPECT_EQ(state->exportError(), r.error);
    EXPECT_EQ(state->exportSubtitle(), r.subtitle);
    EXPECT_EQ(state->exportEnabled(), r.enabled);
    EXPECT_TRUE(sink.delivered.isEmpty());
    EXPECT_TRUE(snacks.isEmpty());
    // The one request is the load in start(). A failed export does not reload the status.
    EXPECT_EQ(requests.statusCalls, 1);
  }
}

TEST_F(SettingsStateTest, ASuccessfulExportIsHandedOverIndentedThenTheStatusReloads) {
  start();
  settle();
  // The ordered JSON type keeps keys as they were inserted, so "user" stays ahead of "bookmarks",
  // where the library's default type would sort them.
  const Json data = Json::parse(R"({"user":{"email":"a@b.c","name":"Ä"},"bookmarks":[1,2.0]})");
  requests.results = {{DataExportResult{true, data, std::nullopt, "2025-03-14T00:00:00Z"}, {}}};
  // Scripted after start(), whose own request was answered with the default status. Set earlier,
  // this answer would be used up there and the reload would get the default one.
  requests.statuses = {{DataExportStatus{false, "2025-03-07T00:00:00Z", "2025-03-14T00:00:00Z"}, {}}};
  state->startDataExport();
  settle();

  ASSERT_EQ(sink.delivered.size(), 1);
  EXPECT_EQ(sink.delivered.first(), QByteArray::fromStdString(data.dump(2)));
  // Until the text is handed over the export counts as running: no second one.
  EXPECT_TRUE(state->exporting());
  EXPECT_FALSE(state->exportEnabled());
  // A second tap during the hand-over must be ignored; it would otherwise spend another fetch and
  // replace the callback still waiting in the sink.
  state->startDataExport();
  settle();
  EXPECT_EQ(requests.exportCalls, 1);
  EXPECT_TRUE(snacks.isEmpty());

  sink.answer(DataExportSink::Outcome::saved);
  settle();
  EXPECT_FALSE(state->exporting());
  EXPECT_FALSE(state->hasExportError());
  // One status request from start() and one after the save.
  EXPECT_EQ(requests.statusCalls, 2);
  EXPECT_EQ(state->exportSubtitle(), "Available again after 2025-03-14");
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_EQ(snacks[0].text, "Data export ready.");
  EXPECT_EQ(snacks[0].tone, SnackBar::Success);
  // In order: the first status, the export, and the status after the save, each with the signed-in
  // user's token.
  EXPECT_EQ(requests.tokens, QStringList({"tok", "tok", "tok"}));
}

// A save that was declined or failed says so, and the fetched text is kept:
// the next try hands it over again without fetching it (the service counts
// every fetch against its weekly limit), also when the status now says no.
TEST_F(SettingsStateTest, AnUnsavedExportSaysSoAndIsKeptForAnotherTry) {
  const Json data = Json::object({{"k", "v"}});
  for (const auto outcome : {DataExportSink::Outcome::cancelled, DataExportSink::Outcome::failed}) {
    SCOPED_TRACE(outcome == DataExportSink::Outcome::cancelled ? "cancelled" : "failed");
    SetUp();
    start();
    settle();
    requests.results = {{DataExportResult{true, data, std::nullopt, "2025-03-14T00:00:00Z"}, {}}};
    // Stays in the queue through the unsaved attempt, because that does not ask for the status. It
    // is used once the second try has been saved.
    requests.statuses = {{DataExportStatus{false, "2025-03-07T00:00:00Z", "2025-03-14T00:00:00Z"}, {}}};
    state->startDataExport();
    settle();
    // Stops here if nothing was delivered, since answer() needs a waiting callback.
    ASSERT_TRUE(sink.pending);
    // Both outcomes get the same error text. A cancelled save must ignore it and show a neutral
    // message, while a failed one shows it on the tile.
    sink.answer(outcome, QStringLiteral("No space left on device"));
    settle();
    EXPECT_FALSE(state->exporting());
    EXPECT_EQ(requests.statusCalls, 1);
    if (outcome == DataExportSink::Outcome::cancelled) {
      EXPECT_FALSE(state->hasExportError());
      ASSERT_EQ(snacks.size(), 1);
      EXPECT_EQ(snacks[0].text, "Data export not saved. Tap \"Request data download\" again to save it.");
      EXPECT_EQ(snacks[0].tone, SnackBar::Neutral);
    } else {
      EXPECT_EQ(state->exportError(), "Request failed: No space left on device");
      EXPECT_TRUE(snacks.isEmpty());
    }
    // The kept text outweighs the date: the answer's next date of 2025-03-14 would block a new
    // fetch, but handing over the kept text needs none.
    EXPECT_TRUE(state->exportEnabled());

    // Another try: the same text, no second fetch.
    snacks.clear();
    state->startDataExport();
    settle();
    EXPECT_EQ(requests.exportCalls, 1);
    ASSERT_EQ(sink.delivered.size(), 2);
    // The first try's text is still in the list, so the two deliveries can be compared byte for
    // byte.
    EXPECT_EQ(sink.delivered[1], sink.delivered[0]);
    EXPECT_FALSE(state->hasExportError());
    sink.answer(DataExportSink::Outcome::saved);
    settle();
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0].text, "Data export ready.");
    // The reload happens only now, after the successful save, and brings the status that blocks
    // the tile.
    EXPECT_EQ(requests.statusCalls, 2);
    // Saved: nothing is kept, and the status decides again.
    EXPECT_FALSE(state->exportEnabled());
    EXPECT_EQ(state->exportSubtitle(), "Available again after 2025-03-14");
  }
}

TEST_F(SettingsStateTest, AnUnsavedExportIsNeverOfferedToAnotherSignIn) {
  // Lives outside the screen's state, so an unsaved export outlasts the screen that fetched it.
  // The token stored with it tells whose data it is.
  HeldDataExport held;
  services.held = &held;
  start();
  settle();
  // The two answers differ in their value, "v" and "w", so the delivered text shows whether it was
  // fetched afresh or taken from the first account.
  requests.results = {{DataExportResult{true, Json::object({{"k", "v"}}), std::nullopt, std::nullopt}, {}},
                      {DataExportResult{true, Json::object({{"k", "w"}}), std::nullopt, std::nullopt}, {}}};
  state->startDataExport();
  settle();
  sink.answer(DataExportSink::Outcome::cancelled);
  settle();
  EXPECT_EQ(held.token, "tok");

  // A new screen for another account: fetched afresh.
  struct OtherToken : SettingsAuth {
    QString token() const override { return QStringLiteral("other"); }
  } second;
  services.auth = &second;
  // Replaces the screen but keeps held in the services, so the unsaved text is still within reach
  // and only the different token keeps it back.
  state = std::make_unique<SettingsScreenState>();
  start();
  settle();
  state->startDataExport();
  settle();
  EXPECT_EQ(requests.exportCalls, 2);
  // The text of the second answer, with the two-space indent that every hand-over uses.
  EXPECT_EQ(sink.delivered.last(), QByteArray("{\n  \"k\": \"w\"\n}"));
}

// Without a user the call must end before exporting is set; no answer would ever come to clear it
// again.
TEST_F(SettingsStateTest, NoExportWithoutASignedInUser) {
  auth.signedIn = false;
  start();
  state->startDataExport();
  settle();
  EXPECT_EQ(requests.exportCalls, 0);
  EXPECT_FALSE(state->exporting());
}

TEST_F(SettingsStateTest, AnErrorStaysUntilTheNextExportStarts) {
  start();
  settle();
  // Two failures in a row, so the second one shows that the message comes back after it was
  // cleared.
  requests.results = {{std::nullopt, "timed out"}, {std::nullopt, "timed out"}};
  state->startDataExport();
  settle();
  EXPECT_TRUE(state->hasExportError());
  QSignalSpy changes(state.get(), &SettingsScreenState::exportChanged);
  state->startDataExport();
  // No event has been handled since the call, so the old error is cleared by the start itself and
  // does not linger until the new answer.
  EXPECT_FALSE(state->hasExportError());
  EXPECT_TRUE(state->exporting());
  settle();
  EXPECT_EQ(state->exportError(), "Request failed: timed out");
}

TEST_F(SettingsStateTest, ASaveFileDialogAnswerWritesTheFile) {
  services.sink = nullptr;  // the screen's own save dialog
  start();
  settle();
  const Json data = Json::parse(R"({"a":[1,{"b":null}]})");
  requests.results = {{DataExportResult{true, data, std::nullopt, std::nullopt}, {}}};
  // The spy has to exist before the export starts, because it records just the signals sent after
  // it was connected.
  QSignalSpy asked(state.get(), &SettingsScreenState::saveFileRequested);
  state->startDataExport();
  settle();
  ASSERT_EQ(asked.size(), 1);
  // The signal's second argument is the suggested file and the third a plain text. The suggestion
  // is compared by file name alone, as its folder depends on the machine.
  EXPECT_EQ(asked[0][1].toUrl().fileName(), "data-export.json");
  EXPECT_EQ(asked[0][2].toString(), "Data export");

  QTemporaryDir folder;
  const QString path = folder.filePath("data-export.json");
  state->saveExportFile(QUrl::fromLocalFile(path));
  settle();
  EXPECT_EQ(readAll(path), QByteArray::fromStdString(data.dump(2)));
  EXPECT_EQ(unixMode(path), 0600);
  // Hidden files are listed as well, so a temporary copy with a leading dot would show up here.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"data-export.json"}));
  EXPECT_FALSE(state->exporting());
  ASSERT_EQ(snacks.size(), 1);

  // Declining the dialog: no file, no error, "not saved".
  requests.results = {{DataExportResult{true, data, std::nullopt, std::nullopt}, {}}};
  state->startDataExport();
  settle();
  state->cancelExportFile();
  settle();
  EXPECT_FALSE(state->exporting());
  EXPECT_FALSE(state->hasExportError());
  // The first entry is the message of the successful save, so the declined one is at index 1.
  ASSERT_EQ(snacks.size(), 2);
  EXPECT_TRUE(snacks[1].text.startsWith("Data export not saved.")) << snacks[1].text.toStdString();
}

// Starts from an existing file that is longer and readable by others. Writing over it in place
// could leave the old tail behind or keep the old mode; both are checked.
TEST(WriteExportFileTest, WritesWholeOwnerOnlyAndLeavesNoTemporaryCopy) {
  QTemporaryDir folder;
  const QString path = folder.filePath("data-export.json");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old and longer content");
  }
  // Set explicitly so that the starting mode does not depend on the umask of the test run.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
  EXPECT_EQ(writeExportFile(path, "{\n  \"a\": 1\n}"), std::nullopt);
  EXPECT_EQ(readAll(path), "{\n  \"a\": 1\n}");
  EXPECT_EQ(unixMode(path), 0600);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"data-export.json"}));

  // A folder that does not exist: a failure, and nothing is created.
  const auto error = writeExportFile(folder.filePath("missing/data-export.json"), "x");
  // The missing folder must not be created either, which is why the listing that follows includes
  // folders.
  EXPECT_TRUE(error.has_value());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"data-export.json"}));
}

// The save dialog's file on a real full disk: the export fails with the
// disk's error, the file there before is kept whole, nothing says "ready".
TEST_F(SettingsStateTest, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  test::FullFilesystem disk;
  // The test needs a file system it can fill up, and where none can be mounted it is skipped
  // instead of failing.
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
  const QString path = disk.filePath(QStringLiteral("data-export.json"));
  // The old file has to be written while there is still room, so this comes before fill().
  ASSERT_EQ(writeExportFile(path, "{\n  \"old\": true\n}"), std::nullopt);
  ASSERT_TRUE(disk.fill());
  services.sink = nullptr;  // the screen's own save dialog
  start();
  settle();
  // A long value makes the new text far larger than the old file, so it can't simply fit into the
  // space that one takes.
  requests.results = {{DataExportResult{true, Json::object({{"k", std::string(4000, 'v')}}), std::nullopt,
                                        std::nullopt},
                       {}}};
  state->startDataExport();
  settle();
  state->saveExportFile(QUrl::fromLocalFile(path));
  settle();
  EXPECT_FALSE(state->exporting());
  EXPECT_TRUE(state->exportError().startsWith("Request failed: ")) << state->exportError().toStdString();
  // The system's own text for a full disk has to reach the user behind the general prefix.
  EXPECT_TRUE(state->exportError().contains("No space left")) << state->exportError().toStdString();
  EXPECT_TRUE(snacks.isEmpty());
  EXPECT_EQ(readAll(path), "{\n  \"old\": true\n}");
  // The writer is also called directly with a bigger text, to show that the old file survives
  // because of the writer and not because of something the screen does.
  EXPECT_FALSE(writeExportFile(path, QByteArray(8000, 'x')) == std::nullopt);
  EXPECT_EQ(readAll(path), "{\n  \"old\": true\n}");
}

// A save dialog that cannot open ends the export with an error; the tile
// works again and the next try needs no second fetch.
TEST_F(SettingsStateTest, ASaveDialogThatCannotOpenEndsTheExport) {
  services.sink = nullptr;
  start();
  settle();
  requests.results = {{DataExportResult{true, Json::object({{"k", "v"}}), std::nullopt, std::nullopt}, {}}};
  QSignalSpy asked(state.get(), &SettingsScreenState::saveFileRequested);
  state->startDataExport();
  settle();
  ASSERT_EQ(asked.size(), 1);
  // Acts at once: the checks below run without the event loop being pumped in between.
  state->exportFileDialogFailed();
  EXPECT_FALSE(state->exporting());
  EXPECT_EQ(state->exportError(), "Request failed: the save dialog could not be opened");
  EXPECT_TRUE(state->exportEnabled());
  EXPECT_TRUE(snacks.isEmpty());

  state->startDataExport();
  settle();
  // The dialog is asked for a second time while the fetch count stays at 1, so the text came from
  // the kept export.
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(requests.exportCalls, 1);
  // The second dialog has not been answered, so the export is still running when the test ends.
  EXPECT_TRUE(state->exporting());
}

TEST(FormatDateYmdTest, TheUtcDateInAnyTimeZone) {
  struct Row {
    const char* text;
    const char* date;
  };
  // An offset can move the date either way: 20:30 at -05:00 is 01:30 UTC on the next day, and
  // 01:30 at +02:00 is 23:30 UTC on the day before. A year below 1000 loses its leading zero, and
  // text that is no date comes back unchanged.
  const Row rows[] = {
      {"2025-03-06T23:30:00Z", "2025-03-06"},
      {"2025-03-07T10:00:00Z", "2025-03-07"},
      {"2025-03-06T23:30:00.123456Z", "2025-03-06"},
      {"2025-03-06T20:30:00-05:00", "2025-03-07"},
      {"2025-03-07T01:30:00+02:00", "2025-03-06"},
      {"2025-03-06T23:30:00", "2025-03-06"},  // no zone: as written
      {"2025-03-30T02:30:00", "2025-03-30"},  // no zone, inside a spring-forward gap in Europe
      {"0999-01-02T00:00:00Z", "999-01-02"},
      {"next week", "next week"},
      {"", ""},
  };
  // A null value means the variable was not set, which differs from set but empty. The end of the
  // test relies on this to restore the right one of the two.
  const QByteArray savedTz = qgetenv("TZ");
  // The zones lie on both sides of UTC, so using the local date would show: 23:30Z on 6 March is
  // already 7 March in Berlin and Tokyo, and 10:00Z on 7 March is 8 March in Kiritimati.
  for (const char* zone : {"UTC", "America/Los_Angeles", "Europe/Berlin", "Asia/Tokyo", "Pacific/Kiritimati"}) {
    // The C library keeps its zone data until tzset() reads the variable again, so changing TZ
    // alone may not be enough.
    qputenv("TZ", zone);
    ::tzset();
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(zone) + " " + r.text);
      EXPECT_EQ(formatDateYmd(QString::fromLatin1(r.text)), QString::fromLatin1(r.date));
    }
  }
  if (savedTz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", savedTz);
  ::tzset();
}

// A missing body and a JSON null both give the default status. An object is read field by field,
// and one without can_export refuses the export.
TEST(DataExportStatusTest, FromJsonReadsTextsOrNullAndRefusesOtherTypes) {
  QString error;
  EXPECT_EQ(DataExportStatus::fromJson(nullptr, &error), DataExportStatus{});
  const Json null;
  EXPECT_EQ(DataExportStatus::fromJson(&null, &error), DataExportStatus{});
  const Json full = Json::parse(
      R"({"can_export":false,"last_export_at":"2025-02-28T10:00:00Z","next_available_at":"2025-03-07T10:00:00Z"})");
  EXPECT_EQ(DataExportStatus::fromJson(&full, &error),
            (DataExportStatus{false, "2025-02-28T10:00:00Z", "2025-03-07T10:00:00Z"}));
  // Only the JSON value true allows the export.
  for (const char* text : {R"({"can_export":"true"})", R"({"can_export":1})", R"({})"}) {
    const Json j = Json::parse(text);
    const auto status = DataExportStatus::fromJson(&j, &error);
    ASSERT_TRUE(status) << text;
    EXPECT_FALSE(status->canExport) << text;
  }
  // A number or an object in place of a date, or a body that is no object, gives no status at all
  // and a message saying why.
  for (const char* text : {R"({"next_available_at":5})", R"({"last_export_at":{}})", R"([])", R"("x")"}) {
    const Json j = Json::parse(text);
    // Emptied for each text, so a message left by the previous one can't pass for this one's.
    error.clear();
    EXPECT_FALSE(DataExportStatus::fromJson(&j, &error)) << text;
    EXPECT_FALSE(error.isEmpty()) << text;
  }
}

TEST(WindowPresetTest, FitsIntoTheCapAndTheScreen) {
  struct Row {
    QSize preset;
    std::optional<QSize> available;
    QString message;
  };
  // One factor scales both sides, and the tighter limit sets it. With no screen known, 1080×1920
  // is held to a height of 1000: 1080 × 1000 / 1920 = 562.5, rounded to 563. With 700 available it
  // is 393.75, so 394. For 2560×1600 on 1024×1000 the width decides: factor 0.4 gives 1024×640.
  const Row rows[] = {
      {{1080, 1920}, std::nullopt, "Window set to 563×1000 (scaled to fit screen)"},
      {{1920, 1200}, std::nullopt, "Window set to 1600×1000 (scaled to fit screen)"},
      {{2560, 1600}, std::nullopt, "Window set to 1600×1000 (scaled to fit screen)"},
      {{1080, 1920}, QSize(2560, 1400), "Window set to 563×1000 (scaled to fit screen)"},
      // A small screen clamps further.
      {{1080, 1920}, QSize(1366, 700), "Window set to 394×700 (scaled to fit screen)"},
      {{1920, 1200}, QSize(1366, 700), "Window set to 1120×700 (scaled to fit screen)"},
      {{2560, 1600}, QSize(1024, 1000), "Window set to 1024×640 (scaled to fit screen)"},
      // Never enlarged.
      {{800, 600}, QSize(2560, 1440), "Window set to 800×600"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message.toStdString());
    EXPECT_EQ(SettingsScreenState::presetMessage(SettingsScreenState::fitPreset(r.preset, r.available)), r.message);
  }
}

// Two screens side by side differ in their available height, 1400 and 700, so the resulting size
// tells which one the preset was fitted to.
TEST_F(SettingsStateTest, APresetSizesAndCentresTheWindowOnItsScreenThenTellsTheUser) {
  ui::Messenger messenger;
  QStringList calls;
  messenger.setHandler("kaltor/display_info",
                       [&](const QString& method, const QVariant&, const ui::MethodResult& result) {
                         calls << method;
                         result.success(QVariantList{QVariantMap{{"name", "A"},
                                                                 {"x", 0},
                                                                 {"y", 0},
                                                                 {"width", 2560},
                                                                 {"height", 1440},
                                                                 {"scaleFactor", 1.0},
                                                                 {"refreshRate", 60.0},
                                                                 {"primary", true},
                                                                 {"availableX", 0},
                                                                 {"availableY", 0},
                                                                 {"availableWidth", 2560},
                                                                 {"availableHeight", 1400}},
                                                     QVariantMap{{"name", "B"},
                                                                 {"x", 2560},
                                                                 {"y", 0},
                                                                 {"width", 1366},
                                                                 {"height", 768},
                                                                 {"scaleFactor", 1.0},
                                                                 {"refreshRate", 60.0},
                                                                 {"primary", false},
                                                                 {"availableX", 2560},
                                                                 {"availableY", 0},
                                                                 {"availableWidth", 1366},
                                                                 {"availableHeight", 700}}});
                       });
  // The window manager's handler captures this by reference, so assigning it later moves the
  // window for the next getBounds. The centre, (3100, 350), falls on B, which spans x from 2560 to
  // 3926.
  QRect bounds(2700, 100, 800, 500);  // on screen B
  messenger.setHandler(
      "kaltor/window_manager", [&](const QString& method, const QVariant& args, const ui::MethodResult& result) {
        if (method == "setSize") {
          const QVariantMap m = args.toMap();
          // The size is logged with the method name, so comparing the calls checks both at once.
          calls << QStringLiteral("setSize %1x%2").arg(m.value("width").toInt()).arg(m.value("height").toInt());
          result.success({});
          return;
        }
        calls << method;
        if (method == "getBounds") {
          result.success(QVariantMap{
              {"x", bounds.x()}, {"y", bounds.y()}, {"width", bounds.width()}, {"height", bounds.height()}});
          return;
        }
        // The remaining methods, center among them, are logged above and simply succeed.
        result.success({});
      });
  WindowManager windowManager(&messenger);
  DisplayInfo displayInfo(&messenger);
  // Both wrappers talk to the handlers above through the messenger and must be in the services
  // before start() passes those on.
  services.windowManager = &windowManager;
  services.displayInfo = &displayInfo;
  start();

  state->applyWindowSizePreset(1080, 1920);
  // The message comes last, after the whole chain of channel calls, so waiting for it covers them
  // all. The time limit only keeps a broken chain from hanging the test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !snacks.isEmpty(); }, test::kHangGuardMs));
  // The screens and the window's bounds are needed before the size can be worked out, and centring
  // follows the resize so that the new size is what gets centred.
  EXPECT_EQ(calls, QStringList({"getScreens", "getBounds", "setSize 394x700", "center"}));
  EXPECT_EQ(snacks[0].text, "Window set to 394×700 (scaled to fit screen)");
  EXPECT_EQ(snacks[0].tone, SnackBar::Neutral);

  // On the large screen only the fixed cap applies.
  calls.clear();
  // Without this the wait below would end at once on the first message.
  snacks.clear();
  // Now on screen A, whose available height of 1400 is above the cap of 1000, so the cap decides
  // and the width becomes 563.
  bounds = QRect(100, 100, 800, 500);
  state->applyWindowSizePreset(1080, 1920);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !snacks.isEmpty(); }, test::kHangGuardMs));
  EXPECT_EQ(calls, QStringList({"getScreens", "getBounds", "setSize 563x1000", "center"}));
}

TEST(ThemeChoiceTest, AChoiceIsAppliedAndStoredEvenWhenUnchangedAndSurvivesARestart) {
  QTemporaryDir folder;
  PreferenceStore prefs(folder.filePath("shared_preferences.json"));
  ThemeModeNotifier themeMode([&prefs] { return &prefs; });
  themeMode.load();

  QSignalSpy announced(&themeMode, &ThemeModeNotifier::themeModeChanged);
  themeMode.setThemeMode(ThemeModeNotifier::Dark);
  EXPECT_EQ(themeMode.themeMode(), ThemeModeNotifier::Dark);
  EXPECT_EQ(prefs.getString("theme_mode"), "dark");

  // Stored again when the option already selected is chosen.
  ASSERT_TRUE(prefs.setString("theme_mode", "light"));
  themeMode.setThemeMode(ThemeModeNotifier::Dark);
  EXPECT_EQ(prefs.getString("theme_mode"), "dark");
  // Both choices are announced, the unchanged one too; load() ran before the spy was connected and
  // is not counted.
  EXPECT_EQ(announced.size(), 2);

  // A new start reads it back.
  PreferenceStore reopened(folder.filePath("shared_preferences.json"));
  ThemeModeNotifier next([&reopened] { return &reopened; });
  next.load();
  EXPECT_EQ(next.themeMode(), ThemeModeNotifier::Dark);
}

TEST_F(SettingsStateTest, AGuideTileLeavesARequestAndLeavesTheScreen) {
  start();
  // Nothing below the settings screen: home, where the request waits.
  router.go(Router::Settings);
  state->requestTutorial(TutorialController::Quran);
  EXPECT_EQ(router.location(), "/athkaar");
  EXPECT_EQ(router.depth(), 1);
  // Looking at the request does not use it up, so it is still pending when the next guide is asked
  // for below.
  EXPECT_EQ(tutorial.pendingRequest(), TutorialController::Quran);

  // Pushed over the home screen: back to it.
  router.push(Router::Settings);
  state->requestTutorial(TutorialController::Duas);
  EXPECT_EQ(router.location(), "/athkaar");
  EXPECT_EQ(router.depth(), 1);
  // The newer request has replaced the Quran one that nobody took. Taking it clears it, so a guide
  // is not started twice.
  EXPECT_EQ(tutorial.takePendingRequest(), TutorialController::Duas);
  EXPECT_EQ(tutorial.pendingRequest(), std::nullopt);
}

TEST_F(SettingsStateTest, LogoutSignsOutThenGoesHome) {
  start();
  router.go(Router::Home);
  // Two entries deep, so a depth of 1 at the end shows that the settings page was removed and not
  // covered by another home page.
  router.push(Router::Settings);
  // SettingsAuth runs the callback inside logout(), so the result can be checked without pumping
  // the event loop.
  state->logout();
  EXPECT_EQ(auth.logouts, 1);
  EXPECT_FALSE(auth.isAuthenticated());
  EXPECT_EQ(router.location(), "/athkaar");
  EXPECT_EQ(router.depth(), 1);
}

}  // namespace
}  // namespace kaltor
