// The home screen's first-section rules and the stored section, over a real
// preference file.
#include "shell/main_screen_controller.h"

#include "platform/preference_store.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kaltor {
namespace {

// The tests read and write the preference file under this key themselves, so it has to be the one
// the controller uses.
constexpr const char* kKey = "athkaar_selected_type";

// Knows only 2 and 114, so a number such as 200 serves as one without a file.
std::optional<QString> fakeCatalog(int number) {
  if (number == 2) return QStringLiteral("002_al_baqara.txt");
  if (number == 114) return QStringLiteral("114_an_naas.txt");
  return std::nullopt;
}

class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("shared_preferences.json");
  }
  std::unique_ptr<PreferenceStore> store() { return std::make_unique<PreferenceStore>(path_); }
  // Reads through a new store on the same path, so the tests check what reached the file and not
  // what the controller's own store holds in memory.
  std::optional<QString> stored() { return store()->getString(kKey); }
  QTemporaryDir dir_;
  QString path_;
};

// A surah number with a file comes before the tab, and the tab before the stored choice. A number
// without a file sets the tab aside as well: 200 with the tab prayer_times and duas stored opens
// duas. The tabs morning and kibla are passed over in favour of the stored value, whereas a stored
// kibla opens prayer times and a stored morning opens athkaar.
TEST_F(MainScreenTest, FirstSectionFromSurahTabOrStoredChoice) {
  struct Row {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    QVariant tab;
    QVariant surah;
    AthkaarType section;
    const char* pendingSurah;
  };
  const Row rows[] = {
      {"nothing stored", nullptr, {}, {}, AthkaarType::athkaar, ""},
      {"stored duas", "duas", {}, {}, AthkaarType::duas, ""},
      {"stored read_quran", "read_quran", {}, {}, AthkaarType::readQuran, ""},
      {"stored prayer_times", "prayer_times", {}, {}, AthkaarType::prayerTimes, ""},
      {"stored after_asr", "after_asr", {}, {}, AthkaarType::athkaar, ""},
      {"stored morning", "morning", {}, {}, AthkaarType::athkaar, ""},
      {"stored kibla", "kibla", {}, {}, AthkaarType::prayerTimes, ""},
      {"stored settings", "settings", {}, {}, AthkaarType::athkaar, ""},
      {"stored label text", "Duas", {}, {}, AthkaarType::athkaar, ""},
      {"tab duas", "prayer_times", QVariant("duas"), {}, AthkaarType::duas, ""},
      {"tab morning ignored", "prayer_times", QVariant("morning"), {}, AthkaarType::prayerTimes, ""},
      {"tab kibla ignored", "duas", QVariant("kibla"), {}, AthkaarType::duas, ""},
      {"tab unknown", nullptr, QVariant("x"), {}, AthkaarType::athkaar, ""},
      {"surah 114", "duas", QVariant("duas"), QVariant(114), AthkaarType::readQuran, "114_an_naas.txt"},
      {"surah 2", nullptr, {}, QVariant(2), AthkaarType::readQuran, "002_al_baqara.txt"},
      {"surah 200", "duas", QVariant("prayer_times"), QVariant(200), AthkaarType::duas, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Clears what the row before left, so that "nothing stored" really means an absent value.
    QFile::remove(path_);
    if (r.stored) {
      ASSERT_TRUE(store()->setString(kKey, QString::fromLatin1(r.stored)));
    }
    // Created after the write above, so that it starts from the row's stored value.
    auto prefs = store();
    MainScreenController c;
    c.setServices(prefs.get(), fakeCatalog);
    // The tab and the surah number are set before start(), which makes the choice from them.
    c.setTab(r.tab);
    c.setSurahNumber(r.surah);
    c.start();
    EXPECT_EQ(c.section(), r.section);
    EXPECT_EQ(c.pendingSurahFile(), QLatin1String(r.pendingSurah));
    // Choosing the first section never stores it.
    EXPECT_EQ(stored(), r.stored ? std::optional<QString>(QString::fromLatin1(r.stored)) : std::nullopt);
  }
}

TEST_F(MainScreenTest, SelectingStoresTheDestination) {
  struct Step {
    int select;
    const char* stored;
    AthkaarType shown;
    bool changeAnnounced;
  };
  const Step steps[] = {
      {static_cast<int>(AthkaarType::duas), "duas", AthkaarType::duas, true},
      {static_cast<int>(AthkaarType::duas), "duas", AthkaarType::duas, false},  // again: stored, no change
      {static_cast<int>(AthkaarType::prayerTimes), "prayer_times", AthkaarType::prayerTimes, true},
      {static_cast<int>(AthkaarType::readQuran), "read_quran", AthkaarType::readQuran, true},
      {static_cast<int>(AthkaarType::athkaar), "athkaar", AthkaarType::athkaar, true},
      {static_cast<int>(AthkaarType::morning), "athkaar", AthkaarType::athkaar, false},  // not a destination
      {42, "athkaar", AthkaarType::athkaar, false},
  };
  auto prefs = store();
  MainScreenController c;
  c.setServices(prefs.get(), fakeCatalog);
  c.start();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.select);
    // With the file gone before each step, a value found afterwards was written by that step. This
    // is how choosing duas a second time is seen to store it again, although no change is
    // announced.
    QFile::remove(path_);
    auto fresh = store();
    c.setServices(fresh.get(), fakeCatalog);
    // Neither value is a destination, so these steps write nothing and the file would stay absent.
    // Storing athkaar, the section shown by then, gives them a value that must still be there
    // afterwards.
    if (s.select == static_cast<int>(AthkaarType::morning) || s.select == 42) {
      ASSERT_TRUE(fresh->setString(kKey, "athkaar"));
    }
    // A new spy for each step starts its count at zero.
    QSignalSpy spy(&c, &MainScreenController::sectionChanged);
    c.selectSection(s.select);
    EXPECT_EQ(c.section(), s.shown);
    EXPECT_EQ(spy.count(), s.changeAnnounced ? 1 : 0);
    EXPECT_EQ(stored(), QString::fromLatin1(s.stored));
    // The controller goes on using the fresh store after this pass, so it is kept alive here. The
    // former store is destroyed only now, when the controller no longer points to it.
    prefs = std::move(fresh);
  }
}

TEST_F(MainScreenTest, SurahOpenedFromAthkaarAndBack) {
  auto prefs = store();
  MainScreenController c;
  c.setServices(prefs.get(), fakeCatalog);
  c.start();
  // The request is kept whole, including the ;12 after the file name. It does not depend on the
  // lookup, as fakeCatalog has no surah 36.
  c.openSurahFromAthkaar("036_yaseen.txt;12");
  EXPECT_EQ(c.section(), AthkaarType::readQuran);
  EXPECT_EQ(c.pendingSurahFile(), QLatin1String("036_yaseen.txt;12"));
  EXPECT_TRUE(c.hasSurahExit());
  EXPECT_EQ(stored(), QLatin1String("read_quran"));

  c.selectSection(static_cast<int>(AthkaarType::readQuran));  // Read Quran again keeps the request
  EXPECT_EQ(c.pendingSurahFile(), QLatin1String("036_yaseen.txt;12"));

  // Going back counts as a choice of its own: athkaar is stored in place of read_quran, so the
  // next start opens there.
  c.exitSurah();
  EXPECT_EQ(c.section(), AthkaarType::athkaar);
  EXPECT_FALSE(c.hasSurahExit());
  EXPECT_EQ(stored(), QLatin1String("athkaar"));

  c.openSurahFromAthkaar("001_al_faatiha.txt");
  c.selectSection(static_cast<int>(AthkaarType::duas));  // another destination clears it
  EXPECT_TRUE(c.pendingSurahFile().isEmpty());
}

TEST_F(MainScreenTest, RailCollapseIsNotStoredAndAFailedWriteKeepsTheChoice) {
  // On Linux, /proc accepts no new directories, even from root, so writing this file fails
  // whatever rights the test runs with.
  PreferenceStore unwritable(QStringLiteral("/proc/kaltor-no-such-dir/shared_preferences.json"));
  MainScreenController c;
  // The empty second argument leaves the controller without a lookup, so start() has to manage
  // without one even though a surah number is set.
  c.setServices(&unwritable, {});
  c.setSurahNumber(2);  // no catalogue: the stored (none) section
  c.start();
  EXPECT_EQ(c.section(), AthkaarType::athkaar);
  EXPECT_FALSE(c.railCollapsed());
  c.toggleRail();
  EXPECT_TRUE(c.railCollapsed());
  c.selectSection(static_cast<int>(AthkaarType::duas));
  EXPECT_EQ(c.section(), AthkaarType::duas);
  // The section on screen changes although the write failed, and the store does not keep the
  // unwritten value in memory either.
  EXPECT_FALSE(unwritable.contains(kKey));
}

}  // namespace
}  // namespace kaltor

#include "content/surah_catalog.h"

namespace kaltor {
namespace {

// The lookup the entry point hands the home screen: the catalogue's file names.
TEST(SurahFilesTest, NumbersFindTheirAssetFiles) {
  // Assigning the real function to the controller's own lookup type makes the build fail if their
  // signatures no longer fit together.
  const MainScreenController::SurahLookup lookup = &SurahCatalog::findFileName;
  struct Row {
    int number;
    const char* file;  // nullptr: none
  };
  // 1 and 114 are the first and last surahs. The numbers just outside, 0 and 115, and those
  // further off must give no file name, since the home screen may be handed a number that does not
  // exist.
  const Row rows[] = {{1, "001_al_faatiha.txt"},
                      {2, "002_al_baqara.txt"},
                      {114, "114_an_naas.txt"},
                      {115, nullptr},
                      {0, nullptr},
                      {200, nullptr},
                      {-1, nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    const auto got = lookup(r.number);
    EXPECT_EQ(got, r.file ? std::optional<QString>(QString::fromLatin1(r.file)) : std::nullopt);
  }
}

}  // namespace
}  // namespace kaltor
