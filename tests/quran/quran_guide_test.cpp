// The Quran Reader guide over the real Quran screen in an offscreen window:
// its steps open surah 2 and the reader's sheets through the section's hooks,
// and skipping it leaves the surah index with no sheet and no autoscroll.
#include "guides/main_screen_guides.h"
#include "guides/tutorial_controller.h"
#include "platform/app_services.h"
#include "quran/quran_screen_controller.h"
#include "shell/app_root.h"
#include "shell/guide_hooks.h"
#include "shell/sheet_stack.h"

#include "platform/asset_store.h"
#include "drawn_frames.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace kaltor {
namespace {

class QuranGuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::realAssetsPresent()) GTEST_SKIP() << "assets/txt not generated yet";
    test::useProgramStyle();
    store_ = &prefs_.open();
    assets_ = std::make_unique<AssetStore>(test::sourceDir());
    view_ = std::make_unique<QQuickView>();
    AppServices services;
    services.prefs = store_;
    services.assets = assets_.get();
    AppRoot::forEngine(view_->engine())->setServices(services);
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->resize(420, 860);
    view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kaltor/Quran/qml/QuranScreen.qml")));
    for (const auto& e : view_->errors()) ADD_FAILURE() << e.toString().toStdString();
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    // The engine's sheet stack, as the sheets use it.
    QQmlComponent probe(view_->engine());
    probe.setData("import QtQml; import Kaltor.Shell; QtObject { property QtObject s: SheetStack }", QUrl());
    probeObject_.reset(probe.create());
    ASSERT_TRUE(probeObject_) << probe.errorString().toStdString();
    sheets_ = qobject_cast<SheetStack*>(probeObject_->property("s").value<QObject*>());
    ASSERT_TRUE(sheets_);
    tutorial_.setPreferences(store_);
    guides_.setTutorialObject(&tutorial_);
    guides_.setSheets(sheets_);
    QQmlEngine* engine = view_->engine();
    guides_.setHooksLookup([engine](GuideHooks::Section s) { return GuideHooks::find(engine, s); });
  }
  void TearDown() override {
    if (tutorial_.active()) tutorial_.abort();
    probeObject_.reset();
    view_.reset();
  }
  void settle() { test::drawFrames(view_.get()); }
  // Moves one step and waits until its action has had its time.
  void move(bool forward) {
    forward ? tutorial_.next() : tutorial_.previous();
    EXPECT_TRUE(test::waitUntil([&] { return !tutorial_.stepSettling(); }));
    settle();
  }
  // Moves to the step with `index`, each step's action having run whole.
  void goTo(int index) {
    while (tutorial_.index() < index) move(true);
    while (tutorial_.index() > index) move(false);
  }
  QuranScreenController* controller() {
    return view_->rootObject()->property("controller").value<QuranScreenController*>();
  }
  QObject* autoscroll() {
    auto* reader = view_->rootObject()->property("reader").value<QQuickItem*>();
    return reader ? reader->property("autoscroll").value<QObject*>() : nullptr;
  }

  test::TempPrefs prefs_;
  PreferenceStore* store_ = nullptr;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<QQuickView> view_;
  std::unique_ptr<QObject> probeObject_;
  SheetStack* sheets_ = nullptr;
  TutorialController tutorial_{nullptr};
  MainScreenGuides guides_;
};

TEST_F(QuranGuideTest, SkippingAfterStep7ClosesTheSheetStopsAutoscrollAndReturnsToTheIndex) {
  guides_.startQuranGuide(false);
  ASSERT_TRUE(tutorial_.active());
  ASSERT_EQ(tutorial_.count(), 15);
  goTo(3);  // "Autoscroll": surah 2 is open
  EXPECT_EQ(controller()->page()->selectedSurah(), 2);
  goTo(6);  // "Settings Overview": the reader settings sheet
  EXPECT_EQ(sheets_->count(), 1);
  // Back and forth over the sheet's step never stacks a second sheet.
  goTo(7);
  EXPECT_EQ(sheets_->count(), 0);
  goTo(6);
  goTo(5);
  goTo(6);
  EXPECT_EQ(sheets_->count(), 1);
  goTo(10);  // "Pause and Resume": autoscroll runs
  QPointer<QObject> auto_ = autoscroll();
  ASSERT_TRUE(auto_);
  EXPECT_NE(auto_->property("statusName").toString(), QStringLiteral("off"));
  goTo(6);
  ASSERT_EQ(sheets_->count(), 1);
  auto_ = autoscroll();
  ASSERT_TRUE(auto_);
  EXPECT_NE(auto_->property("statusName").toString(), QStringLiteral("off"));

  tutorial_.finish();  // "Skip"
  ASSERT_TRUE(test::waitUntil([&] { return sheets_->count() == 0; }));
  settle();
  EXPECT_FALSE(tutorial_.active());
  EXPECT_EQ(sheets_->count(), 0);
  EXPECT_TRUE(auto_.isNull() || auto_->property("statusName").toString() == QStringLiteral("off"));
  EXPECT_EQ(controller()->page()->selectedSurah(), 0);
  EXPECT_TRUE(tutorial_.isSeen(TutorialId::quran));
  // The bookmark that step 2 wrote stays.
  EXPECT_TRUE(controller()->bookmarks()->isBookmarked(2, 1));
}

}  // namespace
}  // namespace kaltor
