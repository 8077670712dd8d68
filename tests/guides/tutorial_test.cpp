// The guide machinery (state table, seen flags over a real preference file,
// card placement, the dot strip's scroll) and the guides' step lists.
#include "guides/guide_steps.h"
#include "guides/tutorial_controller.h"
#include "shell/app_root.h"
#include "shell/guide_hooks.h"
#include "shell/guide_state.h"

#include "common_test_support.h"
#include "platform/preference_store.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kaltor {
namespace {

// Drives a TutorialController through starting, stepping, finishing and aborting against a real
// preference file, checking which guides end up marked as seen and how often the completion
// callback runs. Card placement and the dot strip's scroll are plain functions, checked from
// tables of numbers. The step lists are built with a GuideEnv whose lambdas play a section and its
// open sheets, so a test can run a step's beforeShow and count what it did. The controller gets
// the preferences as a raw pointer, so the store is set before the first start and has to outlive
// it.
TutorialStep plain(const QString& title) { return TutorialStep{title, QString(), QString(), {}, 0}; }

// Members are destroyed in reverse order: the controller, then the store it points to, then the
// folder that holds the store's file. Keep that order when adding members.
class TutorialControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    prefs_ = std::make_unique<PreferenceStore>(dir_.filePath("shared_preferences.json"));
    tutorial_.setPreferences(prefs_.get());
  }
  // Titles count from zero, so the first step is "Step 0" while its spoken place is "Step 1 of 3".
  QList<TutorialStep> steps(int n) {
    QList<TutorialStep> s;
    for (int i = 0; i < n; ++i) s << plain(QStringLiteral("Step %1").arg(i));
    return s;
  }
  QTemporaryDir dir_;
  std::unique_ptr<PreferenceStore> prefs_;
  TutorialController tutorial_{nullptr};
};

TEST_F(TutorialControllerTest, UnforcedStartOfSeenGuideStaysIdleForcedStartIgnoresFlag) {
  // The key is spelled out instead of built with tutorialSeenKey, so a change to the stored name,
  // which would forget the flags users already have, fails here.
  ASSERT_TRUE(prefs_->setBool(QStringLiteral("tutorial_seen_quran"), true));
  QSignalSpy changed(&tutorial_, &TutorialController::changed);
  EXPECT_FALSE(tutorial_.start(TutorialId::quran, steps(3), false));
  EXPECT_FALSE(tutorial_.active());
  // A refused start must be silent: a change signal would make its listeners update for a guide
  // that is not running.
  EXPECT_EQ(changed.count(), 0);
  // Another guide's flag is separate, and a forced start ignores the flag.
  EXPECT_TRUE(tutorial_.start(TutorialId::duas, steps(3), false));
  // The duas guide from the line before is still running, so this start also replaces it; the
  // current id and index 0 below belong to the new guide.
  EXPECT_TRUE(tutorial_.start(TutorialId::quran, steps(3), true));
  EXPECT_TRUE(tutorial_.active());
  EXPECT_EQ(tutorial_.currentTutorialValue(), static_cast<int>(TutorialId::quran));
  EXPECT_EQ(tutorial_.index(), 0);
}

// An empty list is refused even when forced. The finish after it then has no guide to end, so it
// must neither run the callback nor write the flag.
TEST_F(TutorialControllerTest, EmptyStepListDoesNothing) {
  int completions = 0;
  EXPECT_FALSE(tutorial_.start(TutorialId::athkaar, {}, true, [&] { ++completions; }));
  EXPECT_FALSE(tutorial_.active());
  tutorial_.finish();
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tutorial_.isSeen(TutorialId::athkaar));
}

TEST_F(TutorialControllerTest, SkipOnFirstStepMarksSeenAndEndsLikeDone) {
  struct Row {
    const char* name;
    // With three steps, two taps go from index 0 to 2 and the third ends the guide, so 3 stands
    // for Done. With 0 the loop does not run and finish() is called on the first step.
    int nexts;  // "Next" taps before the end
  } rows[] = {{"skip on step 0", 0}, {"done on the last step", 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row leaves the flag set, and this start is unforced, so without the removal the
    // second row would be refused.
    ASSERT_TRUE(prefs_->remove(QStringLiteral("tutorial_seen_athkaar")));
    int completions = 0;
    ASSERT_TRUE(tutorial_.start(TutorialId::athkaar, steps(3), false, [&] { ++completions; }));
    EXPECT_FALSE(tutorial_.hasBack());
    for (int i = 0; i < row.nexts; ++i) tutorial_.next();
    if (row.nexts == 0) tutorial_.finish();
    EXPECT_FALSE(tutorial_.active());
    EXPECT_EQ(tutorial_.count(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tutorial_.isSeen(TutorialId::athkaar));
    // A second store opened on the same path reads the file itself, which shows that the flag
    // reached the disk and not just the memory of prefs_.
    EXPECT_EQ(PreferenceStore(prefs_->filePath()).getBool(QStringLiteral("tutorial_seen_athkaar")), true);
    // A later finish runs nothing again.
    tutorial_.finish();
    EXPECT_EQ(completions, 1);
  }
}

// Starting runs action 0, two nexts run 1 and 2, and going back runs 1 again, which gives 0, 1, 2,
// 1. The previous() on the first step must not run action 0 a second time, or the list would begin
// with 0, 0.
TEST_F(TutorialControllerTest, NextBackAndLastStep) {
  QList<int> ran;
  QList<TutorialStep> s = steps(3);
  for (int i = 0; i < 3; ++i) s[i].beforeShow = [&ran, i] { ran << i; };
  ASSERT_TRUE(tutorial_.start(TutorialId::duas, s, true));
  EXPECT_FALSE(tutorial_.last());
  tutorial_.previous();  // nothing on the first step
  EXPECT_EQ(tutorial_.index(), 0);
  tutorial_.next();
  tutorial_.next();
  EXPECT_TRUE(tutorial_.last());
  EXPECT_TRUE(tutorial_.hasBack());
  tutorial_.previous();  // runs the earlier step's action again
  EXPECT_EQ(tutorial_.index(), 1);
  EXPECT_EQ(ran, (QList<int>{0, 1, 2, 1}));
  EXPECT_EQ(tutorial_.title(), QStringLiteral("Step 1"));
}

// A screen reader is told each step with its place, and on the last that
// Next has become Done.
TEST_F(TutorialControllerTest, TheSpokenStepSaysItsPlaceAndTheLastSaysDone) {
  QList<TutorialStep> s = steps(3);
  // Just the middle step has a description, so the first and last texts also show that an empty
  // one adds no stray full stop or space.
  s[1].description = QStringLiteral("Pick one of the chips.");
  ASSERT_TRUE(tutorial_.start(TutorialId::athkaar, s, true));
  EXPECT_EQ(tutorial_.spokenStep(), QStringLiteral("Step 1 of 3. Step 0"));
  tutorial_.next();
  EXPECT_EQ(tutorial_.spokenStep(), QStringLiteral("Step 2 of 3. Step 1. Pick one of the chips."));
  tutorial_.next();
  EXPECT_EQ(tutorial_.spokenStep(), QStringLiteral("Step 3 of 3. Step 2. Next is now Done"));
  tutorial_.finish();
  EXPECT_EQ(tutorial_.spokenStep(), QString());
}

// The callback of the replaced guide runs inside the second start, before that call returns. The
// later finish belongs to the duas guide alone, so first stays at 1 and the quran flag stays
// unset.
TEST_F(TutorialControllerTest, ReplacedGuideCompletesOnceAndIsNotMarkedSeen) {
  int first = 0;
  int second = 0;
  ASSERT_TRUE(tutorial_.start(TutorialId::quran, steps(4), true, [&] { ++first; }));
  tutorial_.next();
  ASSERT_TRUE(tutorial_.start(TutorialId::duas, steps(2), true, [&] { ++second; }));
  EXPECT_EQ(first, 1);
  // The old guide stood at index 1 of 4; neither its position nor its length may carry over to the
  // new list.
  EXPECT_EQ(tutorial_.index(), 0);
  EXPECT_EQ(tutorial_.count(), 2);
  tutorial_.finish();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(tutorial_.isSeen(TutorialId::quran));
  EXPECT_TRUE(tutorial_.isSeen(TutorialId::duas));
}

// Ending by abort still tells the caller through the callback, but leaves the flag unset, so a
// later unforced start shows the guide again.
TEST_F(TutorialControllerTest, AbortCompletesWithoutMarkingSeen) {
  int completions = 0;
  ASSERT_TRUE(tutorial_.start(TutorialId::quran, steps(4), false, [&] { ++completions; }));
  tutorial_.abort();
  EXPECT_FALSE(tutorial_.active());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tutorial_.isSeen(TutorialId::quran));
}

TEST_F(TutorialControllerTest, DelayedRemeasureOnlyForTheStepStillShown) {
  QList<TutorialStep> s = steps(3);
  s[1].beforeShow = [] {};
  s[1].delayMs = 50;
  s[2].beforeShow = [] {};
  s[2].delayMs = 50;
  ASSERT_TRUE(tutorial_.start(TutorialId::athkaar, s, true));
  // The spy is attached after the start, so it counts signals from the steps that follow.
  QSignalSpy remeasure(&tutorial_, &TutorialController::remeasure);
  tutorial_.next();
  // The re-measurement comes from the event loop after the step's 50 ms, not from within next().
  EXPECT_EQ(remeasure.count(), 0);
  EXPECT_TRUE(remeasure.wait(test::kHangGuardMs));
  // Moving on during the delay drops the earlier step's re-measurement: it
  // was due before the last step's, which is the only one that comes.
  tutorial_.previous();
  // Step 1 is shown again and left at once, so its new 50 ms wait is still pending when step 2
  // begins its own. One signal from the first visit and one from step 2 make 2; a leftover from
  // step 1 would make 3.
  tutorial_.next();
  tutorial_.next();
  ASSERT_TRUE(test::waitUntil([&] { return remeasure.count() >= 2; }));
  test::drainEvents();
  EXPECT_EQ(remeasure.count(), 2);
}

// Taking the request also clears it, so a second take gives kNone and one request cannot open the
// guide twice.
TEST_F(TutorialControllerTest, PendingRequestIsTakenOnce) {
  QSignalSpy requested(&tutorial_, &TutorialController::requested);
  EXPECT_EQ(tutorial_.takePendingRequest(), TutorialController::kNone);
  tutorial_.request(static_cast<int>(TutorialId::duas));
  EXPECT_EQ(requested.count(), 1);
  EXPECT_EQ(tutorial_.takePendingRequest(), static_cast<int>(TutorialId::duas));
  EXPECT_EQ(tutorial_.takePendingRequest(), TutorialController::kNone);
}

// The engine's controller (QML's TutorialController) keeps its seen flags in
// the engine's preferences, those handed in after it was made too, and the
// shell's GuideState, which the sections read, follows whether a guide runs.
TEST_F(TutorialControllerTest, TheEnginesControllerUsesItsPreferencesAndSetsTheGuideState) {
  QQmlEngine engine;
  AppRoot* root = AppRoot::forEngine(&engine);
  TutorialController* tutorial = TutorialController::forEngine(&engine);
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial, TutorialController::create(&engine, nullptr));
  AppServices services;
  services.prefs = prefs_.get();
  // The services arrive after forEngine has made the controller, so the flag checked at the end
  // reaches prefs_ only if the controller picks up preferences set later.
  root->setServices(services);

  GuideState* state = GuideState::forEngine(&engine);
  ASSERT_TRUE(state);
  QSignalSpy changed(state, &GuideState::activeChanged);
  ASSERT_TRUE(tutorial->start(TutorialId::quran, steps(2), false));
  EXPECT_TRUE(state->active());
  tutorial->finish();
  EXPECT_FALSE(state->active());
  // One change for the start and one for the finish; more would mean signals sent without a change
  // of state.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(prefs_->getBool(tutorialSeenKey(TutorialId::quran)), std::optional<bool>(true));
}

// The card sits 12 px from its target, below it when the target's centre is at or above the
// window's middle, otherwise above it. A target from 40 to 80 gives 80 + 12 = 92; one starting at
// 700 gives 700 - 12 - 200 = 488. The tall target ends at 720 and would put the card at 732, so it
// is held at 800 - 200 = 600.
TEST(TutorialCardPlacement, AboveBelowOrCentred) {
  const QSizeF window(400, 800);
  const qreal cardH = 200;
  struct Row {
    const char* name;
    std::optional<QRectF> target;
    TutorialCardPlacement::Mode mode;
    qreal y;
  } rows[] = {
      {"no target: centred", std::nullopt, TutorialCardPlacement::Mode::centred, 300},
      {"target near the top: below it", QRectF(16, 40, 100, 40), TutorialCardPlacement::Mode::below, 92},
      {"target near the bottom: above it", QRectF(16, 700, 100, 40), TutorialCardPlacement::Mode::above, 488},
      {"centre exactly in the middle: below", QRectF(0, 380, 400, 40), TutorialCardPlacement::Mode::below, 432},
      {"centre just below the middle: above", QRectF(0, 381, 400, 40), TutorialCardPlacement::Mode::above, 169},
      {"tall target: kept in the window", QRectF(0, 20, 400, 700), TutorialCardPlacement::Mode::below, 600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto p = placeTutorialCard(row.target, window, cardH);
    EXPECT_EQ(p.mode, row.mode);
    EXPECT_DOUBLE_EQ(p.card.y(), row.y);
    EXPECT_DOUBLE_EQ(p.card.width(), 340);
    // Centred across the window whatever the target's x: (400 - 340) / 2 = 30.
    EXPECT_DOUBLE_EQ(p.card.x(), 30);
  }
  // A narrow window leaves 16 px at each side.
  const auto narrow = placeTutorialCard(std::nullopt, QSizeF(300, 600), 100);
  EXPECT_DOUBLE_EQ(narrow.card.x(), 16);
  // 300 - 2 * 16 = 268, less than the usual 340, so the margins decide the width.
  EXPECT_DOUBLE_EQ(narrow.card.width(), 268);
}

// The expected values fit index * 10 - viewport / 2 + 12, held between 0 and maxExtent. Index 0
// gives -38, raised to 0; index 14 gives 140 - 50 + 12 = 102, lowered to 80, or to 0 when there is
// no extent.
TEST(TutorialStepDots, ScrollTargetIsClamped) {
  struct Row {
    int index;
    qreal viewport;
    qreal maxExtent;
    qreal expected;
  } rows[] = {
      {0, 100, 80, 0},    // below zero
      {10, 100, 80, 62},  // 100 - 50 + 12
      {14, 100, 80, 80},  // past the end
      {14, 100, 0, 0},    // nothing to scroll
  };
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(tutorialDotScrollTarget(row.index, row.viewport, row.maxExtent), row.expected)
        << "index " << row.index;
  }
}

// The guides' actions reach a section only through its hooks.
class GuideStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks_.setSection(GuideHooks::Athkaar);
    // Gives the hooks for the section they are set to and null for another, as if just that one
    // section were on screen.
    env_.hooks = [this](GuideHooks::Section s) { return s == hooks_.section() ? &hooks_ : nullptr; };
    env_.openSheets = [this] { return sheets_; };
    env_.closeTopSheet = [this] {
      --sheets_;
      ++closed_;
    };
  }
  GuideHooks hooks_;
  GuideEnv env_;
  int sheets_ = 0;
  int closed_ = 0;
};

// The count step opens the first item repeated more than once: repeats of 1, 1, 3, 7 give page 2.
// When nothing repeats it asks for page 4 without looking at the length of the list.
TEST_F(GuideStepsTest, AthkaarSixOrSevenStepsAndTheCountStepIndex) {
  struct Row {
    const char* name;
    bool hasSurahs;
    QList<qint64> repeats;
    int count;
    int countStepPage;
  } rows[] = {
      {"surahs, a repeated item", true, {1, 1, 3, 7}, 7, 2},
      {"no surahs, first item repeated", false, {4, 1}, 6, 0},
      {"nothing repeated: item 4", false, {1, 1, 1, 1, 1, 1}, 6, 4},
      {"nothing repeated, fewer items: still 4 (the reader clamps)", true, {1, 1}, 7, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto steps = buildAthkaarTutorialSteps(row.hasSurahs, row.repeats, env_);
    // Fatal on a wrong size, because steps[4] is read below.
    ASSERT_EQ(steps.size(), row.count);
    QStringList titles;
    for (const auto& s : steps) titles << s.title;
    EXPECT_EQ(titles.contains(QStringLiteral("Read Surahs")), row.hasSurahs);
    EXPECT_EQ(titles.first(), QStringLiteral("Welcome to Athkaar"));
    EXPECT_EQ(titles.last(), QStringLiteral("Adjust Font Settings"));
    EXPECT_TRUE(steps[0].targetKey.isEmpty());
    EXPECT_FALSE(steps[0].beforeShow);
    // The count step is at index 4 with and without the surah step, so an extra step placed ahead
    // of it would break this.
    const TutorialStep& count = steps[4];
    EXPECT_EQ(count.title, QStringLiteral("Count Your Recitations"));
    EXPECT_EQ(count.targetKey, QStringLiteral("athkaarCurrentCard"));
    EXPECT_EQ(count.delayMs, 500);
    QSignalSpy pager(&hooks_, &GuideHooks::pagerTo);
    count.beforeShow();
    ASSERT_EQ(pager.count(), 1);
    EXPECT_EQ(pager.at(0).at(0).toInt(), row.countStepPage);
  }
}

TEST_F(GuideStepsTest, QuranAndDuasSheetStepsNeverStackASecondSheet) {
  struct Row {
    GuideHooks::Section section;
    // Index from zero; the trace prints it plus one.
    int step;
  } rows[] = {{GuideHooks::Quran, 6}, {GuideHooks::Quran, 13}, {GuideHooks::Duas, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.section == GuideHooks::Quran ? "quran" : "duas") + " step " +
                 std::to_string(row.step + 1));
    hooks_.setSection(row.section);
    const auto steps =
        hooks_.section() == GuideHooks::Quran ? buildQuranTutorialSteps(2, env_) : buildDuasTutorialSteps(env_);
    int opened = 0;
    // Each lambda plays the section's part by counting a sheet as open as soon as its signal is
    // sent, so openSheets gives 1 when the step runs again.
    auto c1 = QObject::connect(&hooks_, &GuideHooks::openReaderSettings, [&] { ++opened, ++sheets_; });
    auto c2 = QObject::connect(&hooks_, &GuideHooks::pickAutoscrollSpeed, [&] { ++opened, ++sheets_; });
    auto c3 = QObject::connect(&hooks_, &GuideHooks::saveFirstCardToCollection, [&] { ++opened, ++sheets_; });
    sheets_ = 0;
    steps[row.step].beforeShow();
    steps[row.step].beforeShow();  // "Back" to this step runs it again
    // One opening over two runs means that the sheet was kept: closing and reopening it would
    // leave sheets_ at 1 but opened at 2.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sheets_, 1);
    // The lambdas refer to this row's opened, while hooks_ lives on. Left connected, they would
    // write to a variable that is gone and count the next row's sheets twice.
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
  }
  EXPECT_EQ(buildQuranTutorialSteps(2, env_).size(), 15);
  EXPECT_EQ(buildDuasTutorialSteps(env_).size(), 6);
}

// With the hooks set to Athkaar, env_.hooks returns null for the Quran and the duas, so each
// action has to cope with a section that is not there.
TEST_F(GuideStepsTest, ActionsWithoutTheirSectionDoNothing) {
  hooks_.setSection(GuideHooks::Athkaar);  // neither the Quran's nor the duas'
  for (const auto& s : buildQuranTutorialSteps(2, env_) + buildDuasTutorialSteps(env_)) {
    // A step may have no action, like the welcome step, so it is tested before the call.
    if (s.beforeShow) s.beforeShow();
  }
  EXPECT_EQ(closed_, 0);
}

}  // namespace
}  // namespace kaltor
