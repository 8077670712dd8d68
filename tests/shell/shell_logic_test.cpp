// The shell's small tables: sections, widths, theme mode, text scale,
// version, icons, the snack-bar queue and the sheet stack.
#include "content/athkaar_type.h"
#include "shell/app_theme.h"
#include "shell/athkaar_type_info.h"
#include "shell/breakpoints.h"
#include "shell/icons.h"
#include "shell/platform_appearance.h"
#include "shell/sheet_stack.h"
#include "shell/snack_bar.h"
#include "shell/splash_sequence.h"
#include "shell/theme_mode_notifier.h"
#include "shell/version.h"

#include "platform/preference_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QDirIterator>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace kaltor {
namespace {

// ---- AthkaarType ---------------------------------------------------------

TEST(AthkaarTypeTest, KeysLabelsAndOrder) {
  // The row order is part of the test: row i must be both entry i of kAllAthkaarTypes and the
  // enumerator with value i. Inserting a type in the middle therefore shifts all the rows after
  // it.
  struct Row {
    AthkaarType type;
    const char* key;
    const char* label;
  };
  const Row rows[] = {
      {AthkaarType::athkaar, "athkaar", "Athkaar"},
      {AthkaarType::morning, "morning", "Morning"},
      {AthkaarType::evening, "evening", "Evening"},
      {AthkaarType::readQuran, "read_quran", "Read Quran"},
      {AthkaarType::afterZohr, "after_zohr", "After Zohr"},
      {AthkaarType::afterAsr, "after_asr", "After Asr"},
      {AthkaarType::afterEsha, "after_esha", "After Esha"},
      {AthkaarType::duas, "duas", "Duas"},
      {AthkaarType::kibla, "kibla", "Kibla"},
      {AthkaarType::prayerTimes, "prayer_times", "Prayer Times"},
  };
  ASSERT_EQ(std::size(rows), kAllAthkaarTypes.size());
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].key);
    EXPECT_EQ(kAllAthkaarTypes[i], rows[i].type);
    EXPECT_EQ(static_cast<size_t>(rows[i].type), i);
    EXPECT_EQ(athkaarTypeKey(rows[i].type), QLatin1String(rows[i].key));
    EXPECT_EQ(athkaarTypeLabel(rows[i].type), QLatin1String(rows[i].label));
    // The way back from the key, so a key written out with athkaarTypeKey can be read in again.
    EXPECT_EQ(athkaarTypeFromKey(QString::fromLatin1(rows[i].key)), rows[i].type);
  }
  // These two share an icon on purpose of the table below, where 0xF339 stands twice.
  EXPECT_EQ(athkaarTypeIcon(AthkaarType::afterZohr), athkaarTypeIcon(AthkaarType::afterAsr));
  // The Parts' code points, each drawn through the one icon table.
  const char32_t icons[] = {0xEEA9, 0xF4BC, 0xF215, 0xF1C2, 0xF339, 0xF339, 0xF214, 0xEEAF, 0xF037, 0xF0636};
  // The second check makes sure the code point also has a row in the icon table; without one there
  // would be no glyph name to draw it by.
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(athkaarTypeIcon(rows[i].type), icons[i]) << rows[i].key;
    EXPECT_NE(Icons::entry(icons[i]), nullptr) << rows[i].key;
  }
}

// Near misses of real keys: wrong case, the label, the enumerator's name, a trailing space. None
// is trimmed or folded, and the empty string gives no type either.
TEST(AthkaarTypeTest, FromKeyMatchesExactKeysOnly) {
  for (const char* text :
       {"", "Duas", "Read Quran", "readQuran", "read_quran ", "DUAS", "settings", "AthkaarType.duas"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(athkaarTypeFromKey(QString::fromLatin1(text)).has_value());
  }
}

// ---- Breakpoints -----------------------------------------------------------

TEST(BreakpointsTest, WidthTestsAtTheLimits) {
  // Narrow means below 1100, desktop from 1024 up to but not including 1440, large from 1440. The
  // first two overlap, so a width of 1050 is narrow and desktop at once. The half-pixel rows show
  // that widths are not rounded: 1023.5 is still compact.
  struct Row {
    double width;
    bool narrow, desktop, large;
    const char* responsive;  // with no large-desktop value given
    const char* responsiveWithLarge;
  };
  const Row rows[] = {
      {375, true, false, false, "compact", "compact"},    {1023, true, false, false, "compact", "compact"},
      {1023.5, true, false, false, "compact", "compact"}, {1024, true, true, false, "regular", "regular"},
      {1050, true, true, false, "regular", "regular"},    {1099, true, true, false, "regular", "regular"},
      {1099.5, true, true, false, "regular", "regular"},  {1100, false, true, false, "regular", "regular"},
      {1439, false, true, false, "regular", "regular"},   {1440, false, false, true, "regular", "large"},
      {2560, false, false, true, "regular", "large"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    EXPECT_EQ(Breakpoints::narrow(r.width), r.narrow);
    EXPECT_EQ(Breakpoints::wideLayout(r.width), !r.narrow);
    EXPECT_EQ(Breakpoints::desktop(r.width), r.desktop);
    EXPECT_EQ(Breakpoints::largeDesktopWidth(r.width), r.large);
    // No width in the table counts as a tablet, so the "tablet" value passed to responsive() below
    // is never the one returned.
    EXPECT_FALSE(Breakpoints::tablet(r.width));
    // Without a large value, widths from 1440 fall back to the regular one; the next call passes
    // it and gets "large" there.
    EXPECT_EQ(Breakpoints::responsive(r.width, "regular", "compact", "tablet").toString(), QLatin1String(r.responsive));
    EXPECT_EQ(Breakpoints::responsive(r.width, "regular", "compact", "tablet", "large").toString(),
              QLatin1String(r.responsiveWithLarge));
  }
}

// ---- Theme mode ------------------------------------------------------------

class ThemeModeTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts in an empty directory of its
  // own. A failed ASSERT here keeps the test body from running with an unusable path.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("shared_preferences.json"));
  }
  // Each call opens a separate store on the same file, which lets a test check what reached the
  // disk and not just what another store holds in memory. The caller owns the store and must keep
  // it alive for as long as a notifier uses the raw pointer.
  std::unique_ptr<PreferenceStore> openStore() { return std::make_unique<PreferenceStore>(path_); }
  // Removes the directory and the preferences file in it when the fixture is destroyed.
  QTemporaryDir dir_;
  QString path_;
};

TEST_F(ThemeModeTest, LoadReadsTheStoredMode) {
  struct Row {
    const char* stored;  // nullptr: nothing stored
    ThemeModeNotifier::Mode expected;
    // How often themeModeChanged is sent by load(). Any stored text counts once, even "system",
    // which changes nothing, and unknown text such as "Dark" or "night", which is read as System.
    // Only a missing value stays silent.
    int announcements;
  };
  const Row rows[] = {
      {nullptr, ThemeModeNotifier::System, 0}, {"light", ThemeModeNotifier::Light, 1},
      {"dark", ThemeModeNotifier::Dark, 1},    {"system", ThemeModeNotifier::System, 1},
      {"Dark", ThemeModeNotifier::System, 1},  {"night", ThemeModeNotifier::System, 1},
      {"", ThemeModeNotifier::System, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored ? r.stored : "(none)");
    // All rows share one path, so the previous row's value would otherwise still be there, and a
    // row that stores nothing would prove nothing.
    QFile::remove(path_);
    {
      // The inner scope ends this store before the one under test is opened, so the notifier can
      // only see what was written to the file.
      auto seed = openStore();
      if (r.stored) {
        ASSERT_TRUE(seed->setString(QStringLiteral("theme_mode"), QString::fromLatin1(r.stored)));
      }
    }
    auto store = openStore();
    // The notifier gets a function that returns the store, not the store itself. Here it is called
    // no earlier than the test needs; store is declared first and so outlives the notifier.
    ThemeModeNotifier notifier([&] { return store.get(); });
    EXPECT_EQ(notifier.themeMode(), ThemeModeNotifier::System);  // before the load
    QSignalSpy spy(&notifier, &ThemeModeNotifier::themeModeChanged);
    notifier.load();
    EXPECT_EQ(notifier.themeMode(), r.expected);
    EXPECT_EQ(spy.count(), r.announcements);
  }
}

// A number under the key is treated like an absent value, with no signal, whereas unknown text
// does send one.
TEST_F(ThemeModeTest, AStoredValueOfAnotherTypeCountsAsNone) {
  {
    auto seed = openStore();
    ASSERT_TRUE(seed->setInt(QStringLiteral("theme_mode"), 2));
  }
  auto store = openStore();
  ThemeModeNotifier notifier([&] { return store.get(); });
  QSignalSpy spy(&notifier, &ThemeModeNotifier::themeModeChanged);
  notifier.load();
  EXPECT_EQ(notifier.themeMode(), ThemeModeNotifier::System);
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(ThemeModeTest, SetThemeModeAnnouncesAndWritesThrough) {
  struct Row {
    ThemeModeNotifier::Mode mode;
    const char* written;
  };
  const Row rows[] = {
      {ThemeModeNotifier::Light, "light"}, {ThemeModeNotifier::Dark, "dark"}, {ThemeModeNotifier::System, "system"}};
  auto store = openStore();
  ThemeModeNotifier notifier([&] { return store.get(); });
  // Has to come first: before load() the notifier has no store, and setMode() would return false
  // without writing.
  notifier.load();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.written);
    // A new spy for each row, so the count covers that row's change only. The modes are ordered so
    // that each differs from the one before, beginning with the System mode left by the empty
    // store.
    QSignalSpy spy(&notifier, &ThemeModeNotifier::themeModeChanged);
    EXPECT_TRUE(notifier.setMode(r.mode));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(notifier.themeMode(), r.mode);
    // The file on disk holds it: a fresh store reads it back.
    EXPECT_EQ(openStore()->getString(QStringLiteral("theme_mode")), QString::fromLatin1(r.written));
  }
}

// The result of setMode() tells whether the mode was kept, not whether it was applied. In all
// three cases below it returns false and themeMode() still gives the new mode.
TEST_F(ThemeModeTest, BeforeTheLoadOrWithAFailingStoreTheModeHoldsForThisRunOnly) {
  auto store = openStore();
  ThemeModeNotifier early([&] { return store.get(); });
  EXPECT_FALSE(early.setMode(ThemeModeNotifier::Dark));  // the store was not obtained yet
  EXPECT_EQ(early.themeMode(), ThemeModeNotifier::Dark);
  // Looks through a new store, so it checks the file and not the memory of the first one.
  EXPECT_FALSE(openStore()->contains(QStringLiteral("theme_mode")));

  // The store function itself may return null. load() then leaves System without a signal, and a
  // later setMode() works in memory alone.
  ThemeModeNotifier noStore([] { return static_cast<PreferenceStore*>(nullptr); });
  QSignalSpy spy(&noStore, &ThemeModeNotifier::themeModeChanged);
  noStore.load();
  EXPECT_EQ(noStore.themeMode(), ThemeModeNotifier::System);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_FALSE(noStore.setMode(ThemeModeNotifier::Light));
  EXPECT_EQ(noStore.themeMode(), ThemeModeNotifier::Light);

  // A store whose file cannot be written: the mode is in force, nothing is kept.
  PreferenceStore unwritable(QStringLiteral("/proc/kaltor-no-such-dir/shared_preferences.json"));
  // Unlike the two cases above there is a store and it has been loaded; it is the write that
  // fails, since no directory can be created under /proc.
  ThemeModeNotifier failing([&] { return &unwritable; });
  failing.load();
  EXPECT_FALSE(failing.setMode(ThemeModeNotifier::Dark));
  EXPECT_EQ(failing.themeMode(), ThemeModeNotifier::Dark);
}

// The platform's scheme decides only in System mode. The last two rows set it against the chosen
// mode, Light on a dark platform and Dark on a light one, and the chosen mode wins.
TEST(AppThemeTest, DarkFollowsModeAndPlatformScheme) {
  struct Row {
    ThemeModeNotifier::Mode mode;
    bool systemDark;
    bool dark;
    const char* onSurface;
  };
  const Row rows[] = {{ThemeModeNotifier::System, false, false, "#212121"},
                      {ThemeModeNotifier::System, true, true, "#e1e1e1"},
                      {ThemeModeNotifier::Light, true, false, "#212121"},
                      {ThemeModeNotifier::Dark, false, true, "#e1e1e1"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    AppTheme theme(nullptr);
    theme.setSystemDark(r.systemDark);
    theme.setThemeMode(r.mode);
    EXPECT_EQ(theme.dark(), r.dark);
    EXPECT_EQ(theme.onSurface().name(), QLatin1String(r.onSurface));
    EXPECT_EQ(theme.appBarBackground().name(), QLatin1String(r.dark ? "#121212" : "#2196f3"));
  }
}

TEST(AppThemeTest, TypeScaleFollowsTheTextScale) {
  AppTheme theme(nullptr);
  // Holds the theme by reference and reads textScale() at each call, so the same helper returns
  // the larger fonts once the scale is changed further down.
  const auto font = [&theme](const char* role) { return theme.roleFont(QString::fromLatin1(role), theme.textScale()); };
  EXPECT_EQ(font("displayLarge").pixelSize(), 57);
  EXPECT_EQ(font("displayLarge").weight(), QFont::Normal);
  EXPECT_DOUBLE_EQ(font("displayLarge").letterSpacing(), -0.25);
  EXPECT_EQ(font("titleMedium").weight(), QFont::Medium);
  EXPECT_EQ(font("labelSmall").pixelSize(), 11);
  EXPECT_EQ(font("titleLarge").family(), QLatin1String("Inter"));
  // The theme limits the factor itself, so a caller may pass the platform's value as it is.
  theme.setTextScale(1.5);  // clamped to 1.2
  EXPECT_DOUBLE_EQ(theme.textScale(), 1.2);
  EXPECT_EQ(font("bodyLarge").pixelSize(), 19);  // 16 x 1.2 = 19.2
}

// Usable factors are held between 0.8 and 1.2, both included. Zero, negative numbers, NaN and
// infinity are not moved to the nearest limit but replaced by 1.0: infinity gives 1.0 and not 1.2.
// NaN needs its own test in any clamp, because each comparison with it is false.
TEST(TextScaleTest, ClampsThePlatformFactor) {
  struct Row {
    double platform;
    double expected;
  };
  const Row rows[] = {{1.5, 1.2},
                      {0.5, 0.8},
                      {1.1, 1.1},
                      {1.0, 1.0},
                      {0.8, 0.8},
                      {1.2, 1.2},
                      {0.0, 1.0},
                      {-2, 1.0},
                      {std::numeric_limits<double>::quiet_NaN(), 1.0},
                      {std::numeric_limits<double>::infinity(), 1.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.platform);
    EXPECT_DOUBLE_EQ(clampTextScale(r.platform), r.expected);
  }
}

// ---- Version --------------------------------------------------------------

TEST(VersionTest, ProductVersionUpToThePlus) {
  struct Row {
    std::optional<QString> product;
    const char* expected;
  };
  const Row rows[] = {
      {QStringLiteral("1.3.3+20"), "1.3.3"},
      {QStringLiteral("1.3.3"), "1.3.3"},
      {QStringLiteral("2.0.0+1+2"), "2.0.0"},
      {QStringLiteral("+20"), ""},
      {QString(), ""},
      {std::nullopt, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.product.value_or(QStringLiteral("(absent)")).toStdString());
    EXPECT_EQ(versionFromProductVersion(r.product), QLatin1String(r.expected));
  }
  // Tied to the version of this build: when the product version is raised, this text has to be
  // changed with it.
  EXPECT_EQ(versionFromProductVersion(buildProductVersion()), QLatin1String("1.3.3"));
}

// ---- Icons ----------------------------------------------------------------

TEST(IconsTest, CodePointsDrawTheirGlyphThroughTheLigatureTable) {
  // A small table in a temporary file, so the result does not depend on the bundled font.
  QTemporaryDir dir;
  const QString path = dir.filePath("icons.json");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The first four entries show the accepted spellings of a code point: a decimal number (59576 is
  // 0xE8B8), bare hex digits, and hex after "0x" or "U+". The other three are text that is no hex
  // number, zero, and a list.
  f.write(R"({"settings": 59576, "search": "e8b6", "refresh": "0xE5D5", "mosque": "U+EA12",
              "bad": "zz", "zero": 0, "list": [1]})");
  // Closing writes out what QFile still buffers; loadTable() opens the file by its path and might
  // otherwise find it incomplete.
  f.close();
  Icons icons(nullptr);
  // Counts the accepted entries only. The three bad ones are passed over without spoiling the
  // rest.
  EXPECT_EQ(icons.loadTable(path), 4);
  struct Row {
    int code;          // the design's code point
    QString expected;  // what draws it
  };
  // A lookup takes two steps: the design's code point gives a ligature name, and the loaded file
  // gives that name's glyph. So 0xF36E leads to "settings" and on to 0xE8B8. A name the file lacks
  // is returned as text, as with 0xE649. A glyph's own code, such as 0xE8B8, is no key and gives
  // an empty string.
  const Row rows[] = {{0xF36E, QString(QChar(0xE8B8))},  // settings
                      {0xE567, QString(QChar(0xE8B6))},  // search
                      {0xE514, QString(QChar(0xE5D5))},  // refresh
                      {0xF0636, QString(QChar(0xEA12))},  // mosque, above U+FFFF in the other font
                      {0xE649, QStringLiteral("text_fields")},  // drawn by its ligature name
                      {0xE8B8, QString()},                       // no code point of the design
                      {0, QString()}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(icons.glyph(r.code), r.expected);
  }
  // The flag is looked up by the design's code point as well, and a code without a row counts as
  // not directional.
  EXPECT_TRUE(icons.isDirectional(0xE092));   // back
  EXPECT_TRUE(icons.isDirectional(0xE15E));   // collapse the rail
  EXPECT_FALSE(icons.isDirectional(0xF36E));  // settings
  EXPECT_FALSE(icons.isDirectional(0x1234));
  // A missing file is reported as zero entries.
  EXPECT_EQ(Icons(nullptr).loadTable(dir.filePath("missing.json")), 0);
}

// One code point, one glyph: every code point has one entry, glyphs of
// different meanings differ, and the code points the screens once drew
// with contradicting glyphs now draw one glyph each, by meaning.
TEST(IconsTest, OneTableKeyedByTheDesignsCodePoints) {
  // The table is indexed both ways: byCode finds a code point listed twice, byName collects the
  // code points that share a glyph name.
  std::map<char32_t, QString> byCode;
  std::map<QString, std::vector<char32_t>> byName;
  for (const Icons::Entry& e : Icons::table()) {
    // emplace() does not overwrite; its second value is false when the code is already there, and
    // that marks the duplicate row.
    EXPECT_TRUE(byCode.emplace(e.code, QString::fromLatin1(e.name)).second) << std::hex << static_cast<unsigned>(e.code);
    byName[QString::fromLatin1(e.name)].push_back(e.code);
  }
  // Changes with each icon added or removed, so the number must be kept in step with the table.
  EXPECT_EQ(byCode.size(), 85u);
  // One name, one code point: the outlined bookmark of the reader's button
  // and of the save sheet is one icon.
  for (const auto& [name, codes] : byName) {
    EXPECT_EQ(codes.size(), 1u) << name.toStdString() << " stands for " << codes.size() << " code points";
  }
  // Gives an empty string for a code without a row, so a missing icon fails the comparison below
  // and no null pointer is followed.
  const auto name = [](char32_t c) {
    const Icons::Entry* e = Icons::entry(c);
    return e ? QString::fromLatin1(e->name) : QString();
  };
  EXPECT_EQ(name(0xEEAF), QLatin1String("volunteer_activism"));   // Duas guide tile and the "quran" category
  EXPECT_EQ(name(0xE4CE), QLatin1String("play_circle_outline"));  // autoscroll and the Athkaar guide tile
  EXPECT_NE(name(0xE4CE), name(0xF3BB));
  EXPECT_NE(name(0xE5FD), name(0xE0B7));
  EXPECT_EQ(name(0xE047), QLatin1String("add"));
}

// The bundled font has a glyph for every name of the table.
TEST(IconsTest, EveryTableGlyphIsInTheBundledFont) {
  Icons icons(nullptr);
  // Reads the font's real table from the source tree. KALTOR_SOURCE_DIR has to be a string
  // literal, since it is joined to the path at compile time. The lower bound stops the test here
  // if the file is missing or was read only in small part.
  ASSERT_GT(icons.loadTable(QStringLiteral(KALTOR_SOURCE_DIR "/assets/fonts/icons.json")), 2000);
  for (const Icons::Entry& e : Icons::table()) {
    const QString glyph = icons.glyph(static_cast<int>(e.code));
    // A name found in the font's table gives a single character. One that is not found comes back
    // as the name itself, several characters long, and so fails the size check.
    EXPECT_EQ(glyph.size(), 1) << e.name << " is not in the bundled font's ligature table";
  }
}

// Screens and models name their icons: each name (Icons.Email in QML,
// Icons::Email in C++) is the bundled glyph's name of its table row, every
// name a QML file uses is one of them, and no QML file draws an icon by a
// number.
TEST(IconsTest, EveryIconNameUsedResolves) {
  const QMetaEnum names = QMetaEnum::fromType<Icons::Name>();
  // Together with the lookup of each name in the loop, the equal sizes mean that an icon must be
  // added to the enum and to the table in the same change.
  ASSERT_EQ(static_cast<size_t>(names.keyCount()), Icons::table().size());
  QSet<QString> known;
  for (int i = 0; i < names.keyCount(); ++i) {
    // The value of each enumerator is the design's code point, which serves directly as the key
    // into the table.
    const Icons::Entry* e = Icons::entry(static_cast<char32_t>(names.value(i)));
    ASSERT_NE(e, nullptr) << names.key(i) << " has no row in the table";
    QString camel;
    // Rebuilds the enumerator's name from the glyph's: "play_circle_outline" is split at the
    // underscores and becomes "PlayCircleOutline". Only the first letter of each part is changed.
    for (const QString& part : QString::fromLatin1(e->name).split(QLatin1Char('_')))
      camel += part.left(1).toUpper() + part.mid(1);
    EXPECT_EQ(camel, QLatin1String(names.key(i))) << "the row of " << names.key(i) << " draws " << e->name;
    known.insert(QLatin1String(names.key(i)));
  }

  // Only a capital after the dot counts as an icon name, so "Icons.Email" yields "Email" while a
  // method such as Icons.glyph is passed over.
  const QRegularExpression used(QStringLiteral(R"(\bIcons\.([A-Z]\w*))"));
  // Matches four or five hex digits beginning with E or F, the form of the code points in the
  // table, for example 0xE4CE and 0xF0636. The closing word boundary keeps it from matching the
  // start of a longer number.
  const QRegularExpression number(QStringLiteral(R"(\b0x[EF][0-9A-Fa-f]{3,4}\b)"));
  int uses = 0;
  QDirIterator files(QStringLiteral(KALTOR_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
      // Shortens the path to begin at "app/" and adds the line number, counted from 1, so a
      // failure message points straight to the place.
      const QString where = path.mid(path.indexOf(QLatin1String("/app/")) + 1) + QLatin1Char(':') + QString::number(n + 1);
      for (auto it = used.globalMatch(lines[n]); it.hasNext();) {
        const QString name = it.next().captured(1);
        ++uses;
        EXPECT_TRUE(known.contains(name)) << where.toStdString() << ": Icons." << name.toStdString() << " is no icon";
      }
      EXPECT_FALSE(number.match(lines[n]).hasMatch()) << where.toStdString() << ": an icon by its number";
    }
  }
  // If the directory were wrong, the loop would find no files and every check inside it would be
  // skipped. This bound turns such an empty scan into a failure.
  EXPECT_GT(uses, 100);
}

// ---- Snack bar and sheets ---------------------------------------------------

TEST(SnackBarTest, QueuesMessagesOneAtATime) {
  // The first message is shown at once and is not counted as pending, so three calls leave two
  // waiting. The third relies on the default arguments, which give it the Neutral tone checked
  // below.
  SnackBar bar(nullptr);
  bar.show("first", SnackBar::Error, 4000, true);
  bar.show("second", SnackBar::Success, 3000, false);
  bar.show("third");
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.text(), QLatin1String("first"));
  EXPECT_EQ(bar.tone(), SnackBar::Error);
  EXPECT_EQ(bar.pending(), 2);
  const QStringList expected = {"second", "third"};
  for (const QString& next : expected) {
    // dismiss() brings up the next message in the same call, so the bar is still visible right
    // after it. Messages come in the order they were shown, each with its own tone.
    bar.dismiss();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.text(), next);
    EXPECT_EQ(bar.tone(), next == QLatin1String("second") ? SnackBar::Success : SnackBar::Neutral);
  }
  EXPECT_FALSE(bar.floating() && bar.text() == QLatin1String("second"));
  // The third message is the last one, so this time nothing follows and the bar hides.
  bar.dismiss();
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(bar.pending(), 0);
  bar.dismiss();  // nothing shown: no effect
  EXPECT_FALSE(bar.isVisible());
}

// Only counts the calls and does not take itself off the stack, so any change in the stack's count
// comes from the stack. Q_INVOKABLE lets dismiss be called by name through the meta-object,
// without knowledge of this class. Q_OBJECT in a .cpp file needs the .moc include at the end.
class FakeSheet : public QObject {
  Q_OBJECT
 public:
  int dismissals = 0;
  Q_INVOKABLE void dismiss() { ++dismissals; }
};

TEST(SheetStackTest, ClosesTheTopSheetFirst) {
  SheetStack stack(nullptr);
  FakeSheet a, b;
  // Held by a pointer so that it can be destroyed in the middle of the test, while a and b live to
  // its end.
  auto c = std::make_unique<FakeSheet>();
  stack.push(&a);
  stack.push(&b);
  stack.push(c.get());
  c.reset();  // a sheet destroyed while open is forgotten
  EXPECT_EQ(stack.count(), 2);
  // c is gone, so b is now on top and is the only one dismissed. closeTop() also takes it off the
  // stack, which leaves a alone there.
  EXPECT_TRUE(stack.closeTop());
  EXPECT_EQ(b.dismissals, 1);
  EXPECT_EQ(a.dismissals, 0);
  stack.push(&a);  // pushing again moves it to the top, no duplicate
  EXPECT_EQ(stack.count(), 1);
  stack.remove(&a);
  // On an empty stack closeTop() returns false and dismisses nobody; a was removed without being
  // asked to close.
  EXPECT_FALSE(stack.closeTop());
  EXPECT_EQ(a.dismissals, 0);
}

// The splash's steps come in order, once each: the title's, the pause, the
// end; a restart begins again from the mark's step.
TEST(SplashSequence, StepsComeInOrderOnce) {
  SplashSequence sequence;
  // One millisecond per step keeps the test short. The ten seconds given to wait() are only an
  // upper limit, since it returns as soon as the signal arrives.
  sequence.setStepMs(1);
  QStringList steps;
  QObject::connect(&sequence, &SplashSequence::titleStarted, [&] { steps << QStringLiteral("title"); });
  QObject::connect(&sequence, &SplashSequence::pauseStarted, [&] { steps << QStringLiteral("pause"); });
  QObject::connect(&sequence, &SplashSequence::finished, [&] { steps << QStringLiteral("finished"); });
  QSignalSpy finished(&sequence, &SplashSequence::finished);
  sequence.start();
  EXPECT_TRUE(sequence.running());
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(steps, (QStringList{"title", "pause", "finished"}));
  EXPECT_FALSE(sequence.running());
  // Handles events that are still queued, so a second finished signal would have a chance to show
  // up before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);

  // The sequence object is used again, with its connections still in place. The list must be
  // cleared or it would hold both runs, and wait() looks for a new signal, so the one recorded in
  // the first run does not satisfy it.
  steps.clear();
  sequence.start();
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(steps, (QStringList{"title", "pause", "finished"}));
}

}  // namespace
}  // namespace kaltor

#include "shell_logic_test.moc"
