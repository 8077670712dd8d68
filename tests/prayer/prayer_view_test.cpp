// The prayer screen's views in a real offscreen window with a scripted
// location service: asking, refused, times shown, and the qibla tab.
#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QCoreApplication>
#include <QFont>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/app_services.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/heading_source.h"
#include "prayer/madhab_store.h"
#include "prayer/prayer_times_controller.h"
#include "prayer_test_support.h"
#include "shell/app_root.h"
#include "temp_prefs.h"

Q_IMPORT_QML_PLUGIN(Kaltor_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kaltor_PrayerPlugin)

namespace kaltor {
namespace {

using test::FakeLocationService;

class PrayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.set(QDateTime(QDate(2024, 6, 21), QTime(10, 0), QTimeZone::systemTimeZone()));
  }
  void TearDown() override {
    window.reset();
    engine.reset();
  }

  void show(HeadingSource* heading = nullptr) {
    AppServices services;
    services.location = &location;
    services.heading = heading;
    services.haptics = &haptics;
    services.clock = &clock;
    services.prefs = prefs;
    engine = std::make_unique<QQmlEngine>();
    AppRoot::forEngine(engine.get())->setServices(services);
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(engine.get());
    component.setData(R"(
      import QtQuick
      import Kaltor.Prayer
      Window {
        width: 420; height: 820; visible: true
        SalahScreen { objectName: "salah"; anchors.fill: parent }
      })",
                      QUrl::fromLocalFile(QStringLiteral(KALTOR_BIN_DIR "/PrayerViewTest.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
  }

  template <typename T = QObject>
  T* find(const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  bool visibleItem(const char* name) {
    QQuickItem* item = findItem(name);
    return item && item->isVisible();
  }
  QString textOf(const char* name) {
    QObject* o = find(name);
    return o ? o->property("text").toString() : QString();
  }

  // An item of the window's tree by name, also inside popups (their items
  // live in the overlay, and are not all QObject children of the window).
  QQuickItem* findItem(const char* name, QQuickItem* from = nullptr) {
    QQuickItem* root = from ? from : window->contentItem();
    if (root->objectName() == QLatin1String(name)) return root;
    for (QQuickItem* child : root->childItems()) {
      if (QQuickItem* found = findItem(name, child)) return found;
    }
    return nullptr;
  }
  // A click in the middle of a named item.
  void click(const char* name) {
    QQuickItem* item = findItem(name);
    ASSERT_TRUE(item) << name;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
  }

  FakeLocationService location;
  PreferenceStore* prefs = nullptr;
  RecordingHaptics haptics;
  FakeClock clock;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
};

TEST_F(PrayerViewTest, AsksThroughTheDialogWhilePermissionIsDenied) {
  location.checkResult = LocationPermission::denied;
  show();
  ASSERT_TRUE(test::waitUntil(
      [&] { return find("locationAccessDialog") && find("locationAccessDialog")->property("visible").toBool(); }));
  EXPECT_TRUE(textOf("locationAccessMessage").startsWith(QStringLiteral("Prayer times are calculated")));
  EXPECT_TRUE(visibleItem("prayerLoading"));
  EXPECT_FALSE(location.calls.contains(QStringLiteral("request")));
}

TEST_F(PrayerViewTest, NotNowShowsTheErrorWithRetry) {
  location.checkResult = LocationPermission::denied;
  show();
  QObject* dialog = nullptr;
  ASSERT_TRUE(test::waitUntil([&] {
    dialog = find("locationAccessDialog");
    return dialog && dialog->property("visible").toBool();
  }));
  QMetaObject::invokeMethod(dialog, "finish", Q_ARG(bool, false));
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerError"); }));
  EXPECT_EQ(textOf("prayerErrorText"), QStringLiteral("Location permission is required for prayer times."));
  EXPECT_TRUE(visibleItem("prayerRetry"));
  EXPECT_FALSE(visibleItem("prayerPage"));
}

TEST_F(PrayerViewTest, ShowsTheDaysTimes) {
  show();
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerPage"); }));
  EXPECT_FALSE(visibleItem("prayerLoading"));
  EXPECT_EQ(textOf("madhabLabel"), QStringLiteral("Hanafi"));
  // The madhab dialog's title is drawn in the app's face, as its options are.
  QObject* dialog = find("madhabDialog");
  ASSERT_TRUE(dialog);
  auto* title = dialog->property("header").value<QQuickItem*>();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->property("font").value<QFont>().family(),
            find("madhabLabel")->property("font").value<QFont>().family());
  auto* list = find<QQuickItem>("dayList");
  ASSERT_TRUE(list);
  // The six rows, once the layout has settled.
  EXPECT_TRUE(test::waitUntil([&] { return list->height() > 6 * 40; })) << list->height();
  EXPECT_TRUE(textOf("countdownText").contains(QLatin1Char(':')));
  // The qibla view has not started: its tab was never shown.
  EXPECT_EQ(location.calls.count(QStringLiteral("enabled")), 1);
}

// A tick changes the rows in place: the row items stay, and each shows the
// state of its row after the tick.
TEST_F(PrayerViewTest, TicksKeepTheRowItems) {
  show();
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerPage"); }));
  auto* view = find("prayerTimesView");
  ASSERT_TRUE(view);
  auto* controller = view->property("controller").value<PrayerTimesController*>();
  ASSERT_TRUE(controller);
  // The delegates are children of the list's column in the item tree.
  const auto rowItems = [&] {
    QList<QQuickItem*> items;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
      if (item->objectName() == QLatin1String("prayerDayRow")) items << item;
      for (QQuickItem* child : item->childItems()) collect(child);
    };
    collect(window->contentItem());
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return items;
  };
  const auto currentShown = [&] {
    for (QQuickItem* row : rowItems())
      if (row->property("isCurrent").toBool()) return row->property("name").toString();
    return QString();
  };
  const QList<QQuickItem*> before = rowItems();
  ASSERT_EQ(before.size(), 6);
  QList<QPointer<QQuickItem>> watched(before.begin(), before.end());
  const auto allAlive = [&] {
    return std::all_of(watched.begin(), watched.end(), [](const auto& p) { return !p.isNull(); });
  };
  const QString currentBefore = currentShown();
  EXPECT_FALSE(currentBefore.isEmpty());

  clock.set(clock.now().addSecs(1));
  controller->refresh();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(allAlive());
  EXPECT_EQ(rowItems(), before);
  EXPECT_EQ(currentShown(), currentBefore);

  // Six hours on, another prayer is current.
  clock.set(clock.now().addSecs(6 * 3600));
  controller->refresh();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(allAlive());
  EXPECT_EQ(rowItems(), before);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(before[i]->property("name").toString(), controller->rows()->at(i).name);
    EXPECT_EQ(before[i]->property("isCurrent").toBool(), controller->rows()->at(i).isCurrent) << i;
    EXPECT_EQ(before[i]->property("isNext").toBool(), controller->rows()->at(i).isNext) << i;
  }
  EXPECT_NE(currentShown(), currentBefore);
}

TEST_F(PrayerViewTest, QiblaTabStartsOnceAndShowsTheBearing) {
  DesktopHeadingSource heading;
  show(&heading);
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerPage"); }));
  auto* salah = find("salah");
  ASSERT_TRUE(salah);
  salah->setProperty("selectedTab", 1);
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("qiblaCompass"); }));
  EXPECT_EQ(textOf("bearingText"), QStringLiteral("Qibla: 119.0\u00B0"));
  EXPECT_EQ(textOf("headingText"), QStringLiteral("N 0\u00B0"));  // the desktop compass never reports
  EXPECT_EQ(textOf("qiblaStatus"), QStringLiteral("Point your device toward the Qibla"));
  salah->setProperty("selectedTab", 0);
  salah->setProperty("selectedTab", 1);
  test::drainEvents();
  EXPECT_EQ(location.calls.count(QStringLiteral("enabled")), 2);  // one per view
}

// Only the shown tab's glows step, and only while their picture is on screen.
TEST_F(PrayerViewTest, GlowsRunOnlyWhereShown) {
  DesktopHeadingSource heading;
  location.enabled = false;
  show(&heading);
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerError"); }));
  auto running = [&](const char* name) {
    QObject* timer = find(name);
    return timer && timer->property("running").toBool();
  };
  ASSERT_TRUE(find("prayerGlowTimer"));
  EXPECT_FALSE(running("prayerGlowTimer"));  // "Location services are disabled."

  location.enabled = true;
  QMetaObject::invokeMethod(find("prayerRetry"), "clicked");
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerPage"); }));
  EXPECT_TRUE(running("prayerGlowTimer"));
  EXPECT_FALSE(running("qiblaGlowTimer"));

  auto* salah = find("salah");
  ASSERT_TRUE(salah);
  salah->setProperty("selectedTab", 1);
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("qiblaCompass"); }));
  EXPECT_TRUE(running("qiblaGlowTimer"));
  EXPECT_FALSE(running("prayerGlowTimer"));
  salah->setProperty("selectedTab", 0);
  EXPECT_FALSE(running("qiblaGlowTimer"));
  EXPECT_TRUE(running("prayerGlowTimer"));
}

// At Tromso on 16 December the sun does not rise: no times today. The screen
// says so under its header, offers no "Retry", and the madhab can still be
// changed; a reload where the sun rises gives times.
TEST_F(PrayerViewTest, ADayWithoutTimesKeepsTheMadhabChoice) {
  test::TempPrefs file;
  prefs = &file.open();
  ASSERT_TRUE(prefs->setString(MadhabStore::kKey, QStringLiteral("shafi")));
  location.position = GeoPosition{69.6492, 18.9553};
  clock.set(QDateTime(QDate(2025, 12, 16), QTime(10, 0), QTimeZone::systemTimeZone()));
  show();
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerNoTimes"); }));
  EXPECT_EQ(textOf("prayerNoTimesText"), QStringLiteral("Prayer times can't be calculated for this place today."));
  EXPECT_TRUE(visibleItem("prayerPage"));
  EXPECT_FALSE(visibleItem("prayerError"));
  EXPECT_FALSE(visibleItem("prayerRetry"));
  EXPECT_FALSE(visibleItem("dayList"));
  EXPECT_FALSE(visibleItem("countdownBlock"));
  EXPECT_EQ(textOf("madhabLabel"), QStringLiteral("Shafi"));
  // The header enters as on a day with times.
  ASSERT_TRUE(
      test::waitUntil([&] { return find<QQuickItem>("madhabRow")->parentItem()->parentItem()->opacity() == 1; }));

  // The other madhab is taken; the sun still does not rise.
  auto* view = find("prayerTimesView");
  ASSERT_TRUE(view);
  auto* controller = view->property("controller").value<PrayerTimesController*>();
  ASSERT_TRUE(controller);
  QSignalSpy pages(controller, &PrayerTimesController::pageLoaded);
  const auto chooseMadhab = [&](const char* option) {
    click("madhabRow");
    ASSERT_TRUE(test::waitUntil([&] { return visibleItem(option); }));
    test::drainEvents();
    click(option);
  };
  chooseMadhab("madhabOption_hanafi");
  ASSERT_TRUE(test::waitUntil([&] { return pages.count() == 1; }));
  test::drainEvents();
  EXPECT_TRUE(visibleItem("prayerNoTimes"));
  EXPECT_FALSE(visibleItem("prayerRetry"));
  EXPECT_EQ(textOf("madhabLabel"), QStringLiteral("Hanafi"));
  EXPECT_EQ(prefs->getString(MadhabStore::kKey), QStringLiteral("hanafi"));

  // Reloaded farther south, where the sun peaks 0.2° up, the day has times.
  location.position = GeoPosition{66.5039, 25.7294};
  chooseMadhab("madhabOption_shafi");
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("dayList"); }));
  EXPECT_FALSE(visibleItem("prayerNoTimes"));
  EXPECT_EQ(textOf("madhabLabel"), QStringLiteral("Shafi"));
}

// The Asr rule is a keyboard control: Tab reaches it, Enter opens its
// dialog on the rule in use, the arrow keys go to the other choice without
// choosing it, Enter chooses, and the keys come back to the rule.
TEST_F(PrayerViewTest, TheAsrRuleIsChosenWithTheKeyboard) {
  test::TempPrefs file;
  prefs = &file.open();
  ASSERT_TRUE(prefs->setString(MadhabStore::kKey, QStringLiteral("shafi")));
  show();
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("dayList"); }));
  window->requestActivate();
  ASSERT_TRUE(test::waitUntil([&] { return window->isActive(); }));
  QQuickItem* choice = findItem("madhabChoice");
  ASSERT_TRUE(choice);
  const auto tabTo = [&](QQuickItem* target) {
    for (int i = 0; i < 20 && window->activeFocusItem() != target; ++i) QTest::keyClick(window.get(), Qt::Key_Tab);
    return window->activeFocusItem() == target;
  };
  ASSERT_TRUE(tabTo(choice)) << "the focus is on " << qPrintable(window->activeFocusItem()->objectName());
  QTest::keyClick(window.get(), Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("madhabOption_hanafi"); }));
  test::drainEvents();
  // The dialog opens on the rule in use.
  ASSERT_TRUE(test::waitUntil([&] { return window->activeFocusItem() == findItem("madhabOption_shafi"); }));
  QTest::keyClick(window.get(), Qt::Key_Up);
  ASSERT_TRUE(test::waitUntil([&] { return window->activeFocusItem() == findItem("madhabOption_hanafi"); }));
  EXPECT_EQ(prefs->getString(MadhabStore::kKey), QStringLiteral("shafi"));
  EXPECT_TRUE(visibleItem("madhabOption_hanafi"));
  QTest::keyClick(window.get(), Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return prefs->getString(MadhabStore::kKey) == QStringLiteral("hanafi"); }));
  EXPECT_TRUE(test::waitUntil([&] { return textOf("madhabLabel") == QStringLiteral("Hanafi"); }));
  EXPECT_TRUE(test::waitUntil([&] { return window->activeFocusItem() == choice; }));
}

// A position that cannot be had is told as such, with "Retry".
TEST_F(PrayerViewTest, NoPositionOffersRetry) {
  location.position = std::nullopt;
  show();
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("prayerError"); }));
  EXPECT_EQ(textOf("prayerErrorText"), QStringLiteral("Could not get your location for prayer times."));
  EXPECT_TRUE(visibleItem("prayerRetry"));
  EXPECT_FALSE(visibleItem("prayerPage"));
}

TEST_F(PrayerViewTest, QiblaWithoutACompassStreamSaysSo) {
  show(nullptr);
  auto* salah = find("salah");
  ASSERT_TRUE(salah);
  salah->setProperty("selectedTab", 1);
  ASSERT_TRUE(test::waitUntil([&] { return visibleItem("qiblaError"); }));
  EXPECT_EQ(textOf("qiblaErrorText"), QStringLiteral("Kibla finder is only available on Android and iOS."));
}

}  // namespace
}  // namespace kaltor
