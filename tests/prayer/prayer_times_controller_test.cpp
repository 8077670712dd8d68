// The prayer view's state over a scripted location service, a fixed clock and
// a real preference file: the location flow, the madhab choice, the local
// "tomorrow" and the rule that only the latest load applies.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <memory>

#include "model_checks.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "prayer/location_access_flow.h"
#include "prayer/madhab_store.h"
#include "prayer/prayer_format.h"
#include "prayer/prayer_times_controller.h"
#include "prayer_test_support.h"

namespace kaltor {
namespace {

using test::FakeLocationService;

// London is on summer time in June and on UTC in December, so a mix-up of local time and UTC shows
// in the June tests.
const QTimeZone kLondon("Europe/London");

// Wires a controller to a scripted location, a settable clock and a preference file in a temporary
// directory. A test first adjusts the script, the clock or the stored values, then calls
// startAndWait(), and afterwards moves the clock and calls refresh() to play a tick.
class PrayerTimesControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    prefs = std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("shared_preferences.json")));
    clock.set(QDateTime(QDate(2024, 6, 21), QTime(10, 0), kLondon));
    controller = std::make_unique<PrayerTimesController>();
    // The services and the zone have to be in place before start(), which reads the stored madhab
    // and begins asking the location service.
    controller->setServices(&location, prefs.get(), &clock);
    controller->setTimeZone(kLondon);
    // The checks attach before the first load, so they also watch the lists being filled for the
    // first time.
    rowChecks = std::make_unique<test::ModelChecks>(controller->rows());
    forbiddenChecks = std::make_unique<test::ModelChecks>(controller->forbiddenTimes());
    // Sender and receiver share a thread, so the slot runs inside the emission and a scripted
    // answer reaches the controller before its signal has returned. Without dialogAnswer the
    // dialog is recorded and left open.
    QObject::connect(controller.get(), &PrayerTimesController::locationDialogRequested, controller.get(),
                     [this](int icon, const QString& message) {
                       // An entry is the icon's code point in hex, a bar and the message, so one
                       // string comparison covers both.
                       dialogs << QString::number(icon, 16) + QLatin1Char('|') + message;
                       if (dialogAnswer) controller->answerLocationDialog(*dialogAnswer);
                     });
  }

  // Runs the start and waits until the load has ended.
  void startAndWait() {
    controller->start();
    // Either sign ends the wait: loading has stopped or an error text has appeared. A failed
    // ASSERT leaves this helper but not the calling test, which is why tests that need times
    // assert hasTimes() again.
    ASSERT_TRUE(test::waitUntil([this] { return !controller->loading() || !controller->errorText().isEmpty(); }));
    // Lets replies and signals that are still queued arrive, so the checks that follow see a
    // settled state.
    test::drainEvents();
  }

  // Members are destroyed in reverse order, and the order here counts: the model checks go before
  // the controller whose lists they watch, and the controller goes before the location, clock and
  // store it holds pointers to.
  QTemporaryDir dir;
  std::unique_ptr<PreferenceStore> prefs;
  FakeClock clock;
  FakeLocationService location;
  std::unique_ptr<PrayerTimesController> controller;
  // The day's lists held to Qt's rules through every load and tick.
  std::unique_ptr<test::ModelChecks> rowChecks;
  std::unique_ptr<test::ModelChecks> forbiddenChecks;
  QStringList dialogs;
  std::optional<bool> dialogAnswer;
};

// One way through the flow: services on, permission check, dialog, permission request, position.
// The call log shows how far it came, so a step taken too early or too often fails even when the
// text is right.
struct FlowCase {
  const char* name;
  // Empty means that the check itself failed, which is told apart from false, the services being
  // off.
  std::optional<bool> enabled;
  std::optional<LocationPermission> check;
  std::optional<bool> dialogAnswer;  // none: the dialog must not be shown
  // Also scripted in rows that don't get this far; there the call log proves that it was not used.
  std::optional<LocationPermission> request;
  bool positionFails;
  const char* errorText;  // empty: times shown
  const char* calls;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LocationFlow : public PrayerTimesControllerTest, public ::testing::WithParamInterface<FlowCase> {};

// Error text and times exclude each other: a row with an empty text must end with times, any other
// row without them.
TEST_P(LocationFlow, EndsWithTheViewsText) {
  const FlowCase& c = GetParam();
  location.enabled = c.enabled;
  location.checkResult = c.check;
  location.requestResult = c.request;
  if (c.positionFails) location.position = std::nullopt;
  dialogAnswer = c.dialogAnswer;

  startAndWait();

  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(controller->errorText().toStdString(), c.errorText);
  EXPECT_FALSE(controller->calculationFailed());  // the location's failures keep "Retry"
  EXPECT_EQ(controller->hasTimes(), std::string(c.errorText).empty());
  EXPECT_EQ(location.calls.join(QLatin1Char(',')).toStdString(), c.calls);
  if (c.dialogAnswer) {
    // Exactly one dialog, asserted because the next line reads the first entry.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].startsWith(QStringLiteral("f193|Prayer times are calculated for your location.")));
  } else {
    EXPECT_TRUE(dialogs.isEmpty());
  }
}

using LP = LocationPermission;
// A check of deniedForever ends the flow without a dialog; plain denied leads to the dialog, and
// only "allow" leads on to the request. In AllowThenRefused the request brings denied again, so
// the log ends at "request" and no position is asked for. A failed service check is told with the
// text for a missing position, not the one for disabled services.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LocationFlow,
    ::testing::Values(FlowCase{"ServicesOff", false, LP::whileInUse, std::nullopt, LP::whileInUse, false,
                               "Location services are disabled.", "enabled"},
                      FlowCase{"DeniedForEver", true, LP::deniedForever, std::nullopt, LP::whileInUse, false,
                               "Location permission was permanently denied.", "enabled,check"},
                      FlowCase{"NotNow", true, LP::denied, false, LP::whileInUse, false,
                               "Location permission is required for prayer times.", "enabled,check"},
                      FlowCase{"AllowThenRefused", true, LP::denied, true, LP::denied, false,
                               "Location permission is required for prayer times.", "enabled,check,request"},
                      FlowCase{"AllowThenDeniedForEver", true, LP::denied, true, LP::deniedForever, false,
                               "Location permission was permanently denied.", "enabled,check,request"},
                      FlowCase{"PositionError", true, LP::whileInUse, std::nullopt, LP::whileInUse, true,
                               "Could not get your location for prayer times.", "enabled,check,position"},
                      FlowCase{"ServiceCheckFails", std::nullopt, LP::whileInUse, std::nullopt, LP::whileInUse, false,
                               "Could not get your location for prayer times.", "enabled"},
                      FlowCase{"AlreadyGranted", true, LP::always, std::nullopt, LP::whileInUse, false, "",
                               "enabled,check,position"},
                      FlowCase{"AllowThenGranted", true, LP::denied, true, LP::whileInUse, false, "",
                               "enabled,check,request,position"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the flow directly, without a controller, because the texts are passed in by the caller. The
// same set goes to run() and to failureText(), the one for the dialog and the other for the
// failure.
TEST(LocationAccessFlowTexts, QiblaFlowUsesItsOwnTexts) {
  struct Case {
    LocationPermission check;
    bool allow;
    LocationPermission request;
    const char* text;
  };
  const Case cases[] = {
      {LocationPermission::denied, false, LocationPermission::whileInUse, "Location permission is required."},
      {LocationPermission::denied, true, LocationPermission::denied, "Location permission is required."},
      {LocationPermission::deniedForever, false, LocationPermission::whileInUse,
       "Location permission was permanently denied."},
  };
  for (const Case& c : cases) {
    FakeLocationService service;
    service.checkResult = c.check;
    service.requestResult = c.request;
    QObject owner;
    int shownIcon = 0;
    std::optional<LocationAccessFlow::Outcome> outcome;
    LocationAccessFlow::run(
        &service,
        [&](int icon, const QString&, std::function<void(bool)> answer) {
          shownIcon = icon;
          answer(c.allow);
        },
        LocationFlowTexts::qibla(), &owner,
        [&](LocationAccessFlow::Outcome o, std::optional<GeoPosition>) { outcome = o; });
    // The replies arrive through the event loop, so the outcome is still empty when run() returns.
    // Waiting here also keeps the captured locals alive until the flow has reported.
    ASSERT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(LocationAccessFlow::failureText(*outcome, LocationFlowTexts::qibla()).toStdString(), c.text);
    // Only plain denied opens a dialog; after deniedForever there is no icon to compare.
    if (c.check == LocationPermission::denied) {
      EXPECT_EQ(shownIcon, 0xF037);
    }
  }
}

TEST(LocationAccessFlowLifetime, NothingHappensAfterTheOwnerIsGone) {
  FakeLocationService service;
  bool called = false;
  auto owner = std::make_unique<QObject>();
  // The first question is asked inside run(), while the owner still lives, so "enabled" is in the
  // log. Its answer is still queued when the owner goes and must lead neither to the permission
  // check nor to a report.
  LocationAccessFlow::run(&service, {}, LocationFlowTexts::prayerTimes(), owner.get(),
                          [&](LocationAccessFlow::Outcome, std::optional<GeoPosition>) { called = true; });
  owner.reset();
  test::drainEvents();
  EXPECT_FALSE(called);
  EXPECT_EQ(service.calls, QStringList{QStringLiteral("enabled")});
}

// Both prayer-screen views run their flow through one session: a run started
// while another waits for its position supersedes it, whichever answers first.
TEST(LocationAccessSession, OnlyTheLatestRunReportsItsOutcome) {
  FakeLocationService service;
  // With the positions held, the test decides which run is answered first.
  service.holdPositions = true;
  QObject owner;
  LocationAccessSession session(&owner, LocationFlowTexts::qibla(), {});
  QList<int> reported;  // which run answered, in order
  const auto runReporting = [&](int run) {
    session.start(&service,
                  [&reported, run](LocationAccessFlow::Outcome, std::optional<GeoPosition>) { reported.append(run); });
  };
  runReporting(1);
  // Run 1 must have reached its position request before run 2 starts; this is what makes index 0
  // belong to run 1 and index 1 to run 2.
  ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 1; }));
  runReporting(2);
  ASSERT_TRUE(test::waitUntil([&] { return service.heldCount() == 2; }));
  // The superseded run is answered first and gets a valid position, yet must stay silent: being
  // first doesn't make it current.
  service.release(0, GeoPosition{21.4225, 39.8262});
  test::drainEvents();
  EXPECT_TRUE(reported.isEmpty());
  service.release(1, GeoPosition{51.5074, -0.1278});
  // No events need to run before this check, since release() calls the reply directly and the
  // report comes out of that same call.
  EXPECT_EQ(reported, QList<int>{2});
}

// A second dialog closes the first as "Not now"; the answer goes to the open one.
TEST(LocationAccessSession, ANewerDialogDeclinesTheUnansweredOne) {
  FakeLocationService service;
  // Plain denied sends both runs to the dialog, and the callback only counts, so the first dialog
  // is still open when the second run begins.
  service.checkResult = LocationPermission::denied;
  QObject owner;
  int asked = 0;
  LocationAccessSession session(&owner, LocationFlowTexts::prayerTimes(),
                                [&](int, const QString&) { ++asked; });
  std::optional<LocationAccessFlow::Outcome> second;
  session.start(&service, {});
  ASSERT_TRUE(test::waitUntil([&] { return asked == 1; }));
  session.start(&service, [&](LocationAccessFlow::Outcome o, std::optional<GeoPosition>) { second = o; });
  ASSERT_TRUE(test::waitUntil([&] { return asked == 2; }));
  // The first dialog was closed by the newer run. Had that counted as "allow", a permission
  // request would be in the log by now.
  EXPECT_EQ(service.calls.count(QStringLiteral("request")), 0);
  session.answerDialog(true);
  ASSERT_TRUE(test::waitUntil([&] { return second.has_value(); }));
  // The answer went to the second run: the scripted request grants whileInUse and the default
  // position follows, so the run succeeds.
  EXPECT_EQ(*second, LocationAccessFlow::Outcome::success);
  EXPECT_EQ(service.calls.count(QStringLiteral("request")), 1);
  session.answerDialog(true);  // no dialog open: nothing happens
  test::drainEvents();
  EXPECT_EQ(service.calls.count(QStringLiteral("request")), 1);
}

TEST_F(PrayerTimesControllerTest, LoadedTimesAndValuesOfTheMoment) {
  startAndWait();
  ASSERT_TRUE(controller->hasTimes());
  const PrayerDayTimes& today = controller->schedule()->today();
  EXPECT_EQ(today.asr, QDateTime(QDate(2024, 6, 21), QTime(18, 40), kLondon));  // Hanafi by default
  EXPECT_TRUE(controller->tickerRunning());

  controller->setUse24Hour(true);
  // 10:00 lies between sunrise (04:43) and Dhuhr (13:03).
  EXPECT_EQ(controller->nextPrayerLabel(), QStringLiteral("Dhuhr"));
  EXPECT_EQ(controller->nextPrayerTimeText(), QStringLiteral("13:03"));
  // From 10:00 to Dhuhr at 13:03 are 3 hours and 3 minutes.
  EXPECT_EQ(controller->countdownText(), QStringLiteral("03:03:00"));
  const PrayerDayModel* rows = controller->rows();
  ASSERT_EQ(rows->count(), 6);
  const auto row = [&](int i) { return rows->at(i); };
  // Rows follow the order of the day: 0 Fajr, 1 Sunrise, 2 Dhuhr, 3 Asr, 4 Maghrib, 5 Isha.
  EXPECT_TRUE(row(0).isPassed);
  EXPECT_TRUE(row(1).isCurrent);
  EXPECT_FALSE(row(1).isPassed);  // current is never drawn as passed
  EXPECT_TRUE(row(2).isNext);
  EXPECT_FALSE(row(3).isPassed);
  // Isha comes after Maghrib at 21:22, so this 01:03 belongs to the next date; the row shows the
  // clock time without a date.
  EXPECT_EQ(row(5).time, QStringLiteral("01:03"));

  // Just after sunrise the window card counts down to sunrise + 15 min.
  clock.set(QDateTime(QDate(2024, 6, 21), QTime(4, 44), kLondon));
  // No refresh() runs between setting the clock and reading, so the window texts must follow the
  // clock itself. The window ends at 04:43 + 15 min = 04:58, which leaves 14 minutes at 04:44.
  EXPECT_TRUE(controller->forbiddenActive());
  EXPECT_EQ(controller->forbiddenRemainingText(), QStringLiteral("14 min 00 s left until prayer allowed"));
  EXPECT_EQ(controller->forbiddenEndText(), QStringLiteral("Ends at 04:58"));
}

// While the view is shown a screen reader is told what begins at a tick: a
// prayer time with the next one, a time in which prayer is not allowed, and
// its end. The first tick after a load says nothing (the page is read).
TEST_F(PrayerTimesControllerTest, SaysThePrayerThatBeginsAndTheWindowsWithoutPrayer) {
  // One second before Asr, so that the prayer begins at a tick after the load and not during it.
  clock.set(QDateTime(QDate(2024, 6, 21), QTime(18, 39, 59), kLondon));
  controller->setActive(true);
  startAndWait();
  ASSERT_TRUE(controller->hasTimes());
  controller->setUse24Hour(true);
  QSignalSpy spoken(controller.get(), &PrayerTimesController::spoken);
  // Plays one tick and returns the text spoken at it, or an empty string. It takes one text out of
  // the spy, so a second one at the same tick would turn up in a later check.
  const auto tickAt = [&](const QDateTime& at) {
    clock.set(at);
    controller->refresh();
    return spoken.isEmpty() ? QString() : spoken.takeFirst().at(0).toString();
  };
  const auto today = [](QTime time) { return QDateTime(QDate(2024, 6, 21), time, kLondon); };
  EXPECT_EQ(tickAt(today(QTime(18, 39, 59))), QString());
  // Asr (18:40, Hanafi) begins, and with it the time without prayer until sunset.
  EXPECT_EQ(tickAt(today(QTime(18, 40))),
            QStringLiteral("Asr has begun. Next: Maghrib at 21:22. Prayer not allowed. After Asr until sunset. "
                           "Ends at 21:22"));
  // Asr is still current one second later, but its beginning has been told and must not be
  // repeated.
  EXPECT_EQ(tickAt(today(QTime(18, 40, 1))), QString());
  // At Maghrib the window after Asr ends in the same instant, so both pieces of news come in one
  // text.
  EXPECT_EQ(tickAt(today(QTime(21, 22))), QStringLiteral("Maghrib has begun. Next: Isha at 01:03. Prayer is allowed again"));
  // Hidden, the view is told nothing.
  controller->setActive(false);
  // Isha begins at this moment, so a visible view would have had something to say.
  EXPECT_EQ(tickAt(QDateTime(QDate(2024, 6, 22), QTime(1, 3), kLondon)), QString());
  EXPECT_TRUE(spoken.isEmpty());
}

TEST_F(PrayerTimesControllerTest, AfterIshaCountsDownToTomorrowsFajr) {
  // In December Isha falls before midnight, so 22:00 is after Isha on the same date; in June it
  // would still be ahead.
  clock.set(QDateTime(QDate(2024, 12, 21), QTime(10, 0), kLondon));
  startAndWait();
  ASSERT_TRUE(controller->hasTimes());
  const QDateTime tomorrowFajr = controller->schedule()->tomorrow()->fajr;
  EXPECT_EQ(tomorrowFajr.date(), QDate(2024, 12, 22));
  clock.set(QDateTime(QDate(2024, 12, 21), QTime(22, 0), kLondon));
  EXPECT_EQ(controller->nextPrayerLabel(), QStringLiteral("Fajr (tomorrow)"));
  EXPECT_EQ(controller->countdownPrayerName(), QStringLiteral("Fajr"));
  EXPECT_TRUE(controller->countdownVisible());
  // The expected text comes from the same formatter, so this checks which instant is counted down
  // to, not the form of the text.
  EXPECT_EQ(controller->countdownText(), formatCountdown(clock.now().msecsTo(tomorrowFajr)));
  controller->refresh();  // the next tick
  const PrayerDayModel* rows = controller->rows();
  EXPECT_TRUE(rows->at(5).isCurrent);
  // The next prayer is tomorrow's Fajr, which has no row in today's list, so no row may be marked
  // as next.
  for (int i = 0; i < rows->count(); ++i) EXPECT_FALSE(rows->at(i).isNext);
  // The day is not recalculated at midnight; once tomorrow's Fajr has passed
  // the countdown is empty until a reload.
  clock.set(tomorrowFajr);
  // Needs no refresh(): visibility follows the clock, and at tomorrow's Fajr itself nothing is
  // left to count down to.
  EXPECT_FALSE(controller->countdownVisible());
  EXPECT_EQ(controller->schedule()->today().dhuhr.date(), QDate(2024, 12, 21));
}

// The ticks change the day list's rows in place: a row is reported only when
// one of its values changed, with just those roles, and the list is never
// reset (a reset would rebuild every row of the view once a second).
struct TickCase {
  const char* name;
  QTime from;
  QTime to;
  // Row -> the roles that must be reported for it; rows not named stay quiet.
  QMap<int, QList<int>> changed;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class DayListTicks : public PrayerTimesControllerTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(DayListTicks, ReportOnlyTheRolesThatChanged) {
  const TickCase& c = GetParam();
  startAndWait();
  ASSERT_TRUE(controller->hasTimes());
  clock.set(QDateTime(QDate(2024, 6, 21), c.from, kLondon));
  // Brings the rows to the starting moment before the spies are attached, so the signals counted
  // below come from the second tick alone.
  controller->refresh();
  PrayerDayModel* rows = controller->rows();
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy forbiddenChanged(controller->forbiddenTimes(), &QAbstractItemModel::dataChanged);
  QSignalSpy forbiddenResets(controller->forbiddenTimes(), &QAbstractItemModel::modelReset);

  clock.set(QDateTime(QDate(2024, 6, 21), c.to, kLondon));
  controller->refresh();

  // Added up, so that one check covers every structural change: a tick may change values but
  // neither the number of rows nor the lists as a whole.
  EXPECT_EQ(resets.count() + inserted.count() + removed.count() + forbiddenResets.count(), 0);
  EXPECT_EQ(forbiddenChanged.count(), 0);
  QMap<int, QList<int>> reported;
  for (const QList<QVariant>& signal : changed) {
    const auto first = signal.at(0).value<QModelIndex>();
    const auto last = signal.at(1).value<QModelIndex>();
    // A signal may cover a range of rows. Here it must cover one, as the map below files the roles
    // under the first row.
    EXPECT_EQ(first.row(), last.row());
    QList<int> roles = signal.at(2).value<QList<int>>();
    std::sort(roles.begin(), roles.end());
    // Appends rather than replaces, so a row reported twice with the same role ends up with that
    // role twice and fails the comparison.
    reported[first.row()] += roles;
  }
  EXPECT_EQ(reported, c.changed);
}

// The rows hold clock times and states but no remaining time, which is why neither a second nor a
// whole hour within the same prayer may report anything.
INSTANTIATE_TEST_SUITE_P(PrayerTimesControllerTest, DayListTicks,
                         ::testing::Values(TickCase{"ASecondLater", QTime(10, 0), QTime(10, 0, 1), {}},
                                           TickCase{"AnHourLaterInTheSamePrayer", QTime(10, 0), QTime(11, 0), {}},
                                           // Dhuhr (13:03) begins: Sunrise is passed, Dhuhr current, Asr next.
                                           TickCase{"DhuhrBegins",
                                                    QTime(13, 2, 59),
                                                    QTime(13, 3, 1),
                                                    {{1, {PrayerDayModel::IsCurrentRole, PrayerDayModel::IsPassedRole}},
                                                     {2, {PrayerDayModel::IsCurrentRole, PrayerDayModel::IsNextRole}},
                                                     {3, {PrayerDayModel::IsNextRole}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrayerTimesControllerTest, ClockFormatChangesOnlyTheTimesInPlace) {
  startAndWait();
  // Sets a known form before the spies are attached, so that the next call is a real change
  // whatever the default is.
  controller->setUse24Hour(false);
  QSignalSpy resets(controller->rows(), &QAbstractItemModel::modelReset);
  QSignalSpy changed(controller->rows(), &QAbstractItemModel::dataChanged);
  QSignalSpy forbiddenResets(controller->forbiddenTimes(), &QAbstractItemModel::modelReset);
  QSignalSpy forbiddenChanged(controller->forbiddenTimes(), &QAbstractItemModel::dataChanged);
  controller->setUse24Hour(true);
  EXPECT_EQ(resets.count() + forbiddenResets.count(), 0);
  // One signal for each of the six rows, although all of them change together; the three tiles of
  // the forbidden list behave the same way.
  ASSERT_EQ(changed.count(), 6);
  for (const QList<QVariant>& signal : changed)
    EXPECT_EQ(signal.at(2).value<QList<int>>(), QList<int>{PrayerDayModel::TimeRole});
  ASSERT_EQ(forbiddenChanged.count(), 3);
  for (const QList<QVariant>& signal : forbiddenChanged)
    EXPECT_EQ(signal.at(2).value<QList<int>>(), QList<int>{ForbiddenTimesModel::TimeRole});
  EXPECT_EQ(controller->rows()->at(2).time, QStringLiteral("13:03"));
  // The third forbidden time is sunset, so it shows the same 21:22 as Maghrib.
  EXPECT_EQ(controller->forbiddenTimes()->at(2).time, QStringLiteral("21:22"));
}

// A day without times is no failure of the location: it says so, and the
// madhab can still be changed.
TEST_F(PrayerTimesControllerTest, PolarDaySaysThereAreNoTimesToday) {
  location.position = GeoPosition{69.6492, 18.9553};
  QSignalSpy pages(controller.get(), &PrayerTimesController::pageLoaded);
  startAndWait();
  EXPECT_FALSE(controller->hasTimes());
  EXPECT_FALSE(controller->loading());
  // Tells this apart from a location failure: the position was fine, but the date has no times at
  // this place.
  EXPECT_TRUE(controller->calculationFailed());
  EXPECT_EQ(controller->errorText(), QStringLiteral("Prayer times can't be calculated for this place today."));
  EXPECT_FALSE(controller->tickerRunning());
  // The page counts as loaded although the calculation failed, and it is reported once.
  EXPECT_EQ(pages.count(), 1);  // the page with the header enters
}

// A fix that is no place on the earth is a failure of the location.
TEST_F(PrayerTimesControllerTest, AnUnusablePositionIsNoPosition) {
  // NaN makes every ordered comparison false, so a test for values below or above the limits would
  // let it through. It has to be caught before the calculation, which would otherwise be blamed
  // for the failure.
  location.position = GeoPosition{std::nan(""), 10.0};
  startAndWait();
  EXPECT_FALSE(controller->hasTimes());
  EXPECT_FALSE(controller->calculationFailed());
  EXPECT_EQ(controller->errorText(), QStringLiteral("Could not get your location for prayer times."));
}

const QTimeZone kHelsinki("Europe/Helsinki");
const GeoPosition kRovaniemi{66.5039, 25.7294};
const QTimeZone kOslo("Europe/Oslo");
const GeoPosition kTromso{69.6492, 18.9553};

// At Tromso the sun stays below the horizon from 23 November to 18 January:
// no times under either madhab. At Rovaniemi, farther south, it peaks so low
// near the solstice that Asr begins with Dhuhr; those days have times.
struct NoTimesCase {
  const char* name;
  GeoPosition position;
  // Points to one of the zone constants above, which live as long as the program.
  const QTimeZone* zone;
  QDate date;
  const char* madhab;
  bool today;
  // Looked at only when today has times, since a day without them has no schedule to ask.
  bool tomorrow;
};

void PrintTo(const NoTimesCase& c, std::ostream* os) { *os << c.name; }

class DaysWithoutTimes : public PrayerTimesControllerTest, public ::testing::WithParamInterface<NoTimesCase> {};

// The two days are judged separately. On 22 November Tromso has times and the 23rd has none, so
// the first row shows a schedule without tomorrow; the row for the 23rd fails as a whole.
TEST_P(DaysWithoutTimes, ShowWhatTheDayHas) {
  const NoTimesCase& c = GetParam();
  controller->setTimeZone(*c.zone);
  location.position = c.position;
  // Stored before the start, because the controller takes the madhab from the preferences when it
  // starts.
  ASSERT_TRUE(prefs->setString(MadhabStore::kKey, QString::fromLatin1(c.madhab)));
  clock.set(QDateTime(c.date, QTime(10, 0), *c.zone));
  startAndWait();
  EXPECT_EQ(controller->hasTimes(), c.today);
  EXPECT_EQ(controller->calculationFailed(), !c.today);
  if (!c.today) return;
  EXPECT_TRUE(controller->errorText().isEmpty());
  EXPECT_EQ(controller->schedule()->tomorrow().has_value(), c.tomorrow);
  if (c.tomorrow) return;
  // Today's times stand without tomorrow's; after Isha nothing counts down.
  clock.set(controller->schedule()->today().isha.addSecs(60));
  // There is no next prayer to count to, yet the label further down still reads "Fajr (tomorrow)",
  // so a view has to ask hasNextPrayer() and not judge by the label.
  EXPECT_FALSE(controller->hasNextPrayer());
  EXPECT_FALSE(controller->countdownVisible());
  EXPECT_EQ(controller->nextPrayerLabel(), QStringLiteral("Fajr (tomorrow)"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PolarNight, DaysWithoutTimes, ::testing::Values(
    NoTimesCase{"TromsoTheDayBefore", kTromso, &kOslo, QDate(2025, 11, 22), "shafi", true, false},
    NoTimesCase{"TromsoNone", kTromso, &kOslo, QDate(2025, 11, 23), "shafi", false, false},
    NoTimesCase{"TromsoNoneHanafi", kTromso, &kOslo, QDate(2025, 11, 23), "hanafi", false, false},
    NoTimesCase{"TromsoFirstDayBack", kTromso, &kOslo, QDate(2026, 1, 19), "shafi", true, true},
    NoTimesCase{"RovaniemiAsrAtDhuhr", kRovaniemi, &kHelsinki, QDate(2025, 12, 21), "shafi", true, true},
    NoTimesCase{"RovaniemiAsrAtDhuhrHanafi", kRovaniemi, &kHelsinki, QDate(2025, 12, 21), "hanafi", true, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PrayerTimesControllerTest, ADayWithoutTimesKeepsTheMadhabChoice) {
  controller->setTimeZone(kOslo);
  // Moving the scripted position does nothing by itself in this test. Each change of madhab starts
  // a reload, and the reload picks up the new position.
  location.position = kTromso;
  ASSERT_TRUE(prefs->setString(MadhabStore::kKey, QStringLiteral("shafi")));
  clock.set(QDateTime(QDate(2025, 12, 16), QTime(10, 0), kOslo));
  QSignalSpy pages(controller.get(), &PrayerTimesController::pageLoaded);
  startAndWait();
  ASSERT_TRUE(controller->calculationFailed());

  // The other madhab is taken and stored; the sun still does not rise.
  controller->chooseMadhab(QStringLiteral("hanafi"));
  // Waits for the second page and not for the failure flag, which is already set from the first
  // load and would end the wait at once.
  ASSERT_TRUE(test::waitUntil([&] { return pages.count() == 2; }));
  EXPECT_TRUE(controller->calculationFailed());
  EXPECT_EQ(controller->madhab(), AsrMadhab::hanafi);
  // The choice is stored even though the load it started brought no times.
  EXPECT_EQ(prefs->getString(MadhabStore::kKey), QStringLiteral("hanafi"));

  // Reloaded farther south, the day has times.
  location.position = kRovaniemi;
  controller->chooseMadhab(QStringLiteral("shafi"));
  ASSERT_TRUE(test::waitUntil([&] { return controller->hasTimes(); }));
  EXPECT_FALSE(controller->calculationFailed());
  EXPECT_TRUE(controller->errorText().isEmpty());
  EXPECT_TRUE(controller->tickerRunning());

  location.position = kTromso;
  controller->chooseMadhab(QStringLiteral("hanafi"));
  ASSERT_TRUE(test::waitUntil([&] { return controller->calculationFailed(); }));
  // The times from Rovaniemi were valid a moment ago; a failed calculation must clear them and
  // stop the ticker.
  EXPECT_FALSE(controller->hasTimes());  // no earlier times stand
  EXPECT_FALSE(controller->tickerRunning());

  // A failure of the location afterwards is told as such, with "Retry".
  location.position = std::nullopt;
  controller->chooseMadhab(QStringLiteral("shafi"));
  // The flag falls when the location's failure takes the place of the calculation's, and by then
  // the text must already be the new one.
  ASSERT_TRUE(test::waitUntil([&] { return !controller->calculationFailed(); }));
  EXPECT_EQ(controller->errorText(), QStringLiteral("Could not get your location for prayer times."));
}

// Near the solstice at Rovaniemi the sun peaks 0.06° up and Asr begins with
// Dhuhr, at 12:16. Until then Dhuhr is next; from that minute Asr is current,
// Dhuhr passed and Maghrib (13:22) next, and the countdown runs on.
TEST_F(PrayerTimesControllerTest, AsrAtDhuhrsMinute) {
  controller->setTimeZone(kHelsinki);
  location.position = kRovaniemi;
  ASSERT_TRUE(prefs->setString(MadhabStore::kKey, QStringLiteral("shafi")));
  const QDate date(2025, 12, 21);
  // One second before the shared minute, so Dhuhr is still ahead and the countdown stands at its
  // last second.
  clock.set(QDateTime(date, QTime(12, 15, 59), kHelsinki));
  startAndWait();
  ASSERT_TRUE(controller->hasTimes());
  controller->setUse24Hour(true);
  const PrayerDayTimes& today = controller->schedule()->today();
  // Asserted first because everything below rests on Dhuhr and Asr sharing 12:16.
  ASSERT_EQ(today.dhuhr, QDateTime(date, QTime(12, 16), kHelsinki));
  ASSERT_EQ(today.asr, today.dhuhr);
  const PrayerDayModel* rows = controller->rows();
  // Draws the six rows as one letter each: C current, N next, P passed, - none of these. Current
  // is tested first and passed last, so a row with two marks shows the stronger one.
  const auto states = [&] {
    QString out;
    for (int i = 0; i < rows->count(); ++i) {
      const PrayerDayRow& row = rows->at(i);
      out += row.isCurrent  ? QLatin1Char('C')
             : row.isNext   ? QLatin1Char('N')
             : row.isPassed ? QLatin1Char('P')
                            : QLatin1Char('-');
    }
    return out.toStdString();
  };

  // Fajr has passed, Sunrise is current and Dhuhr is next; Asr stays unmarked although it begins
  // in the same minute.
  EXPECT_EQ(states(), "PCN---");
  EXPECT_EQ(rows->at(3).time, QStringLiteral("12:16"));
  EXPECT_EQ(controller->nextPrayerLabel(), QStringLiteral("Dhuhr"));
  EXPECT_TRUE(controller->countdownVisible());
  EXPECT_EQ(controller->countdownText(), QStringLiteral("00:00:01"));

  for (const QTime& time : {QTime(12, 16), QTime(12, 16, 1)}) {
    clock.set(QDateTime(date, time, kHelsinki));
    controller->refresh();
    // Dhuhr goes straight from next to passed and is not current at any tick, because Asr, the
    // later of the two, takes that place.
    EXPECT_EQ(states(), "PPPCN-") << time.toString().toStdString();
    EXPECT_EQ(controller->nextPrayerLabel(), QStringLiteral("Maghrib"));
    EXPECT_EQ(controller->countdownPrayerName(), QStringLiteral("Maghrib"));
    EXPECT_EQ(controller->nextPrayerTimeText(), QStringLiteral("13:22"));
    EXPECT_TRUE(controller->countdownVisible());
    EXPECT_EQ(controller->countdownText(), formatCountdown(clock.now().msecsTo(today.maghrib)));
    // Solar noon (12:15, midway between 11:08 and 13:22) holds first.
    EXPECT_EQ(controller->forbiddenLabel(), QStringLiteral("Summit / solar noon"));
  }
  // The loop left the clock at 12:16:01: one second of the 66 minutes (3960 s) from Asr to Maghrib
  // has gone by.
  EXPECT_DOUBLE_EQ(controller->countdownProgress(), 1.0 / 3960);

  // The noon window runs from 12:10 up to 12:20 and excludes its end, so at 12:20 the window after
  // Asr, in force since 12:16 behind it, comes to the front.
  clock.set(QDateTime(date, QTime(12, 20), kHelsinki));
  EXPECT_TRUE(controller->forbiddenActive());
  EXPECT_EQ(controller->forbiddenLabel(), QStringLiteral("After Asr until sunset"));
  EXPECT_EQ(controller->forbiddenEndText(), QStringLiteral("Ends at 13:22"));
}

// A moment with its local date and the date after it, for days that are not 24 hours long.
struct TomorrowCase {
  const char* name;
  QDateTime now;
  QDate today;
  QDate tomorrow;
};

void PrintTo(const TomorrowCase& c, std::ostream* os) { *os << c.name; }

class Tomorrow : public PrayerTimesControllerTest, public ::testing::WithParamInterface<TomorrowCase> {};

TEST_P(Tomorrow, IsTheNextLocalDate) {
  const TomorrowCase& c = GetParam();
  clock.set(c.now);
  startAndWait();
  ASSERT_TRUE(controller->hasTimes());
  EXPECT_EQ(controller->schedule()->today().dhuhr.date(), c.today);
  EXPECT_EQ(controller->schedule()->tomorrow()->dhuhr.date(), c.tomorrow);
  // Worked out directly for the expected date. Today's Fajr moved on by a day would not do, as the
  // sun's times shift from one date to the next.
  const auto expected = PrayerCalculator::timesFor(
      {51.5074, -0.1278}, c.tomorrow, CalculationParameters::muslimWorldLeague(AsrMadhab::hanafi), kLondon);
  ASSERT_TRUE(expected);
  EXPECT_EQ(controller->schedule()->tomorrow()->fajr, expected->fajr);
  // Adding 24 hours would have picked another date on these days.
  EXPECT_NE(c.now.addSecs(86'400).toTimeZone(kLondon).date(), c.tomorrow);
}

// The day after the first moment lasts 23 hours and the second day 25, so adding 24 hours goes a
// date too far in one case and not far enough in the other. The second moment is built from UTC
// because 23:30 UTC on 26 October is 00:30 in London on the 27th.
INSTANTIATE_TEST_SUITE_P(
    ClockChanges, Tomorrow,
    ::testing::Values(
        // 23:30 before the spring-forward night: +24 h lands on 1 April 00:30.
        TomorrowCase{"BeforeSpringForward", QDateTime(QDate(2024, 3, 30), QTime(23, 30), kLondon), QDate(2024, 3, 30),
                     QDate(2024, 3, 31)},
        // 00:30 summer time on the fall-back day: +24 h is still 27 October.
        TomorrowCase{"FallBackDay",
                     QDateTime::fromMSecsSinceEpoch(
                         QDateTime(QDate(2024, 10, 26), QTime(23, 30), QTimeZone::utc()).toMSecsSinceEpoch(), kLondon),
                     QDate(2024, 10, 27), QDate(2024, 10, 28)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrayerTimesControllerTest, StoredMadhabIsReadAtStart) {
  struct Case {
    std::optional<QString> stored;
    AsrMadhab madhab;
  };
  // The stored text has to match exactly: a capital letter or a leading space makes it unknown,
  // and an unknown or absent value means Hanafi.
  const Case cases[] = {{QStringLiteral("shafi"), AsrMadhab::shafi},
                        {QStringLiteral("Shafi"), AsrMadhab::hanafi},
                        {QStringLiteral("hanafi"), AsrMadhab::hanafi},
                        {QStringLiteral(" shafi"), AsrMadhab::hanafi},
                        {std::nullopt, AsrMadhab::hanafi}};
  for (const Case& c : cases) {
    // An empty optional stands for no stored value, so the key is removed; otherwise the value of
    // the previous round would remain.
    ASSERT_TRUE(c.stored ? prefs->setString(MadhabStore::kKey, *c.stored) : prefs->remove(MadhabStore::kKey));
    PrayerTimesController fresh;
    fresh.setServices(&location, prefs.get(), &clock);
    fresh.setTimeZone(kLondon);
    fresh.start();
    // Checked before any events run: the madhab is known as soon as start() returns, while the
    // times still wait for the location.
    EXPECT_EQ(fresh.madhab(), c.madhab) << (c.stored ? c.stored->toStdString() : "(absent)");
    ASSERT_TRUE(test::waitUntil([&] { return fresh.hasTimes(); }));
    const QTime asr = fresh.schedule()->today().asr.time();
    // The two madhabs put Asr 75 minutes apart on this day, so the time proves that the stored
    // choice reached the calculation.
    EXPECT_EQ(asr, c.madhab == AsrMadhab::shafi ? QTime(17, 25) : QTime(18, 40));
  }
  // A stored number is not a text: Hanafi.
  ASSERT_TRUE(prefs->setInt(MadhabStore::kKey, 1));
  EXPECT_EQ(MadhabStore(prefs.get()).load(), AsrMadhab::hanafi);
}

TEST_F(PrayerTimesControllerTest, ChoosingTheSameMadhabWritesNothingAndDoesNotReload) {
  startAndWait();
  const int callsBefore = location.calls.size();
  QSignalSpy madhabChanged(controller.get(), &PrayerTimesController::madhabChanged);
  // Hanafi is already in force as the default. Choosing it must not count as a change, although
  // nothing is stored yet.
  controller->chooseMadhab(QStringLiteral("hanafi"));
  controller->chooseMadhab(QString());  // dialog closed without a choice
  test::drainEvents();
  EXPECT_FALSE(prefs->contains(MadhabStore::kKey));
  // Not even an empty file may appear, which shows that nothing was written at all.
  EXPECT_FALSE(QFile::exists(prefs->filePath()));
  EXPECT_EQ(location.calls.size(), callsBefore);
  EXPECT_EQ(madhabChanged.count(), 0);

  controller->chooseMadhab(QStringLiteral("shafi"));
  // The choice is stored before chooseMadhab() returns and does not wait for the reload.
  EXPECT_EQ(prefs->getString(MadhabStore::kKey), QStringLiteral("shafi"));
  EXPECT_EQ(controller->madhabLabel(), QStringLiteral("Shafi"));
  // schedule() is read while the reload is still running, so the earlier times have to stand until
  // the new ones replace them. Waiting for hasTimes() would end at once on the old ones.
  ASSERT_TRUE(test::waitUntil([&] { return controller->schedule()->today().asr.time() == QTime(17, 25); }));
  EXPECT_GT(location.calls.size(), callsBefore);
  // A fresh store reads the choice back from the file.
  PreferenceStore reread(prefs->filePath());
  EXPECT_EQ(MadhabStore(&reread).load(), AsrMadhab::shafi);
}

TEST_F(PrayerTimesControllerTest, OnlyTheLatestLoadApplies) {
  struct Case {
    const char* name;
    bool newerFirst;
  };
  for (const Case& c : {Case{"newer answers first", true}, Case{"older answers first", false}}) {
    SCOPED_TRACE(c.name);
    // The previous round stored "shafi". Left in place, it would be read at the start, the choice
    // below would change nothing, and the second load would not begin.
    ASSERT_TRUE(prefs->remove(MadhabStore::kKey));
    FakeLocationService held;
    held.holdPositions = true;
    PrayerTimesController view;
    view.setServices(&held, prefs.get(), &clock);
    view.setTimeZone(kLondon);
    view.start();  // Hanafi load
    ASSERT_TRUE(test::waitUntil([&] { return held.heldCount() == 1; }));
    view.chooseMadhab(QStringLiteral("shafi"));  // Shafi load, while the first is still running
    ASSERT_TRUE(test::waitUntil([&] { return held.heldCount() == 2; }));
    // The start is generation 1 and the choice generation 2; the number tells a late answer that
    // its load is no longer the latest.
    EXPECT_EQ(view.generation(), 2u);

    const GeoPosition london{51.5074, -0.1278};
    // The older load gets another place, so that a stale answer taken by mistake would show in the
    // time of Asr.
    const GeoPosition oslo{59.9139, 10.7522};
    if (c.newerFirst) {
      held.release(1, london);
      // Arrives after the newer load has finished and must not overwrite its times.
      held.release(0, oslo);
    } else {
      held.release(0, oslo);
      // The older answer is usable but out of date, so the view must go on loading and show no
      // times from it.
      EXPECT_FALSE(view.hasTimes());
      EXPECT_TRUE(view.loading());
      held.release(1, london);
    }
    test::drainEvents();
    ASSERT_TRUE(view.hasTimes());
    EXPECT_EQ(view.madhabLabel(), QStringLiteral("Shafi"));
    // 17:25 needs both the Shafi choice and the London position, so it comes out right only if the
    // second load was the one applied.
    EXPECT_EQ(view.schedule()->today().asr, QDateTime(QDate(2024, 6, 21), QTime(17, 25), kLondon));
  }
}

TEST_F(PrayerTimesControllerTest, StartsOnceWhenFirstActive) {
  // Shown, hidden and shown again before any events run: the start queued by the first call must
  // be neither repeated by the third nor cancelled by the second.
  controller->setActive(true);
  controller->setActive(false);
  controller->setActive(true);
  EXPECT_TRUE(location.calls.isEmpty());  // queued until the event loop runs
  ASSERT_TRUE(test::waitUntil([&] { return controller->hasTimes(); }));
  test::drainEvents();
  // The number of "enabled" calls equals the number of loads started, as each flow begins with
  // that question.
  EXPECT_EQ(location.calls.count(QStringLiteral("enabled")), 1);
}

TEST_F(PrayerTimesControllerTest, ResultAfterTheViewIsGoneIsDropped) {
  // Holding the position keeps the load unfinished, so the view can be destroyed in the middle of
  // it.
  location.holdPositions = true;
  controller->start();
  ASSERT_TRUE(test::waitUntil([&] { return location.heldCount() == 1; }));
  // The request is tied to the view: once it is gone, the position has
  // nobody to reach, and the service drops it.
  EXPECT_TRUE(location.heldContextAlive(0));
  controller.reset();
  EXPECT_FALSE(location.heldContextAlive(0));
  // False means that the reply was not called, so nothing runs on the destroyed controller.
  EXPECT_FALSE(location.release(0, GeoPosition{51.5074, -0.1278}));
  test::drainEvents();
}

}  // namespace
}  // namespace kaltor
