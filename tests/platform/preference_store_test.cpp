// PreferenceStore against a real file in a temporary folder.
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kaltor {
namespace {

using test::LogCapture;
using test::modeOf;
using test::readBytes;
using test::writeBytes;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override {
    // A test may leave a folder read-only; let the temporary folder go.
    QFile::setPermissions(pathIn(QStringLiteral("prefs")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString path() const { return dir_.filePath(QStringLiteral("shared_preferences.json")); }
  QString pathIn(const QString& relative) const { return dir_.filePath(relative); }

  QTemporaryDir dir_;
};

// ---- Round trips -----------------------------------------------------------

struct RoundTripCase {
  const char* name;
  std::function<bool(PreferenceStore&)> write;
  std::function<void(const PreferenceStore&)> check;
  const char* inFile;  // a fragment the file must hold, or nullptr
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class PreferenceRoundTrip : public PreferenceStoreTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PreferenceRoundTrip, ValueSurvivesInMemoryAndInASecondInstance) {
  const RoundTripCase& c = GetParam();
  {
    PreferenceStore store(path());
    ASSERT_TRUE(c.write(store));
    SCOPED_TRACE("first instance");
    c.check(store);
  }
  const PreferenceStore reopened(path());
  SCOPED_TRACE("second instance");
  c.check(reopened);
  if (c.inFile != nullptr) {
    EXPECT_TRUE(readBytes(path()).contains(c.inFile)) << readBytes(path()).toStdString();
  }
}

const QString kArabic = QStringLiteral(u"بِسْمِ ٱللَّهِ ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ");

INSTANTIATE_TEST_SUITE_P(
    Types, PreferenceRoundTrip,
    ::testing::Values(
        RoundTripCase{"Text", [](PreferenceStore& s) { return s.setString("theme_mode", "dark"); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getString("theme_mode"), QString("dark")); },
                      "\"theme_mode\": \"dark\""},
        RoundTripCase{"EmptyText", [](PreferenceStore& s) { return s.setString("k", ""); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getString("k"), QString("")); }, nullptr},
        RoundTripCase{"NonAsciiKeyAndText",
                      [](PreferenceStore& s) { return s.setString(QStringLiteral(u"مفتاح_😀"), kArabic + QStringLiteral("\n\"q\"")); },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getString(QStringLiteral(u"مفتاح_😀")), kArabic + QStringLiteral("\n\"q\""));
                      },
                      nullptr},
        RoundTripCase{"BoolTrue", [](PreferenceStore& s) { return s.setBool("tutorial_seen_quran", true); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getBool("tutorial_seen_quran"), true); }, nullptr},
        RoundTripCase{"BoolFalse", [](PreferenceStore& s) { return s.setBool("b", false); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getBool("b"), false); }, nullptr},
        RoundTripCase{"Int", [](PreferenceStore& s) { return s.setInt("athkaar_page_index_morning", 12); },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getInt("athkaar_page_index_morning"), 12);
                        EXPECT_EQ(s.getDouble("athkaar_page_index_morning"), std::nullopt);
                      },
                      "\"athkaar_page_index_morning\": 12"},
        RoundTripCase{"IntExtremes",
                      [](PreferenceStore& s) {
                        return s.setInt("max", std::numeric_limits<qint64>::max()) &&
                               s.setInt("min", std::numeric_limits<qint64>::min());
                      },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getInt("max"), std::numeric_limits<qint64>::max());
                        EXPECT_EQ(s.getInt("min"), std::numeric_limits<qint64>::min());
                      },
                      nullptr},
        RoundTripCase{"Double", [](PreferenceStore& s) { return s.setDouble("quran_reader_font_size", 28.5); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getDouble("quran_reader_font_size"), 28.5); },
                      nullptr},
        RoundTripCase{"WholeDoubleStaysDouble", [](PreferenceStore& s) { return s.setDouble("athkaar_font_size", 5.0); },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getDouble("athkaar_font_size"), 5.0);
                        EXPECT_EQ(s.getInt("athkaar_font_size"), std::nullopt);
                      },
                      "\"athkaar_font_size\": 5.0"},
        RoundTripCase{"TextList",
                      [](PreferenceStore& s) { return s.setStringList("list", {"a", kArabic, ""}); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getStringList("list"), QStringList({"a", kArabic, ""})); },
                      nullptr},
        RoundTripCase{"EmptyTextList", [](PreferenceStore& s) { return s.setStringList("list", {}); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getStringList("list"), QStringList()); }, nullptr},
        RoundTripCase{"Overwrite",
                      [](PreferenceStore& s) { return s.setInt("k", 1) && s.setString("k", "two"); },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getString("k"), QString("two"));
                        EXPECT_EQ(s.getInt("k"), std::nullopt);
                        EXPECT_EQ(s.keys(), QStringList({"k"}));
                      },
                      nullptr},
        RoundTripCase{"Remove",
                      [](PreferenceStore& s) { return s.setInt("a", 1) && s.setInt("b", 2) && s.remove("a"); },
                      [](const PreferenceStore& s) {
                        EXPECT_FALSE(s.contains("a"));
                        EXPECT_EQ(s.value("a"), nullptr);
                        EXPECT_EQ(s.getInt("b"), 2);
                      },
                      nullptr},
        RoundTripCase{"RemoveAbsentKey", [](PreferenceStore& s) { return s.remove("never_set"); },
                      [](const PreferenceStore& s) { EXPECT_TRUE(s.keys().isEmpty()); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, KeysKeepTheirOrderAndTheFileIsIndentedByTwo) {
  {
    PreferenceStore store(path());
    ASSERT_TRUE(store.setString("zeta", "z"));
    ASSERT_TRUE(store.setInt("alpha", 1));
    ASSERT_TRUE(store.setBool("mid", true));
  }
  const PreferenceStore reopened(path());
  EXPECT_EQ(reopened.keys(), QStringList({"zeta", "alpha", "mid"}));
  EXPECT_EQ(readBytes(path()), QByteArray("{\n  \"zeta\": \"z\",\n  \"alpha\": 1,\n  \"mid\": true\n}"));
}

TEST_F(PreferenceStoreTest, TypedReadsAnswerOnlyForTheirOwnType) {
  // Written by hand, as another program version might have left it.
  writeBytes(path(), R"({"s":"5","b":true,"i":5,"d":5.0,"l":["x"],"mixed":["x",1],"n":null,"o":{},"big":18446744073709551615})");
  const PreferenceStore store(path());
  struct Row {
    const char* key;
    bool string, boolean, integer, real, list;
  };
  const Row rows[] = {
      {"s", true, false, false, false, false},     {"b", false, true, false, false, false},
      {"i", false, false, true, false, false},     {"d", false, false, false, true, false},
      {"l", false, false, false, false, true},     {"mixed", false, false, false, false, false},
      {"n", false, false, false, false, false},    {"o", false, false, false, false, false},
      {"big", false, false, false, false, false},  {"absent", false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(store.getString(row.key).has_value(), row.string);
    EXPECT_EQ(store.getBool(row.key).has_value(), row.boolean);
    EXPECT_EQ(store.getInt(row.key).has_value(), row.integer);
    EXPECT_EQ(store.getDouble(row.key).has_value(), row.real);
    EXPECT_EQ(store.getStringList(row.key).has_value(), row.list);
    EXPECT_EQ(store.contains(row.key), std::string(row.key) != "absent");
  }
  ASSERT_NE(store.value("i"), nullptr);
  EXPECT_TRUE(store.value("i")->is_number_integer());
}

TEST_F(PreferenceStoreTest, NonFiniteDoublesAreRefusedAndChangeNothing) {
  PreferenceStore store(path());
  ASSERT_TRUE(store.setDouble("size", 20.0));
  const QByteArray before = readBytes(path());
  for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(store.setDouble("size", bad));
    EXPECT_FALSE(store.setDouble("other", bad));
    EXPECT_EQ(store.getDouble("size"), 20.0);
    EXPECT_FALSE(store.contains("other"));
    EXPECT_EQ(readBytes(path()), before);
  }
}

// ---- Batch writes ----------------------------------------------------------

TEST_F(PreferenceStoreTest, BatchSetsAndRemovesEveryKeyInOneWrite) {
  PreferenceStore store(path());
  ASSERT_TRUE(store.setString("keep", "k"));
  ASSERT_TRUE(store.setInt("gone", 1));
  ASSERT_TRUE(store.setString("font", "old"));
  ASSERT_TRUE(store.setValues({{"font", "amiri"},
                               {"size", 30.5},
                               {"on", true},
                               {"list", PreferenceStore::Json::array({"a", "b"})},
                               {"size", 28.0}},  // a later pair wins
                              {"gone", "never_set"}));

  const PreferenceStore reopened(path());
  const PreferenceStore* const instances[] = {&store, &reopened};
  for (const PreferenceStore* check : instances) {
    SCOPED_TRACE(check == &store ? "in memory" : "second instance");
    EXPECT_EQ(check->getString("font"), QString("amiri"));
    EXPECT_EQ(check->getDouble("size"), 28.0);
    EXPECT_EQ(check->getBool("on"), true);
    EXPECT_EQ(check->getStringList("list"), QStringList({"a", "b"}));
    EXPECT_EQ(check->getString("keep"), QString("k"));
    EXPECT_FALSE(check->contains("gone"));
    EXPECT_EQ(check->keys(), QStringList({"keep", "font", "size", "on", "list"}));
  }
}

struct RefusedBatchCase {
  const char* name;
  std::vector<std::pair<QString, PreferenceStore::Json>> values;
  QStringList removals;
};
void PrintTo(const RefusedBatchCase& c, std::ostream* os) { *os << c.name; }

class RefusedPreferenceBatch : public PreferenceStoreTest, public ::testing::WithParamInterface<RefusedBatchCase> {};

TEST_P(RefusedPreferenceBatch, ChangesNoKeyInMemoryOrOnDisk) {
  PreferenceStore store(path());
  ASSERT_TRUE(store.setString("font", "old"));
  ASSERT_TRUE(store.setDouble("size", 20.0));
  const QByteArray before = readBytes(path());
  LogCapture log;

  EXPECT_FALSE(store.setValues(GetParam().values, GetParam().removals));

  EXPECT_EQ(store.getString("font"), QString("old"));
  EXPECT_EQ(store.getDouble("size"), 20.0);
  EXPECT_EQ(store.keys(), QStringList({"font", "size"}));
  EXPECT_EQ(readBytes(path()), before);
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: "))) << log.lines().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Batches, RefusedPreferenceBatch,
    ::testing::Values(
        RefusedBatchCase{"NaNAfterGoodValues", {{"font", "new"}, {"size", std::nan("")}}, {}},
        RefusedBatchCase{"InfinityFirst", {{"size", std::numeric_limits<double>::infinity()}, {"font", "new"}}, {}},
        RefusedBatchCase{"InfinityNestedInAList",
                         {{"font", "new"},
                          {"list", PreferenceStore::Json::array({1.0, -std::numeric_limits<double>::infinity()})}},
                         {}},
        RefusedBatchCase{"KeySetAndRemoved", {{"font", "new"}, {"size", 22.0}}, {"size"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Damaged files ---------------------------------------------------------

struct DamagedCase {
  const char* name;
  QByteArray bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPreferenceFile : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPreferenceFile, IsKeptAsideAndTheStoreStartsEmpty) {
  writeBytes(path(), GetParam().bytes);
  const FakeClock clock(QDateTime(QDate(2024, 6, 21), QTime(3, 4, 5)));
  const QString aside = path() + QStringLiteral(".corrupt-20240621030405");
  LogCapture log;

  PreferenceStore store(path(), clock);

  EXPECT_TRUE(store.keys().isEmpty());
  EXPECT_FALSE(store.isReadOnly());
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.load error: "))) << log.lines().join('\n').toStdString();
  ASSERT_TRUE(QFileInfo::exists(aside));
  EXPECT_EQ(readBytes(aside), GetParam().bytes);
  EXPECT_FALSE(QFileInfo::exists(path()));

  // Later writes make a fresh file and leave the kept copy alone.
  ASSERT_TRUE(store.setString("theme_mode", "light"));
  EXPECT_EQ(PreferenceStore(path()).getString("theme_mode"), QString("light"));
  EXPECT_EQ(readBytes(aside), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPreferenceFile,
    ::testing::Values(DamagedCase{"Truncated", QByteArray("{\n  \"theme_mode\": \"da")},
                      DamagedCase{"Garbage", QByteArray("\x00\xff\xfe garbage \x80", 14)},
                      DamagedCase{"Empty", QByteArray()},
                      DamagedCase{"TopLevelArray", QByteArray("[\"theme_mode\", \"dark\"]")},
                      DamagedCase{"TopLevelNull", QByteArray("null")},
                      DamagedCase{"TopLevelText", QByteArray("\"dark\"")},
                      DamagedCase{"InvalidUtf8InText", QByteArray("{\"k\": \"\xc3\x28\"}")},
                      DamagedCase{"TrailingText", QByteArray("{} {}")},
                      DamagedCase{"NumberOutOfRange", QByteArray("{\"k\": 1e400}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, DamagedFileThatCannotBeMovedAsideIsNeverWritten) {
  const QByteArray damaged("{\"theme_mode\": ");
  writeBytes(path(), damaged);
  const FakeClock clock(QDateTime(QDate(2024, 6, 21), QTime(3, 4, 5)));
  const QString aside = path() + QStringLiteral(".corrupt-20240621030405");
  writeBytes(aside, "an earlier copy");  // the aside name is taken
  LogCapture log;

  PreferenceStore store(path(), clock);

  EXPECT_TRUE(store.isReadOnly());
  EXPECT_TRUE(store.keys().isEmpty());
  EXPECT_FALSE(store.setString("theme_mode", "dark"));
  EXPECT_FALSE(store.setBool("b", true));
  EXPECT_FALSE(store.remove("theme_mode"));
  EXPECT_FALSE(store.setValues({{"theme_mode", "dark"}}));
  EXPECT_FALSE(store.contains("theme_mode"));
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: ")));
  EXPECT_EQ(readBytes(path()), damaged);
  EXPECT_EQ(readBytes(aside), QByteArray("an earlier copy"));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreAndIsNotCreatedByReading) {
  const PreferenceStore store(path());
  EXPECT_TRUE(store.keys().isEmpty());
  EXPECT_FALSE(store.isReadOnly());
  EXPECT_FALSE(QFileInfo::exists(path()));
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// ---- Failed writes ---------------------------------------------------------

struct WriteFailureCase {
  const char* name;
  // Makes writes to `file` fail; false when this machine cannot (test skipped).
  std::function<bool(const QString& file)> breakWrites;
  bool fileStillReadable;
};
void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

class FailedPreferenceWrite : public PreferenceStoreTest, public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(FailedPreferenceWrite, IsReportedAndKeepsTheOldValues) {
  const QString file = pathIn(QStringLiteral("prefs/shared_preferences.json"));
  PreferenceStore store(file);
  ASSERT_TRUE(store.setString("theme_mode", "dark"));
  ASSERT_TRUE(store.setStringList("list", {"a"}));
  if (!GetParam().breakWrites(file)) {
    GTEST_SKIP() << "cannot make writes fail this way here (permission bits do not bind for root)";
  }
  LogCapture log;

  EXPECT_FALSE(store.setString("theme_mode", "light"));
  EXPECT_FALSE(store.setInt("new_key", 3));
  EXPECT_FALSE(store.remove("list"));
  EXPECT_FALSE(store.setValues({{"theme_mode", "light"}, {"new_key", 3}}, {"list"}));

  EXPECT_EQ(store.getString("theme_mode"), QString("dark"));
  EXPECT_FALSE(store.contains("new_key"));
  EXPECT_EQ(store.getStringList("list"), QStringList({"a"}));
  EXPECT_EQ(store.keys(), QStringList({"theme_mode", "list"}));
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: "))) << log.lines().join('\n').toStdString();
  if (GetParam().fileStillReadable) {
    const PreferenceStore reopened(file);
    EXPECT_EQ(reopened.getString("theme_mode"), QString("dark"));
    EXPECT_FALSE(reopened.contains("new_key"));
  }
}

bool makeFolderReadOnly(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)) {
    return false;
  }
  // Root writes through the bits; find out whether they bind here.
  QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
  if (probe.open(QIODevice::WriteOnly)) {
    probe.close();
    probe.remove();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return false;
  }
  return true;
}

bool replaceFileWithFolder(const QString& file) { return QFile::remove(file) && QDir().mkdir(file); }

bool replaceFolderWithFile(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  if (!QDir(folder).removeRecursively()) {
    return false;
  }
  QFile blocker(folder);
  return blocker.open(QIODevice::WriteOnly);
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedPreferenceWrite,
                         ::testing::Values(WriteFailureCase{"ReadOnlyFolder", makeFolderReadOnly, true},
                                           WriteFailureCase{"TargetIsAFolder", replaceFileWithFolder, false},
                                           WriteFailureCase{"FolderCannotBeCreated", replaceFolderWithFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- File and folder modes -------------------------------------------------

TEST_F(PreferenceStoreTest, NewFoldersAreOwnerOnlyAndTheFileIsMode0600) {
  const QString file = pathIn(QStringLiteral("com.vestrin/Kaltor/shared_preferences.json"));
  PreferenceStore store(file);
  ASSERT_TRUE(store.setString("user_data", "{}"));
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(pathIn(QStringLiteral("com.vestrin/Kaltor"))), 0700u);
  EXPECT_EQ(modeOf(pathIn(QStringLiteral("com.vestrin"))), 0700u);
}

TEST_F(PreferenceStoreTest, AnExistingWiderFileIsNarrowedTo0600OnWrite) {
  writeBytes(path(), "{}");
  ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
  PreferenceStore store(path());
  ASSERT_TRUE(store.setBool("tutorial_seen_duas", true));
  EXPECT_EQ(modeOf(path()), 0600u);
}

// ---- Default location ------------------------------------------------------

TEST_F(PreferenceStoreTest, DefaultPathUsesTheSetNamesOrTheProductDefaults) {
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
  const QString oldOrg = QCoreApplication::organizationName();
  const QString oldApp = QCoreApplication::applicationName();
  struct Row {
    const char* org;
    const char* app;
    const char* expected;
  };
  const Row rows[] = {
      {"", "", "com.vestrin/Kaltor/shared_preferences.json"},
      {"Acme", "Reader", "Acme/Reader/shared_preferences.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    QCoreApplication::setOrganizationName(row.org);
    QCoreApplication::setApplicationName(row.app);
    EXPECT_EQ(PreferenceStore::defaultFilePath(), dir_.filePath(row.expected));
  }
  QCoreApplication::setOrganizationName(oldOrg);
  QCoreApplication::setApplicationName(oldApp);
  if (oldDataHome.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldDataHome);
  }
}

}  // namespace
}  // namespace kaltor
