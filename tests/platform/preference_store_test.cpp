// PreferenceStore against a real file in a temporary folder.
#include "platform/preference_store.h"
#include "platform/clock.h"
#include "full_filesystem.h"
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

// Gives each test its own temporary folder. path() is the store file directly in that folder,
// while pathIn() reaches other names, such as the "prefs" subfolder of the failed-write tests.
// GoogleTest builds a new fixture object per test, so no test sees the file of another.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // Runs before the fixture's members are destroyed, so "prefs" is writable again when dir_
  // deletes its contents. Most tests make no such folder; the call then fails and its result is
  // ignored.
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
  // Becomes the last part of the test's name through the name lambda of the suite, so it must be
  // unique there and free of spaces and punctuation.
  const char* name;
  // Returns the joined result of its store calls. With && a failed first call also stops the later
  // ones, and the ASSERT_TRUE around it ends the test.
  std::function<bool(PreferenceStore&)> write;
  // Runs twice, on the writing store and on the reopened one, so it takes a const store and must
  // hold for both.
  std::function<void(const PreferenceStore&)> check;
  const char* inFile;  // a fragment the file must hold, or nullptr
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class PreferenceRoundTrip : public PreferenceStoreTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The same check runs against both instances. A value that is right in memory but written wrongly
// passes the first and fails the second, and the trace text tells which one it was.
TEST_P(PreferenceRoundTrip, ValueSurvivesInMemoryAndInASecondInstance) {
  const RoundTripCase& c = GetParam();
  {
    // The inner block destroys this store before the file is opened again, so the second instance
    // can know nothing but what reached the disk.
    PreferenceStore store(path());
    ASSERT_TRUE(c.write(store));
    SCOPED_TRACE("first instance");
    c.check(store);
  }
  const PreferenceStore reopened(path());
  SCOPED_TRACE("second instance");
  c.check(reopened);
  // Guards the written form, which the getters cannot show: a fragment fixes the spacing after the
  // colon and the way a number is spelled.
  if (c.inFile != nullptr) {
    EXPECT_TRUE(readBytes(path()).contains(c.inFile)) << readBytes(path()).toStdString();
  }
}

// Letters with combining marks, outside Latin-1. It serves as part of a single text and as a list
// element, so both paths must carry the exact characters through UTF-8.
const QString kArabic = QStringLiteral(u"بِسْمِ ٱللَّهِ ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ");

// Each case gives the write, the check for both instances and, where the spelling matters, a
// fragment of the file. The cases that change or drop a key also check that nothing of the earlier
// value is left.
INSTANTIATE_TEST_SUITE_P(
    Types, PreferenceRoundTrip,
    ::testing::Values(
        RoundTripCase{"Text", [](PreferenceStore& s) { return s.setString("theme_mode", "dark"); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getString("theme_mode"), QString("dark")); },
                      "\"theme_mode\": \"dark\""},
        RoundTripCase{"EmptyText", [](PreferenceStore& s) { return s.setString("k", ""); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getString("k"), QString("")); }, nullptr},
        RoundTripCase{"NonAsciiKeyAndText",
                      [](PreferenceStore& s) {
                        // The emoji in the key lies outside the basic plane and takes two UTF-16
                        // units, and the newline and quotes in the value must be escaped in JSON.
                        // A mistake in either conversion changes the key or the text.
                        return s.setString(QStringLiteral(u"مفتاح_😀"), kArabic + QStringLiteral("\n\"q\""));
                      },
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
                        // The typed readers do not convert: 12 was stored as an integer, so asking
                        // for a double gives no value rather than 12.0.
                        EXPECT_EQ(s.getDouble("athkaar_page_index_morning"), std::nullopt);
                      },
                      "\"athkaar_page_index_morning\": 12"},
        RoundTripCase{"IntExtremes",
                      [](PreferenceStore& s) {
                        // The largest qint64, 9223372036854775807, has no exact double; a detour
                        // through one would round it up to 9223372036854775808. The test therefore
                        // fails if integers lose their own type on the way.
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
        RoundTripCase{"WholeDoubleStaysDouble",
                      [](PreferenceStore& s) { return s.setDouble("athkaar_font_size", 5.0); },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getDouble("athkaar_font_size"), 5.0);
                        // A whole double must keep its fraction in the file. Written as 5 it would
                        // come back as an integer, and getDouble would then have no answer;
                        // written as 5.0 it stays a double after the restart.
                        EXPECT_EQ(s.getInt("athkaar_font_size"), std::nullopt);
                      },
                      "\"athkaar_font_size\": 5.0"},
        RoundTripCase{"TextList",
                      [](PreferenceStore& s) {
                        return s.setStringList("list", {"a", kArabic, ""});
                      },
                      [](const PreferenceStore& s) {
                        // The empty last element has to survive as an element, so the list still
                        // has three entries and not two.
                        EXPECT_EQ(s.getStringList("list"), QStringList({"a", kArabic, ""}));
                      },
                      nullptr},
        RoundTripCase{"EmptyTextList", [](PreferenceStore& s) { return s.setStringList("list", {}); },
                      [](const PreferenceStore& s) { EXPECT_EQ(s.getStringList("list"), QStringList()); }, nullptr},
        RoundTripCase{"Overwrite", [](PreferenceStore& s) { return s.setInt("k", 1) && s.setString("k", "two"); },
                      [](const PreferenceStore& s) {
                        EXPECT_EQ(s.getString("k"), QString("two"));
                        // Setting a key replaces both value and type: after 1 and then "two" the
                        // integer reader finds nothing, and the key is listed once.
                        EXPECT_EQ(s.getInt("k"), std::nullopt);
                        EXPECT_EQ(s.keys(), QStringList({"k"}));
                      },
                      nullptr},
        RoundTripCase{"Remove",
                      [](PreferenceStore& s) { return s.setInt("a", 1) && s.setInt("b", 2) && s.remove("a"); },
                      [](const PreferenceStore& s) {
                        EXPECT_FALSE(s.contains("a"));
                        // value() gives a null pointer for an absent key, so callers must test the
                        // pointer before they use it.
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
  // Insertion order, which differs on purpose from the sorted order alpha, mid, zeta. The reopened
  // store has to take the order from the file.
  EXPECT_EQ(reopened.keys(), QStringList({"zeta", "alpha", "mid"}));
  // Compares the exact bytes: two spaces of indent, one space after the colon and no newline after
  // the closing brace.
  EXPECT_EQ(readBytes(path()), QByteArray("{\n  \"zeta\": \"z\",\n  \"alpha\": 1,\n  \"mid\": true\n}"));
}

TEST_F(PreferenceStoreTest, TypedReadsAnswerOnlyForTheirOwnType) {
  // Written by hand, as another program version might have left it.
  writeBytes(
      path(),
      R"({"s":"5","b":true,"i":5,"d":5.0,"l":["x"],"mixed":["x",1],"n":null,"o":{},"big":18446744073709551615})");
  const PreferenceStore store(path());
  struct Row {
    const char* key;
    bool string, boolean, integer, real, list;
  };
  // The flags follow the order of the struct's fields. "mixed" fails as a list because its second
  // element is a number. "big" is 18446744073709551615, above the largest qint64, so it is refused
  // as an integer instead of wrapping to a negative one. "n" and "o" are present, yet no typed
  // reader answers for them.
  const Row rows[] = {
      {"s", true, false, false, false, false},    {"b", false, true, false, false, false},
      {"i", false, false, true, false, false},    {"d", false, false, false, true, false},
      {"l", false, false, false, false, true},    {"mixed", false, false, false, false, false},
      {"n", false, false, false, false, false},   {"o", false, false, false, false, false},
      {"big", false, false, false, false, false}, {"absent", false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(store.getString(row.key).has_value(), row.string);
    EXPECT_EQ(store.getBool(row.key).has_value(), row.boolean);
    EXPECT_EQ(store.getInt(row.key).has_value(), row.integer);
    EXPECT_EQ(store.getDouble(row.key).has_value(), row.real);
    EXPECT_EQ(store.getStringList(row.key).has_value(), row.list);
    // Presence does not depend on type: the null, the object and the oversized integer all count
    // as contained, although the typed readers reject them.
    EXPECT_EQ(store.contains(row.key), std::string(row.key) != "absent");
  }
  ASSERT_NE(store.value("i"), nullptr);
  // The untyped access still shows the stored JSON type, which lets a caller tell an integer from
  // a double.
  EXPECT_TRUE(store.value("i")->is_number_integer());
}

// JSON has no spelling for NaN or infinity, so such a value could not come back from the file as
// the number it was. The store refuses it up front instead.
TEST_F(PreferenceStoreTest, NonFiniteDoublesAreRefusedAndChangeNothing) {
  PreferenceStore store(path());
  ASSERT_TRUE(store.setDouble("size", 20.0));
  // Taken after one good write, so the comparisons below would notice a rewrite that changes even
  // one byte.
  const QByteArray before = readBytes(path());
  for (const double bad :
       {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    // Tries the value on a key that exists and on one that does not: the first must keep 20.0, the
    // second must not appear.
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
  // One call mixes a replaced key, new keys, a key given twice and two removals. "never_set" does
  // not exist, and removing it must not fail the batch. "size" gets 30.5 and then 28.0, so 28.0 is
  // what remains.
  ASSERT_TRUE(store.setValues({{"font", "amiri"},
                               {"size", 30.5},
                               {"on", true},
                               {"list", PreferenceStore::Json::array({"a", "b"})},
                               {"size", 28.0}},  // a later pair wins
                              {"gone", "never_set"}));

  const PreferenceStore reopened(path());
  // Both stores go through the same checks, so memory and file have to agree on values and on
  // order.
  const PreferenceStore* const instances[] = {&store, &reopened};
  for (const PreferenceStore* check : instances) {
    SCOPED_TRACE(check == &store ? "in memory" : "second instance");
    EXPECT_EQ(check->getString("font"), QString("amiri"));
    EXPECT_EQ(check->getDouble("size"), 28.0);
    EXPECT_EQ(check->getBool("on"), true);
    EXPECT_EQ(check->getStringList("list"), QStringList({"a", "b"}));
    EXPECT_EQ(check->getString("keep"), QString("k"));
    EXPECT_FALSE(check->contains("gone"));
    // "font" keeps its old place although its value changed, "gone" drops out, and the new keys
    // follow in the order they were given. "size" stands where its first pair put it, with the
    // value of its second.
    EXPECT_EQ(check->keys(), QStringList({"keep", "font", "size", "on", "list"}));
  }
}

// `depth` arrays, one inside the other.
PreferenceStore::Json nestedArrays(int depth) {
  // Builds the text first and parses it, so a depth of 3 gives [[[]]]. The depth must be at least
  // 1, because empty text is not a JSON document and the parser rejects it.
  const std::string text =
      std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  return PreferenceStore::Json::parse(text);
}

// One batch that setValues must turn down as a whole. The pairs are kept in order, since a bad
// value after a good one and before a good one are different cases.
struct RefusedBatchCase {
  const char* name;
  std::vector<std::pair<QString, PreferenceStore::Json>> values;
  QStringList removals;
};
void PrintTo(const RefusedBatchCase& c, std::ostream* os) { *os << c.name; }

class RefusedPreferenceBatch : public PreferenceStoreTest, public ::testing::WithParamInterface<RefusedBatchCase> {};

// A batch is all or nothing. Several cases hold a perfectly good new "font" beside the offending
// part, and that value must not be applied either, in memory or in the file.
TEST_P(RefusedPreferenceBatch, ChangesNoKeyInMemoryOrOnDisk) {
  PreferenceStore store(path());
  ASSERT_TRUE(store.setString("font", "old"));
  ASSERT_TRUE(store.setDouble("size", 20.0));
  // The state to return to: two keys already on disk, so that a partly applied batch would show as
  // a changed value, a new key or different bytes.
  const QByteArray before = readBytes(path());
  LogCapture log;

  EXPECT_FALSE(store.setValues(GetParam().values, GetParam().removals));

  EXPECT_EQ(store.getString("font"), QString("old"));
  EXPECT_EQ(store.getDouble("size"), 20.0);
  // The full key list also catches the new names some cases bring, such as "list" and "deep",
  // which the two value checks above would miss.
  EXPECT_EQ(store.keys(), QStringList({"font", "size"}));
  EXPECT_EQ(readBytes(path()), before);
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: "))) << log.lines().join('\n').toStdString();
}

// The cases cover a bad number after, before and inside other values, a key both set and removed,
// and the two limits. The depth case puts kMaxDepth arrays inside the top-level object, which
// makes one level too many. In the size case the text alone fills the limit, so its key, quotes
// and braces push the file over it.
INSTANTIATE_TEST_SUITE_P(
    Batches, RefusedPreferenceBatch,
    ::testing::Values(
        RefusedBatchCase{"NaNAfterGoodValues", {{"font", "new"}, {"size", std::nan("")}}, {}},
        RefusedBatchCase{"InfinityFirst", {{"size", std::numeric_limits<double>::infinity()}, {"font", "new"}}, {}},
        RefusedBatchCase{
            "InfinityNestedInAList",
            {{"font", "new"}, {"list", PreferenceStore::Json::array({1.0, -std::numeric_limits<double>::infinity()})}},
            {}},
        RefusedBatchCase{"KeySetAndRemoved", {{"font", "new"}, {"size", 22.0}}, {"size"}},
        // Nested deeper than a file the store would read back.
        RefusedBatchCase{
            "ValueNestedTooDeep", {{"font", "new"}, {"deep", nestedArrays(PreferenceStore::kMaxDepth)}}, {}},
        // A file larger than the store reads back.
        RefusedBatchCase{"FileWouldExceedTheLimit",
                         {{"font", std::string(static_cast<std::size_t>(PreferenceStore::kMaxFileSize), 'x')}},
                         {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ValuesAsDeepAsTheFileAllowsAreWrittenAndReadBack) {
  PreferenceStore store(path());
  // The top-level object is one level, so a value may hold one fewer.
  ASSERT_TRUE(store.setValues({{"deep", nestedArrays(PreferenceStore::kMaxDepth - 1)}}));
  // Reads the file again because the write limit and the read limit must agree: anything the store
  // accepts for writing has to load at the next start instead of being set aside as damaged.
  const PreferenceStore reopened(path());
  EXPECT_FALSE(reopened.isReadOnly());
  ASSERT_NE(reopened.value("deep"), nullptr);
  EXPECT_EQ(*reopened.value("deep"), nestedArrays(PreferenceStore::kMaxDepth - 1));
}

TEST_F(PreferenceStoreTest, AHostileDeepValueIsRefusedWithoutExhaustingTheStack) {
  PreferenceStore store(path());
  ASSERT_TRUE(store.setString("font", "old"));
  // Filled by emplace_back instead of a braced list: the elements of an initializer list are
  // const, so the vector would have to copy the nested value out of it.
  std::vector<std::pair<QString, PreferenceStore::Json>> values;
  values.emplace_back("deep", nestedArrays(100000));  // moved in: copying it would recurse
  LogCapture log;
  // The refusal has to come from a depth check that does not itself recurse once per level; with
  // 100,000 levels a recursive walk or dump could use up the stack before it gave an answer.
  EXPECT_FALSE(store.setValues(values));
  EXPECT_EQ(store.keys(), QStringList({"font"}));
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: ")));
}

// ---- Damaged files ---------------------------------------------------------

struct DamagedCase {
  const char* name;
  // A QByteArray carries its length, so a case may contain zero bytes or nothing at all.
  QByteArray bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPreferenceFile : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// Damage costs the user the loaded values but not the file: the store renames it, logs one or more
// load errors, and goes on empty and writable.
TEST_P(DamagedPreferenceFile, IsKeptAsideAndTheStoreStartsEmpty) {
  writeBytes(path(), GetParam().bytes);
  // A fixed clock makes the name of the kept copy predictable: the suffix is the date followed by
  // the time, with two digits for each part, so 3:04:05 ends in 030405.
  const FakeClock clock(QDateTime(QDate(2024, 6, 21), QTime(3, 4, 5)));
  const QString aside = path() + QStringLiteral(".corrupt-20240621030405");
  LogCapture log;

  PreferenceStore store(path(), clock);

  EXPECT_TRUE(store.keys().isEmpty());
  EXPECT_FALSE(store.isReadOnly());
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.load error: "))) << log.lines().join('\n').toStdString();
  ASSERT_TRUE(QFileInfo::exists(aside));
  EXPECT_EQ(readBytes(aside), GetParam().bytes);
  // The file was moved and not copied, so the old path is free and the next write creates a new
  // file there.
  EXPECT_FALSE(QFileInfo::exists(path()));

  // Later writes make a fresh file and leave the kept copy alone.
  ASSERT_TRUE(store.setString("theme_mode", "light"));
  // A fresh instance reads the new file, which proves that the write after the damage reached the
  // disk.
  EXPECT_EQ(PreferenceStore(path()).getString("theme_mode"), QString("light"));
  EXPECT_EQ(readBytes(aside), GetParam().bytes);
}

// Garbage passes its length explicitly, since its leading zero byte would otherwise end the string
// at once. The three TopLevel cases are valid JSON but not an object, and so cannot hold keys. In
// InvalidUtf8InText the byte c3 announces a second byte of a character, which 28 is not.
// TrailingText has a complete object followed by more.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPreferenceFile,
                         ::testing::Values(DamagedCase{"Truncated", QByteArray("{\n  \"theme_mode\": \"da")},
                                           DamagedCase{"Garbage", QByteArray("\x00\xff\xfe garbage \x80", 14)},
                                           DamagedCase{"Empty", QByteArray()},
                                           DamagedCase{"TopLevelArray", QByteArray("[\"theme_mode\", \"dark\"]")},
                                           DamagedCase{"TopLevelNull", QByteArray("null")},
                                           DamagedCase{"TopLevelText", QByteArray("\"dark\"")},
                                           DamagedCase{"InvalidUtf8InText", QByteArray("{\"k\": \"\xc3\x28\"}")},
                                           DamagedCase{"TrailingText", QByteArray("{} {}")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, DamagedFileThatCannotBeMovedAsideIsNeverWritten) {
  const QByteArray damaged("{\"theme_mode\": ");
  writeBytes(path(), damaged);
  const FakeClock clock(QDateTime(QDate(2024, 6, 21), QTime(3, 4, 5)));
  const QString aside = path() + QStringLiteral(".corrupt-20240621030405");
  // Must happen before the store is built, because the move is tried during its construction. An
  // existing file of that name must not be overwritten, so the move fails.
  writeBytes(aside, "an earlier copy");  // the aside name is taken
  LogCapture log;

  PreferenceStore store(path(), clock);

  // The damaged file is still at the live path and has no copy elsewhere. Writing would destroy
  // it, so the store refuses changes for as long as it lives.
  EXPECT_TRUE(store.isReadOnly());
  EXPECT_TRUE(store.keys().isEmpty());
  // Goes through single sets, a removal and a batch, since each entry point has to respect the
  // read-only state and report failure to its caller.
  EXPECT_FALSE(store.setString("theme_mode", "dark"));
  EXPECT_FALSE(store.setBool("b", true));
  EXPECT_FALSE(store.remove("theme_mode"));
  EXPECT_FALSE(store.setValues({{"theme_mode", "dark"}}));
  EXPECT_FALSE(store.contains("theme_mode"));
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: ")));
  EXPECT_EQ(readBytes(path()), damaged);
  EXPECT_EQ(readBytes(aside), QByteArray("an earlier copy"));
}

// ---- Hostile and unreadable files ------------------------------------------

// What a start must leave behind for each kind of file.
enum class Outcome {
  kept,        // read: the values are there and writes work
  setAside,    // damaged: renamed aside byte for byte, the store starts empty and writable
  leftUnread,  // unreadable: left in place untouched, the store starts empty and read-only
};

// Describes one file and the result expected of the start. The test calls check just for the kept
// outcome, so the other cases leave it null; a kept case without one would throw when the empty
// function is called.
struct HostileFileCase {
  const char* name;
  // Puts the file at `path`; returns why this machine cannot, to skip.
  std::function<QString(const QString& path)> make;
  Outcome outcome;
  // For `kept`: what must hold after the start, and again after a write and a
  // second start.
  std::function<void(const PreferenceStore&)> check;
};
void PrintTo(const HostileFileCase& c, std::ostream* os) { *os << c.name; }

// {"athkaar_page_index_morning":1,"zz":[[[...]]]} with `depth` nested arrays.
QByteArray nestedFile(int depth) {
  // The object itself is a level too: a depth of 2 writes "zz":[[]] and nests three levels in all.
  // A depth of kMaxDepth - 1 therefore meets the limit exactly, and kMaxDepth is one beyond it.
  return QByteArray("{\"athkaar_page_index_morning\":1,\"zz\":") + QByteArray(depth, '[') + QByteArray(depth, ']') +
         QByteArray("}");
}

// {"theme_mode":"dark","pad":"xx..."} of exactly `size` bytes.
QByteArray paddedFile(qint64 size) {
  const QByteArray head("{\"theme_mode\":\"dark\",\"pad\":\"");
  const QByteArray tail("\"}");
  // The padding fills what the 28 bytes of head and 2 of tail leave: a size of 100 gets 70
  // letters. The size must be at least 30 for the total to come out right.
  return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

std::function<QString(const QString&)> withBytes(QByteArray bytes) {
  // Captures the bytes by value, because the test runs long after the expression that built the
  // case has ended. The empty string it returns means the file is in place and the test need not
  // skip.
  return [bytes](const QString& path) {
    writeBytes(path, bytes);
    return QString();
  };
}

// Shared by the cases with oversized numbers: the good values beside an unusable one must still be
// read.
void expectDarkThemeAndPageIndex(const PreferenceStore& s) {
  EXPECT_EQ(s.getString("theme_mode"), QString("dark"));
  EXPECT_EQ(s.getInt("athkaar_page_index_morning"), 1);
}

// What a path was before the start, to compare after it.
struct PathState {
  bool exists = false, isDir = false, isLink = false;
  QString linkTarget;
  qint64 size = -1;
  QByteArray bytes;  // for small regular files

  // Records the path itself and not what a link points to, so a link replaced by a regular file
  // counts as a change. The path is not stored, which allows comparing a file with its renamed
  // copy.
  static PathState of(const QString& path) {
    const QFileInfo info(path);
    PathState state;
    // exists() follows links and is false for a dangling one, hence the second test.
    state.exists = info.exists() || info.isSymLink();
    state.isDir = info.isDir();
    state.isLink = info.isSymLink();
    state.linkTarget = info.symLinkTarget();
    if (!state.isDir && !state.isLink) {
      state.size = info.size();
      QFile file(path);
      // The 1 MiB bound keeps the gigabyte file from being loaded here; for larger files the size
      // alone is compared. A file that cannot be opened leaves bytes empty, both before and after
      // the start.
      if (state.size < 1024 * 1024 && file.open(QIODevice::ReadOnly)) {
        state.bytes = file.readAll();
      }
    }
    return state;
  }
  bool operator==(const PathState&) const = default;
};

class HostilePreferenceFile : public PreferenceStoreTest, public ::testing::WithParamInterface<HostileFileCase> {
 protected:
  // Gives the file back its owner bits, which one of the cases removes, and then lets the base
  // class restore the folder and finish.
  void TearDown() override {
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    PreferenceStoreTest::TearDown();
  }
};

TEST_P(HostilePreferenceFile, TheStartSurvivesAndNothingIsLostOrFalselySaved) {
  const HostileFileCase& c = GetParam();
  // The file has to be in place before its state is recorded and before the store is built. A
  // non-empty answer is the reason this machine cannot make it, and the test skips with that text.
  if (const QString skip = c.make(path()); !skip.isEmpty()) {
    GTEST_SKIP() << skip.toStdString();
  }
  const PathState before = PathState::of(path());
  const FakeClock clock(QDateTime(QDate(2024, 6, 21), QTime(3, 4, 5)));
  const QString aside = path() + QStringLiteral(".corrupt-20240621030405");
  LogCapture log;

  PreferenceStore store(path(), clock);
  // Counts the load errors instead of just looking for one, so a start that reports the same
  // trouble twice fails the test. It reads the log anew at each call.
  const auto loadErrors = [&log] { return log.lines().filter(QStringLiteral("PreferenceStore.load error: ")).size(); };

  switch (c.outcome) {
    case Outcome::kept: {
      EXPECT_FALSE(store.isReadOnly());
      EXPECT_EQ(loadErrors(), 0) << log.lines().join('\n').toStdString();
      EXPECT_FALSE(QFileInfo::exists(aside));
      // Checked before the write and again on a reopened store: the write saves the whole
      // document, so values the store did not touch must come through it as well.
      c.check(store);
      // (Dropping the padding of the file at the size limit, so it can grow.)
      ASSERT_TRUE(store.setValues({{"tutorial_seen_quran", true}}, {"pad"}));
      const PreferenceStore reopened(path());
      EXPECT_FALSE(reopened.isReadOnly());
      EXPECT_EQ(reopened.getBool("tutorial_seen_quran"), true);
      c.check(reopened);
      break;
    }
    case Outcome::setAside: {
      EXPECT_FALSE(store.isReadOnly());
      EXPECT_TRUE(store.keys().isEmpty());
      EXPECT_EQ(loadErrors(), 1) << log.lines().join('\n').toStdString();
      EXPECT_FALSE(QFileInfo::exists(path()));
      // Equal state under the new name shows that the file was renamed unchanged. For files of 1
      // MiB and more this compares the size but not the content.
      EXPECT_EQ(PathState::of(aside), before);  // the same bytes, kept aside
      ASSERT_TRUE(store.setString("theme_mode", "light"));
      EXPECT_EQ(PreferenceStore(path()).getString("theme_mode"), QString("light"));
      EXPECT_EQ(PathState::of(aside), before);
      break;
    }
    case Outcome::leftUnread: {
      EXPECT_TRUE(store.isReadOnly());
      EXPECT_TRUE(store.keys().isEmpty());
      EXPECT_EQ(loadErrors(), 1) << log.lines().join('\n').toStdString();
      // Every write is refused and reported so; nothing changes in memory.
      EXPECT_FALSE(store.setString("theme_mode", "light"));
      EXPECT_FALSE(store.setInt("athkaar_page_index_morning", 2));
      EXPECT_FALSE(store.setValues({{"athkaar_font_id", "cairo"}, {"athkaar_font_size", 30.0}}));
      EXPECT_FALSE(store.remove("theme_mode"));
      EXPECT_TRUE(store.keys().isEmpty());
      EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: ")));
      // Still one: the refused writes are logged as write errors and do not lead to another load
      // error.
      EXPECT_EQ(loadErrors(), 1);
      // The file is where and what it was, and nothing was set aside.
      EXPECT_EQ(PathState::of(path()), before);
      EXPECT_FALSE(QFileInfo::exists(aside));
      break;
    }
  }
}

QString symlinkToUnreadableFile(const QString& path) {
  // Reading /proc/self/mem at offset 0 fails with EIO for every user, root
  // included (address 0 is never mapped): a real read error after a
  // successful open, through an ordinary regular-file path.
  if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile()) {
    return QStringLiteral("no /proc/self/mem here");
  }
  // The link sits at the store's own path, so the store opens it like any regular file and fails
  // in the read and not in the open.
  if (!QFile::link(QStringLiteral("/proc/self/mem"), path)) {
    return QStringLiteral("cannot make a symbolic link here");
  }
  return {};
}

QString fileWithoutReadPermission(const QString& path) {
  writeBytes(path, "{\"theme_mode\":\"dark\"}");
  // An empty permission set clears the read and write bits for owner, group and others.
  QFile::setPermissions(path, QFileDevice::Permissions());
  QFile probe(path);
  // Tries the open instead of asking who the user is, because the outcome is what matters: if the
  // file opens anyway, the case would not test an unreadable file and is skipped.
  if (probe.open(QIODevice::ReadOnly)) {
    return QLatin1String(test::kRootIgnoresPermissionBits) +
           QStringLiteral(": an unreadable file is read (the ReadError case covers a read error)");
  }
  return {};
}

QString folderInPlaceOfTheFile(const QString& path) {
  // A folder exists at the path but cannot be read as a file, which is neither a missing file nor
  // damaged content.
  return QDir().mkdir(path) ? QString() : QStringLiteral("cannot make a folder");
}

QString sparseGigabyte(const QString& path) {
  QFile file(path);
  // 1 << 30 is 1,073,741,824 bytes. Resizing extends the file without writing data, so a file
  // system with sparse files spends almost no disk on it. A failure here skips the case.
  if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30)) {
    return QStringLiteral("cannot make a sparse file here");
  }
  return {};
}

// The limits are tested on both sides: one level or one byte too many is set aside, the exact
// limit is kept. Trouble with the content leads to setAside, while trouble in getting at the
// content leads to leftUnread, since there the file may be perfectly good.
INSTANTIATE_TEST_SUITE_P(
    Files, HostilePreferenceFile,
    ::testing::Values(
        // A document nested far deeper than any of the store's values: once it
        // parsed and the first write overflowed the stack.
        HostileFileCase{"DeepNesting", withBytes(nestedFile(100000)), Outcome::setAside, nullptr},
        HostileFileCase{"OneLevelTooDeep", withBytes(nestedFile(PreferenceStore::kMaxDepth)), Outcome::setAside,
                        nullptr},
        HostileFileCase{"AsDeepAsAllowed", withBytes(nestedFile(PreferenceStore::kMaxDepth - 1)), Outcome::kept,
                        [](const PreferenceStore& s) {
                          EXPECT_EQ(s.getInt("athkaar_page_index_morning"), 1);
                          EXPECT_EQ(*s.value("zz"), nestedArrays(PreferenceStore::kMaxDepth - 1));
                        }},
        HostileFileCase{"OneByteOverTheLimit", withBytes(paddedFile(PreferenceStore::kMaxFileSize + 1)),
                        Outcome::setAside, nullptr},
        HostileFileCase{"AtTheLimit", withBytes(paddedFile(PreferenceStore::kMaxFileSize)), Outcome::kept,
                        [](const PreferenceStore& s) { EXPECT_EQ(s.getString("theme_mode"), QString("dark")); }},
        // Set aside by its size alone, without reading a gigabyte.
        HostileFileCase{"Gigabyte", sparseGigabyte, Outcome::setAside, nullptr},
        HostileFileCase{"ReadError", symlinkToUnreadableFile, Outcome::leftUnread, nullptr},
        HostileFileCase{"NoReadPermission", fileWithoutReadPermission, Outcome::leftUnread, nullptr},
        HostileFileCase{"FolderAtThePath", folderInPlaceOfTheFile, Outcome::leftUnread, nullptr},
        // Numbers too large for a double: only those values are unusable.
        HostileFileCase{"NumberTooLarge",
                        withBytes(R"({"theme_mode":"dark","athkaar_font_size":1e400,"athkaar_page_index_morning":1})"),
                        Outcome::kept,
                        [](const PreferenceStore& s) {
                          expectDarkThemeAndPageIndex(s);
                          // 1e400 is beyond the largest double, about 1.8e308. The key has no
                          // usable number, so the caller gets no value and can fall back to its
                          // default.
                          EXPECT_EQ(s.getDouble("athkaar_font_size"), std::nullopt);
                          EXPECT_EQ(s.getInt("athkaar_font_size"), std::nullopt);
                        }},
        HostileFileCase{
            "NumbersTooLargeEverywhere",
            withBytes("\xEF\xBB\xBF{\"big\": -1E+999, \"text\": \"1e400 \\\"2e400\\\"\", \"list\": [1e400, "
                      "\"a\", 250, 1e-400], \"obj\": {\"k\": 1" +
                      QByteArray(400, '0') +
                      ", \"theme_mode\": \"light\"}, \"theme_mode\": \"dark\", "
                      "\"athkaar_page_index_morning\": 1, \"tiny\": 1e-400, \"max\": 1.7976931348623157e308}"),
            Outcome::kept,
            [](const PreferenceStore& s) {
              // This file starts with a UTF-8 byte order mark and puts oversized numbers at the
              // top level, in a list and in a nested object, one of them as 1 followed by 400
              // zeros without an exponent. The top-level values must still be read.
              expectDarkThemeAndPageIndex(s);
              EXPECT_EQ(s.getDouble("big"), std::nullopt);
              // Digits inside a text are not numbers: 1e400 and the escaped quotes around 2e400
              // must come through unchanged.
              EXPECT_EQ(s.getString("text"), QString("1e400 \"2e400\""));
              const PreferenceStore::Json& list = *s.value("list");
              ASSERT_EQ(list.size(), 4u);
              // Leaves open how the unusable element is represented, as long as it is not a finite
              // number. Its place in the list is kept, so the elements after it do not shift.
              EXPECT_FALSE(list[0].is_number_float() && std::isfinite(list[0].get<double>()));
              EXPECT_EQ(list[1], "a");
              EXPECT_EQ(list[2], 250);
              // 1e-400 is too small for a double and rounds to zero. That is a usable value,
              // unlike an overflow.
              EXPECT_EQ(list[3], 0.0);
              // The nested theme_mode stays "light" while the top-level one is "dark", so handling
              // the numbers must not mix up keys of different levels.
              EXPECT_EQ((*s.value("obj"))["theme_mode"], "light");
              EXPECT_EQ(s.getDouble("tiny"), 0.0);
              EXPECT_EQ(s.getDouble("max"), std::numeric_limits<double>::max());
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ATooLargeNumberReadsAsNaNWhichEveryNumberReaderRefuses) {
  writeBytes(path(), R"({"quran_reader_font_size":1e400})");
  const PreferenceStore store(path());
  ASSERT_NE(store.value("quran_reader_font_size"), nullptr);
  // The raw value is a NaN that value() still hands out, so code that reads through it must test
  // for that itself; getDouble does the test and gives no value.
  EXPECT_TRUE(std::isnan(store.value("quran_reader_font_size")->get<double>()));
  EXPECT_EQ(store.getDouble("quran_reader_font_size"), std::nullopt);
}

// ---- Leftover temporary copies ---------------------------------------------

struct LeftoverCase {
  const char* name;
  const char* fileName;  // beside shared_preferences.json
  // Passed on with its sign turned: 60 sets the copy's time a minute before the file's, -60 a
  // minute after it.
  int secondsOlder;      // than the file; negative: newer
  bool removed;
};
void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class LeftoverCopy : public PreferenceStoreTest, public ::testing::WithParamInterface<LeftoverCase> {};

void setModified(const QString& path, const QDateTime& time) {
  QFile file(path);
  // ReadWrite keeps the content, whereas WriteOnly would empty the file. A failed ASSERT here
  // leaves this helper but not the test that called it.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

TEST_P(LeftoverCopy, IsRemovedAtStartOnlyWhenOursAndOvertaken) {
  const LeftoverCase& c = GetParam();
  const QDateTime liveTime(QDate(2024, 6, 21), QTime(3, 4, 5));
  writeBytes(path(), "{\"theme_mode\":\"dark\"}");
  setModified(path(), liveTime);
  const QString leftover = pathIn(QString::fromLatin1(c.fileName));
  writeBytes(leftover, "{\"theme_mode\":\"light\"}");
  // Comes after the content is written, because writing would set the time to now. The live file
  // is stamped the same way, so the age difference does not depend on how fast the test runs.
  setModified(leftover, liveTime.addSecs(-c.secondsOlder));

  const PreferenceStore store(path());

  // The copy holds "light", so this also shows that its content is not taken over, whether the
  // copy is removed or stays.
  EXPECT_EQ(store.getString("theme_mode"), QString("dark"));
  EXPECT_EQ(QFileInfo::exists(leftover), !c.removed);
  EXPECT_TRUE(QFileInfo::exists(path()));
}

// A copy goes when its name is the store's file name, a dot and exactly six letters or digits, and
// it is strictly older than the file. One second is enough, equal times are not. The other names
// differ in one point each and must stay.
INSTANTIATE_TEST_SUITE_P(
    Names, LeftoverCopy,
    ::testing::Values(LeftoverCase{"OlderCopy", "shared_preferences.json.AbCdEf", 60, true},
                      LeftoverCase{"OlderCopyWithDigits", "shared_preferences.json.a1B2c3", 1, true},
                      // Newer: a write in progress, or the last change of a killed run.
                      LeftoverCase{"NewerCopy", "shared_preferences.json.AbCdEf", -60, false},
                      LeftoverCase{"SameTime", "shared_preferences.json.AbCdEf", 0, false},
                      LeftoverCase{"FiveLetters", "shared_preferences.json.AbCdE", 60, false},
                      LeftoverCase{"SevenLetters", "shared_preferences.json.AbCdEfG", 60, false},
                      LeftoverCase{"NotLettersOrDigits", "shared_preferences.json.Ab-dEf", 60, false},
                      LeftoverCase{"KeptAsideCopy", "shared_preferences.json.corrupt-20240621030405", 60, false},
                      LeftoverCase{"AnotherFilesCopy", "other_preferences.json.AbCdEf", 60, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, LeftoverCopiesStayWhenTheFileIsMissingOrCannotBeRead) {
  // By name and age this copy would be removed beside a good file. In the three starts below just
  // the state of the live file keeps it.
  const QString leftover = path() + QStringLiteral(".AbCdEf");
  writeBytes(leftover, "{\"theme_mode\":\"light\"}");
  setModified(leftover, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
  {
    const PreferenceStore missing(path());  // no file: the copy may be all there is
  }
  EXPECT_TRUE(QFileInfo::exists(leftover));
  writeBytes(path(), "{\"theme_mode\": ");  // damaged, set aside
  { const PreferenceStore damaged(path()); }
  EXPECT_TRUE(QFileInfo::exists(leftover));
  // Works because the damaged file was moved away in the step before; with a file still at the
  // path the folder could not be made.
  ASSERT_TRUE(QDir().mkdir(path()));  // unreadable
  {
    const PreferenceStore unreadable(path());
    EXPECT_TRUE(unreadable.isReadOnly());
  }
  EXPECT_TRUE(QFileInfo::exists(leftover));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreAndIsNotCreatedByReading) {
  const PreferenceStore store(path());
  EXPECT_TRUE(store.keys().isEmpty());
  EXPECT_FALSE(store.isReadOnly());
  EXPECT_FALSE(QFileInfo::exists(path()));
  // Looks at the whole folder, so a temporary or set-aside file made by a mere start would be
  // noticed too.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// ---- Failed writes ---------------------------------------------------------

struct WriteFailureCase {
  const char* name;
  // Makes writes to `file` fail; why this machine cannot (the case skips),
  // or nothing.
  std::function<QString(const QString& file)> breakWrites;
  // False where breaking the writes also destroys the file; the check on a reopened store is then
  // left out.
  bool fileStillReadable;
};
void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.name; }

class FailedPreferenceWrite : public PreferenceStoreTest, public ::testing::WithParamInterface<WriteFailureCase> {};

// Memory must not run ahead of the disk: when a write fails, the store goes on answering with the
// values that were last saved.
TEST_P(FailedPreferenceWrite, IsReportedAndKeepsTheOldValues) {
  // The file lies in a subfolder which the store creates with its first write. The cases can then
  // lock or replace that folder without touching the temporary folder around it.
  const QString file = pathIn(QStringLiteral("prefs/shared_preferences.json"));
  PreferenceStore store(file);
  ASSERT_TRUE(store.setString("theme_mode", "dark"));
  ASSERT_TRUE(store.setStringList("list", {"a"}));
  if (const QString cannot = GetParam().breakWrites(file); !cannot.isEmpty()) {
    GTEST_SKIP() << cannot.toStdString();
  }
  // Set up after the good writes and the sabotage, so the error found below belongs to one of the
  // four failing calls.
  LogCapture log;

  EXPECT_FALSE(store.setString("theme_mode", "light"));
  EXPECT_FALSE(store.setInt("new_key", 3));
  EXPECT_FALSE(store.remove("list"));
  EXPECT_FALSE(store.setValues({{"theme_mode", "light"}, {"new_key", 3}}, {"list"}));

  EXPECT_EQ(store.getString("theme_mode"), QString("dark"));
  EXPECT_FALSE(store.contains("new_key"));
  EXPECT_EQ(store.getStringList("list"), QStringList({"a"}));
  // The order counts as well: the removal that failed must not have moved "list" or dropped it and
  // put it back elsewhere.
  EXPECT_EQ(store.keys(), QStringList({"theme_mode", "list"}));
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: "))) << log.lines().join('\n').toStdString();
  if (GetParam().fileStillReadable) {
    const PreferenceStore reopened(file);
    EXPECT_EQ(reopened.getString("theme_mode"), QString("dark"));
    EXPECT_FALSE(reopened.contains("new_key"));
  }
}

QString makeFolderReadOnly(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  // Read and execute stay, so the file inside can still be opened and read; without the write bit
  // no entry can be created, renamed or removed in the folder.
  if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)) {
    return QStringLiteral("cannot change the folder's permissions");
  }
  // Root writes through the bits; find out whether they bind here.
  QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
  if (probe.open(QIODevice::WriteOnly)) {
    probe.close();
    probe.remove();
    // Undoes the change before skipping, after the probe file has been deleted.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QLatin1String(test::kRootIgnoresPermissionBits) + QStringLiteral(": a read-only folder takes writes");
  }
  return {};
}

QString replaceFileWithFolder(const QString& file) {
  // The order matters, as a folder cannot be made while the file holds the name. A file cannot be
  // renamed over a folder, so the store's write fails at its target.
  return QFile::remove(file) && QDir().mkdir(file) ? QString() : QStringLiteral("cannot put a folder in its place");
}

QString replaceFolderWithFile(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  if (!QDir(folder).removeRecursively()) {
    return QStringLiteral("cannot remove the folder");
  }
  // A regular file takes the folder's name, so the store can neither find its folder nor create it
  // again. Opening for writing is enough to create the file.
  QFile blocker(folder);
  return blocker.open(QIODevice::WriteOnly) ? QString() : QStringLiteral("cannot put a file in its place");
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedPreferenceWrite,
                         ::testing::Values(WriteFailureCase{"ReadOnlyFolder", makeFolderReadOnly, true},
                                           WriteFailureCase{"TargetIsAFolder", replaceFileWithFolder, false},
                                           WriteFailureCase{"FolderCannotBeCreated", replaceFolderWithFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that does not fit on a real full disk: reported, and the file on
// disk and the values in memory stay as they were.
TEST_F(PreferenceStoreTest, AFullDiskFailsTheWriteAndKeepsTheFileWhole) {
  test::FullFilesystem disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
  const QString file = disk.filePath(QStringLiteral("Kaltor/shared_preferences.json"));
  PreferenceStore store(file);
  ASSERT_TRUE(store.setString("quran_bookmarks", R"([{"surahNumber":2,"verseNumber":255}])"));
  ASSERT_TRUE(store.setDouble("athkaar_font_size", 24.0));
  const QByteArray before = readBytes(file);
  // Filled after two good writes, so there is an intact file to lose. If the disk cannot be
  // filled, the rest would prove nothing and the test stops.
  ASSERT_TRUE(disk.fill());
  LogCapture log;

  EXPECT_FALSE(store.setDouble("athkaar_font_size", 26.0));
  EXPECT_FALSE(store.setString("theme_mode", QString(8000, QLatin1Char('d'))));
  // A removal makes the document shorter and must fail all the same: it too is saved by writing
  // the file anew, which needs room the disk does not have.
  EXPECT_FALSE(store.remove("quran_bookmarks"));

  EXPECT_EQ(readBytes(file), before);
  EXPECT_EQ(store.getDouble("athkaar_font_size"), 24.0);
  EXPECT_FALSE(store.contains("theme_mode"));
  EXPECT_TRUE(log.any(QStringLiteral("PreferenceStore.write error: "))) << log.lines().join('\n').toStdString();
  // No temporary copy is left beside it.
  EXPECT_EQ(QDir(disk.filePath(QStringLiteral("Kaltor"))).entryList(QDir::Files | QDir::Hidden),
            QStringList({QStringLiteral("shared_preferences.json")}));
  const PreferenceStore reopened(file);
  EXPECT_EQ(reopened.getDouble("athkaar_font_size"), 24.0);
  EXPECT_EQ(reopened.getString("quran_bookmarks"), QString(R"([{"surahNumber":2,"verseNumber":255}])"));
}

// ---- File and folder modes -------------------------------------------------

TEST_F(PreferenceStoreTest, NewFoldersAreOwnerOnlyAndTheFileIsMode0600) {
  // Two folders are missing here. Both must be created with owner-only access, and not just the
  // inner one that holds the file.
  const QString file = pathIn(QStringLiteral("com.vestrin/Kaltor/shared_preferences.json"));
  PreferenceStore store(file);
  ASSERT_TRUE(store.setString("user_data", "{}"));
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(pathIn(QStringLiteral("com.vestrin/Kaltor"))), 0700u);
  EXPECT_EQ(modeOf(pathIn(QStringLiteral("com.vestrin"))), 0700u);
}

TEST_F(PreferenceStoreTest, AnExistingWiderFileIsNarrowedTo0600OnWrite) {
  writeBytes(path(), "{}");
  // Sets mode 0644, which group and others can read. The next write has to tighten it instead of
  // carrying the old mode over to the new content.
  ASSERT_TRUE(
      QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  PreferenceStore store(path());
  ASSERT_TRUE(store.setBool("tutorial_seen_duas", true));
  EXPECT_EQ(modeOf(path()), 0600u);
}

// ---- Default location ------------------------------------------------------

TEST_F(PreferenceStoreTest, DefaultPathUsesTheSetNamesOrTheProductDefaults) {
  // The environment and the application names belong to the whole process, so they are saved here
  // and put back at the end for the tests that follow.
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
  const QString oldOrg = QCoreApplication::organizationName();
  const QString oldApp = QCoreApplication::applicationName();
  struct Row {
    const char* org;
    const char* app;
    const char* expected;
  };
  // Empty names fall back to the built-in folder names; names that are set are used as they are,
  // organisation first and application second.
  const Row rows[] = {
      {"", "", "com.vestrin/Kaltor/shared_preferences.json"},
      {"Acme", "Reader", "Acme/Reader/shared_preferences.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    QCoreApplication::setOrganizationName(row.org);
    QCoreApplication::setApplicationName(row.app);
    // An EXPECT and not an ASSERT: a mismatch must not leave the function before the old names and
    // the variable are restored.
    EXPECT_EQ(PreferenceStore::defaultFilePath(), dir_.filePath(row.expected));
  }
  QCoreApplication::setOrganizationName(oldOrg);
  QCoreApplication::setApplicationName(oldApp);
  // qgetenv gives a null array for a variable that is not set and a non-null empty one for a
  // variable set to nothing, so isNull() restores the right one of the two.
  if (oldDataHome.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldDataHome);
  }
}

}  // namespace
}  // namespace kaltor
