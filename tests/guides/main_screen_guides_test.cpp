// When the home screen starts its guides by itself: each section's
// first-visit wait runs on its own and only while the home screen is on
// screen (not made ahead behind the splash, not under another page). The
// test ends the waits itself, as their timers would.
#include "guides/main_screen_guides.h"
#include "common_test_support.h"
#include "guides/tutorial_controller.h"
#include "shell/guide_hooks.h"
#include "shell/main_screen_controller.h"

#include "content/athkaar_type.h"
#include "platform/preference_store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kaltor {
namespace {

constexpr int kAthkaar = static_cast<int>(AthkaarType::athkaar);
constexpr int kQuran = static_cast<int>(AthkaarType::readQuran);
constexpr int kDuas = static_cast<int>(AthkaarType::duas);
constexpr int kPrayer = static_cast<int>(AthkaarType::prayerTimes);

class MainScreenGuidesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    prefs = std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("shared_preferences.json")));
    screen.setServices(prefs.get(), [](int n) -> std::optional<QString> {
      return n == 2 ? std::optional<QString>(QStringLiteral("002_al_baqara.txt")) : std::nullopt;
    });
    screen.start();
    tutorial.setPreferences(prefs.get());
    athkaarHooks.setGuideData(
        {{QStringLiteral("morningRepeats"), QVariantList{1, 3}}, {QStringLiteral("morningHasSurahs"), false}});
    guides.setHooksLookup([this](GuideHooks::Section section) -> GuideHooks* {
      switch (section) {
        case GuideHooks::Athkaar:
          return &athkaarHooks;
        case GuideHooks::Quran:
          return &quranHooks;
        case GuideHooks::Duas:
          return &duasHooks;
        case GuideHooks::NoSection:
          break;
      }
      return nullptr;
    });
    guides.setScreen(&screen);
    guides.setTutorialObject(&tutorial);
    guides.sectionShown(screen.sectionValue());  // the section view is built with the page
  }
  void TearDown() override {
    if (tutorial.active()) tutorial.abort();
  }

  // A destination tapped: the section changes and its view is built.
  void select(int section) {
    screen.selectSection(section);
    guides.sectionShown(section);
  }
  int running() const { return tutorial.active() ? tutorial.currentTutorialValue() : -1; }

  QTemporaryDir dir;
  std::unique_ptr<PreferenceStore> prefs;
  MainScreenController screen;
  TutorialController tutorial{nullptr};
  GuideHooks athkaarHooks, quranHooks, duasHooks;
  MainScreenGuides guides;
};

TEST_F(MainScreenGuidesTest, NothingWaitsWhileTheScreenIsMadeAheadOrCovered) {
  // Made behind the splash, or a start link shows another page: no wait.
  for (int section : {kAthkaar, kQuran, kDuas}) EXPECT_FALSE(guides.firstVisitWaitRunning(section)) << section;
  select(kDuas);
  EXPECT_FALSE(guides.firstVisitWaitRunning(kDuas));
  select(kAthkaar);

  guides.screenShown(QVariant());
  EXPECT_TRUE(guides.firstVisitWaitRunning(kAthkaar));
  // A page pushed on top before the wait ends: the guide does not show over it.
  guides.screenHidden();
  guides.endFirstVisitWait(kAthkaar);
  EXPECT_EQ(running(), -1);
  EXPECT_FALSE(tutorial.isSeen(static_cast<int>(TutorialId::athkaar)));
}

TEST_F(MainScreenGuidesTest, EachSectionWaitsOnItsOwn) {
  guides.screenShown(QVariant());
  EXPECT_EQ(MainScreenGuides::kFirstVisitDelayMs, 3000);
  // Duas at 0.5 s and back at 1.0 s: the athkaar wait is not restarted or lost.
  select(kDuas);
  EXPECT_TRUE(guides.firstVisitWaitRunning(kDuas));
  EXPECT_TRUE(guides.firstVisitWaitRunning(kAthkaar));
  select(kAthkaar);
  EXPECT_TRUE(guides.firstVisitWaitRunning(kAthkaar));
  guides.endFirstVisitWait(kDuas);  // Duas is no longer shown
  EXPECT_EQ(running(), -1);
  guides.endFirstVisitWait(kAthkaar);
  EXPECT_EQ(running(), static_cast<int>(TutorialId::athkaar));
  tutorial.finish();

  // Quran shown for its full wait starts its guide; a section without a guide waits for nothing.
  select(kPrayer);
  EXPECT_FALSE(guides.firstVisitWaitRunning(kPrayer));
  select(kQuran);
  guides.endFirstVisitWait(kQuran);
  EXPECT_EQ(running(), static_cast<int>(TutorialId::quran));
}

TEST_F(MainScreenGuidesTest, BackFromACoveringPageTheShownSectionWaitsAgain) {
  guides.screenShown(QVariant());
  select(kDuas);
  guides.screenHidden();  // settings pushed on top
  guides.endFirstVisitWait(kDuas);
  EXPECT_EQ(running(), -1);
  EXPECT_FALSE(guides.firstVisitWaitRunning(kDuas));
  guides.screenShown(QVariant());  // and popped
  EXPECT_TRUE(guides.firstVisitWaitRunning(kDuas));
  guides.endFirstVisitWait(kDuas);
  EXPECT_EQ(running(), static_cast<int>(TutorialId::duas));
}

TEST_F(MainScreenGuidesTest, AStoredSectionWaitsFromTheFirstShowing) {
  select(kQuran);  // chosen before the screen is on screen
  EXPECT_FALSE(guides.firstVisitWaitRunning(kQuran));
  guides.screenShown(QVariant());
  EXPECT_TRUE(guides.firstVisitWaitRunning(kQuran));
  guides.endFirstVisitWait(kAthkaar);  // the athkaar wait finds another section
  EXPECT_EQ(running(), -1);
}

TEST_F(MainScreenGuidesTest, AQuranGuideAskedForOverTheQuranSectionClearsTheSurahRequest) {
  screen.openSurahFromAthkaar(QStringLiteral("002_al_baqara.txt;5"));
  guides.sectionShown(kQuran);
  guides.screenShown(QVariant());
  ASSERT_EQ(screen.pendingSurahFile(), QStringLiteral("002_al_baqara.txt;5"));
  tutorial.request(static_cast<int>(TutorialId::quran));
  ASSERT_TRUE(QTest::qWaitFor([&] { return running() == static_cast<int>(TutorialId::quran); }, test::kHangGuardMs));
  EXPECT_EQ(screen.pendingSurahFile(), QString());
  EXPECT_FALSE(screen.hasSurahExit());
  EXPECT_EQ(screen.sectionValue(), kQuran);
}

// A guide runs over the home screen only: a page that covers or replaces it
// (a link) ends the guide, undoing what it opened, without marking it seen,
// and back on screen it is offered again.
TEST_F(MainScreenGuidesTest, LeavingTheScreenEndsItsGuideUnseenAndOffersItAgain) {
  struct Case {
    int section;
    TutorialId guide;
  };
  for (const Case c : {Case{kAthkaar, TutorialId::athkaar}, Case{kQuran, TutorialId::quran}}) {
    SCOPED_TRACE(c.section);
    MainScreenGuides own;
    own.setHooksLookup([this](GuideHooks::Section section) -> GuideHooks* {
      return section == GuideHooks::Athkaar ? &athkaarHooks : section == GuideHooks::Quran ? &quranHooks : nullptr;
    });
    own.setScreen(&screen);
    own.setTutorialObject(&tutorial);
    screen.selectSection(c.section);
    own.sectionShown(c.section);
    own.screenShown(QVariant());
    own.endFirstVisitWait(c.section);
    ASSERT_EQ(running(), static_cast<int>(c.guide));
    ASSERT_EQ(tutorial.index(), 0);
    QSignalSpy closed(&quranHooks, &GuideHooks::closeSurah);

    own.screenHidden();
    EXPECT_EQ(running(), -1);
    EXPECT_FALSE(tutorial.isSeen(static_cast<int>(c.guide)));
    // The Quran guide's completion closes what its steps opened.
    EXPECT_EQ(closed.count(), c.guide == TutorialId::quran ? 1 : 0);

    own.screenShown(QVariant());
    EXPECT_TRUE(own.firstVisitWaitRunning(c.section));
    own.endFirstVisitWait(c.section);
    EXPECT_EQ(running(), static_cast<int>(c.guide));
    // The screen goes away with its guide showing (a link replaced it).
  }
  EXPECT_EQ(running(), -1);
  EXPECT_FALSE(tutorial.isSeen(static_cast<int>(TutorialId::quran)));
}

}  // namespace
}  // namespace kaltor
