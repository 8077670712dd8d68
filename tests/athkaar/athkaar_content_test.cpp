// The athkaar content format and loader: item members, failures that empty a
// whole file, the surah entry test and the content map.
#include "athkaar/athkaar_content_service.h"
#include "platform/asset_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kaltor {
namespace {

// `expected` is listed as text, repeat, order, translation, and is looked at only when `ok` is
// true.
struct ItemCase {
  const char* name;
  const char* json;
  bool ok;
  AthkaarItem expected;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class AthkaarItemFromJson : public testing::TestWithParam<ItemCase> {};

TEST_P(AthkaarItemFromJson, ReadsOrRefuses) {
  const ItemCase& c = GetParam();
  // This parse throws on malformed text, so each case must be valid JSON; broken text belongs to
  // the file cases further down.
  const auto item = AthkaarItem::fromJson(nlohmann::ordered_json::parse(c.json));
  // Fatal, because the comparison below dereferences the optional, which must not be done when it
  // is empty.
  ASSERT_EQ(item.has_value(), c.ok);
  if (c.ok) {
    EXPECT_EQ(*item, c.expected);
  }
}

// A missing or null member gives its default: repeat 1, order 0, empty texts. Fractions are cut
// toward zero, so 3.7 becomes 3 and -2.9 becomes -2, while zero and negative values are kept.
// Numbers beyond qint64 stop at its limits, as 18446744073709551615 does at the maximum. A member
// of the wrong type refuses the item as a whole, and a bool or a numeric string is no number. An
// image may be a string, yet it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Members, AthkaarItemFromJson,
    testing::Values(
        ItemCase{"empty", "{}", true, {"", 1, 0, ""}},
        ItemCase{"all", R"({"text":"نص","repeat":3,"order":2,"translation":"t"})", true, {"نص", 3, 2, "t"}},
        ItemCase{"nulls",
                 R"({"text":null,"repeat":null,"image":null,"order":null,"translation":null})",
                 true,
                 {"", 1, 0, ""}},
        ItemCase{"truncated", R"({"repeat":3.7,"order":2.5})", true, {"", 3, 2, ""}},
        ItemCase{"negativeTruncatesTowardZero", R"({"repeat":-2.9,"order":-0.5})", true, {"", -2, 0, ""}},
        ItemCase{"zeroAndNegativeKept", R"({"repeat":0,"order":-4})", true, {"", 0, -4, ""}},
        ItemCase{"hugeSaturates",
                 R"({"repeat":1e300,"order":-1e300})",
                 true,
                 {"", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), ""}},
        ItemCase{"unsignedSaturates",
                 R"({"repeat":18446744073709551615})",
                 true,
                 {"", std::numeric_limits<qint64>::max(), 0, ""}},
        ItemCase{"imageStringDiscarded", R"({"image":"a.png","text":"x"})", true, {"x", 1, 0, ""}},
        ItemCase{"otherMembersIgnored", R"({"ref":5,"extra":[1]})", true, {"", 1, 0, ""}},
        ItemCase{"textNumber", R"({"text":5})", false, {}}, ItemCase{"repeatString", R"({"repeat":"3"})", false, {}},
        ItemCase{"repeatBool", R"({"repeat":true})", false, {}}, ItemCase{"imageNumber", R"({"image":5})", false, {}},
        ItemCase{"imageObject", R"({"image":{}})", false, {}}, ItemCase{"orderArray", R"({"order":[1]})", false, {}},
        ItemCase{"translationNumber", R"({"translation":1})", false, {}}, ItemCase{"notAnObject", R"([1])", false, {}}),
    [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// Reduces the content to its texts, so that a single list comparison checks both which items were
// kept and their order.
QStringList texts(const AthkaarContent& content) {
  QStringList list;
  for (const AthkaarItem& item : content.items) list.append(item.text);
  return list;
}

struct FileCase {
  const char* name;
  const char* json;
  bool ok;
  QStringList items;  // texts in content order
  // Entries are expected as written, spaces and suffix included: " 036_yaseen.txt ; 12" stays as
  // it is. Without a semicolon an entry must end in exactly ".txt", so a trailing space or upper
  // case drops it; with one, the name before it counts, which drops "036_yaseen;x.txt".
  QStringList surahs;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class AthkaarContentParse : public testing::TestWithParam<FileCase> {};

TEST_P(AthkaarContentParse, ReadsOrFails) {
  const FileCase& c = GetParam();
  const auto content = AthkaarContentService::parse(QString::fromUtf8(c.json));
  ASSERT_EQ(content.has_value(), c.ok);
  // A refused file has no content to compare, so the lists of such a case are left empty.
  if (!c.ok) return;
  EXPECT_EQ(texts(*content), c.items);
  EXPECT_EQ(content->surahs, c.surahs);
}

// Two kinds of wrong input are kept apart. A bad surah value or element is skipped and the file
// still loads, but a bad item, a bad "athkaar" value or a wrong top level fails the whole file,
// its valid surahs included. A missing order counts as 0 and ties keep file order: orders 1, none,
// 1, none for x, y, z, w give y, w, x, z.
INSTANTIATE_TEST_SUITE_P(
    Files, AthkaarContentParse,
    testing::Values(
        FileCase{"null", "null", true, {}, {}}, FileCase{"emptyObject", "{}", true, {}, {}},
        FileCase{"bomAndSpace", "\xEF\xBB\xBF {\"athkaar\":[{\"text\":\"a\"}]} ", true, {"a"}, {}},
        FileCase{"athkaarNull", R"({"athkaar":null,"surah":["036_yaseen.txt"]})", true, {}, {"036_yaseen.txt"}},
        FileCase{"sortedByOrder",
                 R"({"athkaar":[{"text":"c","order":3},{"text":"a","order":1},{"text":"b","order":2}]})",
                 true,
                 {"a", "b", "c"},
                 {}},
        FileCase{"missingOrderSortsFirstAndTiesKeepFileOrder",
                 R"({"athkaar":[{"text":"x","order":1},{"text":"y"},{"text":"z","order":1},{"text":"w"}]})",
                 true,
                 {"y", "w", "x", "z"},
                 {}},
        FileCase{"surahString", R"({"athkaar":[{"text":"a"}],"surah":"036_yaseen.txt"})", true, {"a"}, {}},
        FileCase{"surahObject", R"({"athkaar":[{"text":"a"}],"surah":{"a":"036_yaseen.txt"}})", true, {"a"}, {}},
        FileCase{"surahElements",
                 R"({"surah":["036_yaseen.txt"," 036_yaseen.txt ; 12","036_yaseen.txt ","",null,7,true,{},[],
                    "036_yaseen.md","036_YASEEN.TXT","036_yaseen;x.txt",";","067_al_mulk.txt;1",".txt"]})",
                 true,
                 {},
                 {"036_yaseen.txt", " 036_yaseen.txt ; 12", "067_al_mulk.txt;1", ".txt"}},
        FileCase{"wrongItemTypeEmptiesFileAndSurahs",
                 R"({"athkaar":[{"text":"a"},{"text":"b","image":5}],"surah":["036_yaseen.txt"]})",
                 false,
                 {},
                 {}},
        FileCase{"itemNotObject", R"({"athkaar":[{"text":"a"},"b"]})", false, {}, {}},
        FileCase{"athkaarObject", R"({"athkaar":{"text":"a"}})", false, {}, {}},
        FileCase{"athkaarString", R"({"athkaar":"a"})", false, {}, {}},
        FileCase{"topLevelArray", R"([{"text":"a"}])", false, {}, {}},
        FileCase{"topLevelString", R"("a")", false, {}, {}}, FileCase{"notJson", R"({"athkaar":[)", false, {}, {}},
        FileCase{"trailingText", R"({} x)", false, {}, {}}, FileCase{"emptyText", "", false, {}, {}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// The Arabic text has combining marks and an alef wasla, so any normalising or stripping on the
// way through the parser would break the exact comparison.
TEST(AthkaarContentParse, KeepsRepeatTranslationAndUnicodeExactly) {
  const auto content = AthkaarContentService::parse(QString::fromUtf8(
      R"({"athkaar":[{"text":"سُبْحَانَ ٱللَّهِ","repeat":33,"order":1,"translation":"Glory be to God","ref":"x"}]})"));
  ASSERT_TRUE(content);
  ASSERT_EQ(content->items.size(), 1);
  EXPECT_EQ(content->items[0].text, QString::fromUtf8("سُبْحَانَ ٱللَّهِ"));
  EXPECT_EQ(content->items[0].repeat, 33);
  EXPECT_EQ(content->items[0].translation, QStringLiteral("Glory be to God"));
}

// The real files on disk, read through the real asset store.
class AthkaarContentFiles : public testing::Test {
 protected:
  // Creates the parent folders first, since opening a file for writing does not. The bytes are
  // flushed when `file` goes out of scope, so a `load()` after this call sees them.
  void write(const char* path, const QByteArray& bytes) {
    const QString full = dir_.filePath(QString::fromLatin1(path));
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The store is local and gone on return, so the map must not depend on it. Each call builds a
  // new store and service and so reads the files afresh.
  AthkaarContentMap load() {
    AssetStore assets(dir_.path());
    return AthkaarContentService(&assets).loadAll();
  }
  // GoogleTest makes a new fixture for each test, so each one starts with an empty folder, which
  // is removed with the fixture.
  QTemporaryDir dir_;
};

TEST_F(AthkaarContentFiles, NoFilesGiveEveryCategoryTheSharedEmptyContent) {
  const AthkaarContentMap map = load();
  // Runs over all types, not just the two with a file in these tests: the map needs an entry for
  // each of them.
  for (AthkaarType type : kAllAthkaarTypes) {
    EXPECT_EQ(map.at(type), emptyAthkaarContent()) << athkaarTypeKey(type).toStdString();
  }
}

TEST_F(AthkaarContentFiles, FilesFailIndependently) {
  // The surah entry is valid, but the number given as text fails the file, so the morning content
  // must be the empty one, without that surah.
  write(AthkaarContentService::kMorningPath, R"({"athkaar":[{"text":5}],"surah":["036_yaseen.txt"]})");
  write(AthkaarContentService::kEveningPath, R"({"athkaar":[{"text":"e","repeat":3}],"surah":["067_al_mulk.txt"]})");
  const AthkaarContentMap map = load();
  EXPECT_EQ(map.at(AthkaarType::morning), emptyAthkaarContent());
  // Fatal, because the next line reads item 0.
  ASSERT_EQ(map.at(AthkaarType::evening)->items.size(), 1);
  EXPECT_EQ(map.at(AthkaarType::evening)->items[0].repeat, 3);
  EXPECT_EQ(map.at(AthkaarType::evening)->surahs, QStringList{"067_al_mulk.txt"});
  for (AthkaarType type : kAllAthkaarTypes) {
    if (type != AthkaarType::evening) {
      EXPECT_EQ(map.at(type), emptyAthkaarContent());
    }
  }
}

TEST_F(AthkaarContentFiles, InvalidUtf8FileIsEmpty) {
  // 0xC3 opens a two-byte UTF-8 sequence, but the quote after it is no continuation byte. The JSON
  // around it is well formed, so the encoding is the only thing wrong with the file.
  write(AthkaarContentService::kMorningPath, "{\"athkaar\":[{\"text\":\"\xC3\"}]}");
  EXPECT_EQ(load().at(AthkaarType::morning), emptyAthkaarContent());
}

}  // namespace
}  // namespace kaltor
