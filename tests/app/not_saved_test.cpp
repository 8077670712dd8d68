// Changes the user makes on a real full disk (a small tmpfs): the write
// fails, the stored value stays, and the snack bar says what could not be
// saved, for each kind of change: a bookmark from a verse marker or the
// bookmark list, the reader settings, the athkaar font, the theme, the Asr
// calculation and a collection.
#include "athkaar/athkaar_preferences.h"
#include "athkaar/athkaar_reader_controller.h"
#include "common_test_support.h"
#include "duas/dua_collections_view_state.h"
#include "full_filesystem.h"
#include "platform/app_services.h"
#include "platform/preference_store.h"
#include "prayer/prayer_times_controller.h"
#include "quran/quran_screen_controller.h"
#include "shell/app_root.h"
#include "shell/snack_bar.h"
#include "shell/theme_mode_notifier.h"

#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kaltor {
namespace {

class NotSavedOnAFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
    prefs = std::make_unique<PreferenceStore>(disk.filePath(QStringLiteral("shared_preferences.json")));
    // What was stored while there was room.
    ASSERT_TRUE(prefs->setValues(
        {{QStringLiteral("quran_bookmarks"), R"([{"surahNumber":2,"verseNumber":7,"surahDisplayName":null}])"},
         {QStringLiteral("dua_collections"), R"([{"id":"1","name":"Daily","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"}])"},
         {QStringLiteral("theme_mode"), "light"}}));
    before = QString::fromUtf8(test::readBytes(prefs->filePath()));
    AppRoot::Services services;
    services.platform.prefs = prefs.get();
    root = AppRoot::install(&engine, QString(), std::move(services));
    test::drainEvents();  // the theme's stored mode is read
    ASSERT_TRUE(disk.fill());
  }
  SnackBar& snackBar() { return *root->snackBar(); }

  test::FullFilesystem disk{"64k"};
  std::unique_ptr<PreferenceStore> prefs;
  QString before;
  QQmlEngine engine;
  AppRoot* root = nullptr;
};

TEST_F(NotSavedOnAFullDisk, EachChangeTheUserMakesSaysSoAndTheStoredValuesStay) {
  QuranScreenController quran(&engine);
  quran.setServices({prefs.get(), nullptr, nullptr, nullptr});
  AthkaarPreferences athkaarFont(prefs.get(), nullptr);
  AthkaarReaderController athkaar(&athkaarFont, nullptr, &engine);
  PrayerTimesController prayer(&engine);
  prayer.setServices(nullptr, prefs.get());
  const struct {
    const char* name;
    std::function<void()> change;
    const char* said;
  } changes[] = {
      {"a verse marker", [&] { quran.bookmarks()->toggle(2, 255); }, "Could not bookmark verse 255"},
      {"the bookmark list", [&] { quran.bookmarks()->remove(2, 7); }, "Could not remove bookmark (v.7)"},
      {"the reader settings",
       [&] { EXPECT_FALSE(quran.settings()->applyReaderSettings(QStringLiteral("amiri"), 30, QStringLiteral("sepia"), 1, true)); },
       "Could not save the reader settings"},
      {"the athkaar font", [&] { EXPECT_FALSE(athkaar.applyFont(QStringLiteral("amiri"), 30)); },
       "Could not save the font settings"},
      {"the theme", [&] { root->themeModeNotifier()->setThemeMode(ThemeModeNotifier::Dark); }, "Could not save the theme"},
      {"the Asr calculation", [&] { prayer.chooseMadhab(QStringLiteral("shafi")); },
       "Could not save the Asr calculation"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    snackBar().clear();
    c.change();
    EXPECT_TRUE(snackBar().isVisible());
    EXPECT_EQ(snackBar().text(), QString::fromLatin1(c.said));
    EXPECT_EQ(snackBar().tone(), SnackBar::Failure);
  }
  EXPECT_EQ(quran.bookmarks()->rowCount(), 1);
  EXPECT_EQ(QString::fromUtf8(test::readBytes(prefs->filePath())), before);
}

// The collections view says so through its own failure messages.
TEST_F(NotSavedOnAFullDisk, ACollectionChangeSaysSo) {
  DuaCollectionsViewState view;
  AppServices services;
  services.prefs = prefs.get();
  view.setServices(services);
  view.componentComplete();
  QSignalSpy snacks(&view, &DuaCollectionsViewState::snack);
  view.createCollection(QStringLiteral("Evening"));
  view.renameCollection(QStringLiteral("1"), QStringLiteral("Morning"));
  ASSERT_EQ(snacks.size(), 2);
  EXPECT_EQ(snacks[0].at(0).toString(), QStringLiteral("Failed to create collection"));
  EXPECT_EQ(snacks[1].at(0).toString(), QStringLiteral("Failed to rename collection"));
  EXPECT_TRUE(snacks[0].at(1).toBool());
  EXPECT_EQ(QString::fromUtf8(test::readBytes(prefs->filePath())), before);
}

}  // namespace
}  // namespace kaltor
