// The duas content loader, the copy text of a card, and the list the duas
// screen shows for a category and a search.
#include "duas/duas_content.h"
#include "duas/dua_card_actions.h"
#include "duas/duas_models.h"
#include "duas/duas_view_state.h"
#include "common_test_support.h"
#include "duas_test_support.h"
#include "model_checks.h"
#include "platform/asset_store.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// An asset folder holding assets/json/duas.json with the given text (none:
// no file at all).
class DuasFile {
 public:
  // No text leaves the folder empty, so the loader meets a missing file. Otherwise the local QFile
  // closes at the end of the block and its buffer is on disk before load() can run. A constructor
  // can't use ASSERT macros, because they return a value-less return from a test body, hence
  // EXPECT.
  explicit DuasFile(const std::optional<QByteArray>& text) {
    if (text) {
      QDir(dir_.path()).mkpath(QStringLiteral("assets/json"));
      QFile file(dir_.filePath(QString::fromLatin1(DuasContentService::kPath)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*text);
    }
  }
  // Store and service are locals that end with this call, while callers go on reading the returned
  // content, so that content must not depend on either of them.
  DuasContentPtr load() {
    AssetStore assets(dir_.path());
    return DuasContentService(&assets).load();
  }

 private:
  // Removes the folder and the file in it when the fixture object goes, so a DuasFile must live
  // until its last load().
  QTemporaryDir dir_;
};

// One file the loader must refuse; std::nullopt stands for no file at all. The name becomes the
// suffix of the test's name, so it must be unique in the table and hold only letters, digits and
// underscores.
struct Rejected {
  const char* name;
  std::optional<QByteArray> text;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by name in failure
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const Rejected& c, std::ostream* os) { *os << c.name; }

class DuasFileRejected : public testing::TestWithParam<Rejected> {};

// Each of these gives the one shared empty content, even where only one
// member of one dua is wrong.
TEST_P(DuasFileRejected, GivesTheSharedEmptyContent) {
  // This compares pointers, not contents: a separately built content with empty lists would fail
  // here.
  DuasFile file(GetParam().text);
  EXPECT_EQ(file.load(), emptyDuasContent());
}

// The rows go from no file, through a wrong root, to one wrong member. In "title_number" the first
// dua is fine and still does not survive the second. 1e30 is far above the qint64 limit of about
// 9.2e18. The byte 0xFF occurs nowhere in valid UTF-8; its escape ends at the backslash that
// follows, whereas a hex digit there would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Loader, DuasFileRejected,
    testing::Values(Rejected{"missing", std::nullopt}, Rejected{"array", QByteArray("[]")},
                    Rejected{"not_json", QByteArray("{\"duas\": [")}, Rejected{"string", QByteArray("\"duas\"")},
                    Rejected{"duas_object", QByteArray(R"({"duas": {"id": 1}})")},
                    Rejected{"dua_not_object", QByteArray(R"({"duas": [{"id": 1}, 7]})")},
                    Rejected{"categories_string", QByteArray(R"({"duas": [{"id": 1, "categories": "morning"}]})")},
                    Rejected{"icon_number",
                             QByteArray(R"({"categories": [{"id": "a", "name": "A", "icon": 3}], "duas": []})")},
                    Rejected{"title_number", QByteArray(R"({"duas": [{"id": 1}, {"id": 2, "title": 5}]})")},
                    Rejected{"id_text", QByteArray(R"({"duas": [{"id": "1"}]})")},
                    Rejected{"id_out_of_range", QByteArray(R"({"duas": [{"id": 1e30}]})")},
                    Rejected{"not_utf8", QByteArray("{\"duas\": [{\"title\": \"\xff\"}]}")}),
    [](const testing::TestParamInfo<Rejected>& info) { return std::string(info.param.name); });

// A null root or a null list reads as empty, while an array or string root is refused in the table
// above. Only the empty lists are held here, not whether the pointer is the shared one.
TEST(DuasLoader, EmptyObjectAndNullReadAsNoContent) {
  for (const QByteArray& text :
       {QByteArray("{}"), QByteArray("null"), QByteArray(R"({"categories": null, "duas": null})")}) {
    DuasFile file(text);
    const DuasContentPtr content = file.load();
    ASSERT_TRUE(content) << text.constData();
    EXPECT_TRUE(content->categories.isEmpty());
    EXPECT_TRUE(content->duas.isEmpty());
  }
}

// Lenient reading, traced: a missing id gives 0, 12.9 gives 12, and -3.7 gives -3 where rounding
// down would give -4. Numbers and null inside a dua's category list become their text, yet null in
// place of the whole list gives an empty one. Unknown members such as "extra" and "other" are
// passed over.
TEST(DuasLoader, ReadsValuesAsTheFormatSays) {
  DuasFile file(QByteArray(R"({
    "categories": [{"id": "praises", "name": "Praise", "icon": "star", "extra": 1}, {"id": null}],
    "duas": [
      {"title": "No id"},
      {"id": 12.9, "title": "T", "arabic": "ع", "transliteration": "tr", "translation": "en", "source": "S"},
      {"id": -3.7, "categories": ["praises", 5, null, 2.5]},
      {"id": 12, "title": null, "categories": null, "other": [1, 2]}
    ]})"));
  const DuasContentPtr content = file.load();
  // A refused file would give the shared empty content. This and the size checks are ASSERTs
  // because the indexing after them would run past the end of a shorter list.
  ASSERT_NE(content, emptyDuasContent());
  ASSERT_EQ(content->categories.size(), 2);
  EXPECT_EQ(content->categories[0].id, QStringLiteral("praises"));
  EXPECT_EQ(content->categories[0].name, QStringLiteral("Praise"));
  // Qt treats a null and an empty QString as equal, so this holds for either.
  EXPECT_EQ(content->categories[1].id, QString());
  ASSERT_EQ(content->duas.size(), 4);
  EXPECT_EQ(content->duas[0].id, 0);
  EXPECT_EQ(content->duas[1].id, 12);  // truncated toward zero
  EXPECT_EQ(content->duas[1].arabic, QStringLiteral("ع"));
  EXPECT_EQ(content->duas[1].source, QStringLiteral("S"));
  EXPECT_EQ(content->duas[2].id, -3);
  EXPECT_EQ(content->duas[2].categories, (QStringList{QStringLiteral("praises"), QStringLiteral("5"),
                                                      QStringLiteral("null"), QStringLiteral("2.5")}));
  EXPECT_EQ(content->duas[3].id, 12);  // duplicate ids are kept
  EXPECT_TRUE(content->duas[3].title.isEmpty());
  EXPECT_TRUE(content->duas[3].categories.isEmpty());
}

// The expected text is UTF-8 and is the whole copied string, blank lines and brackets included.
struct CopyCase {
  const char* name;
  Dua dua;
  const char* expected;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class DuaCopyText : public testing::TestWithParam<CopyCase> {};

// The same joined text is reached in two ways, from the Dua itself and from the four strings a
// card passes on, and both must agree. The four parameters share one type, so a swapped pair would
// still compile; the "all_four" row, with four different texts, would show it.
TEST_P(DuaCopyText, JoinsTheNonEmptyTextsWithBlankLines) {
  EXPECT_EQ(GetParam().dua.copyText(), QString::fromUtf8(GetParam().expected));
  // Copy from a card goes to the clipboard as it is.
  test::RecordingClipboard clipboard;
  // Keeps working through the clipboard's address, so the clipboard is declared first and
  // destroyed last.
  DuaCardActions actions(&clipboard);
  const Dua& d = GetParam().dua;
  actions.copy(d.arabic, d.transliteration, d.translation, d.source);
  // Comparing with a list of one also holds that a copy writes exactly once. In the "title_only"
  // row that one entry is an empty string: the clipboard is written even then.
  EXPECT_EQ(clipboard.copied, QStringList{QString::fromUtf8(GetParam().expected)});
}

// makeDua takes the translation before the transliteration, the reverse of their order in the
// copied text. A missing part takes its blank line with it, the source stands in brackets, and the
// title is left out even when it is the only text.
INSTANTIATE_TEST_SUITE_P(
    Card, DuaCopyText,
    testing::Values(CopyCase{"all_four", test::makeDua(1, "Title", {}, "Meaning", "Translit", "عربي", "Quran 2:201"),
                             "عربي\n\nTranslit\n\nMeaning\n\n(Quran 2:201)"},
                    CopyCase{"no_transliteration", test::makeDua(2, "Title", {}, "Meaning", "", "عربي", "Muslim 1"),
                             "عربي\n\nMeaning\n\n(Muslim 1)"},
                    CopyCase{"title_only", test::makeDua(3, "Only a title", {}), ""},
                    CopyCase{"source_only", test::makeDua(4, "T", {}, "", "", "", "Src"), "(Src)"}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// The screen's list over a small library.
class DuasFilter : public testing::Test {
 protected:
  // The data is chosen to tell the rules apart: dua 3 names a category "ghost" that the list
  // lacks, dua 4 sits in two categories and alone has Arabic and a source, and "family" has no
  // dua.
  void SetUp() override {
    content_.categories = {{QStringLiteral("praises"), QStringLiteral("Praise")},
                           {QStringLiteral("protection"), QStringLiteral("Protection")},
                           {QStringLiteral("forgiveness"), QStringLiteral("Forgiveness")},
                           {QStringLiteral("family"), QStringLiteral("Family")}};
    content_.duas = {test::makeDua(1, "Morning Light", {"praises"}, "Praise for the day", "Subhanallah"),
                     test::makeDua(2, "Evening", {"protection"}, "Protection at night", "A'udhu"),
                     test::makeDua(3, "Forgiveness", {"forgiveness", "ghost"}, "Pardon", "Astaghfirullah"),
                     test::makeDua(4, "Glory", {"praises", "protection"}, "", "", "سُبْحَانَ اللَّهِ", "Sahih Muslim 2692")};
    duas_.setDuas(content_.duas);
    filter_.setDuas(&duas_);
    categories_.setContent(content_);
  }
  // Order matters here: the filter points at duas_ and the checks point at the models, so each is
  // declared after what it uses and is destroyed before it.
  DuasContent content_;
  DuaListModel duas_;
  DuaFilterModel filter_;
  DuaCategoryModel categories_;
  // The lists held to Qt's rules from before their first rows.
  test::ModelChecks duasChecks_{&duas_};
  test::ModelChecks filterChecks_{&filter_};
  test::ModelChecks categoryChecks_{&categories_};
};

// A category id, the search as typed, and what the list must then hold: the ids in order and the
// count line. The id "all" stands for no category limit.
struct FilterCase {
  const char* name;
  const char* category;
  const char* query;
  QList<qint64> ids;
  const char* countText;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class DuasFilterTable : public DuasFilter, public testing::WithParamInterface<FilterCase> {};

TEST_P(DuasFilterTable, ListsTheMatchingDuasInFileOrder) {
  filter_.setCategory(QString::fromUtf8(GetParam().category));
  filter_.setQuery(QString::fromUtf8(GetParam().query));
  EXPECT_EQ(filter_.ids(), GetParam().ids);
  EXPECT_EQ(filter_.countText(), QString::fromUtf8(GetParam().countText));
}

// The single blank matches "Morning Light" and "Protection at night"; dua 4 has blanks only in its
// Arabic and source, which are not searched. "light " finds nothing because "Light" ends its
// title: trimming the query, or joining the fields with blanks, would make it match dua 1. "ghost"
// shows that the filter compares ids without asking whether the category is listed.
INSTANTIATE_TEST_SUITE_P(Screen, DuasFilterTable,
                         testing::Values(FilterCase{"everything", "all", "", {1, 2, 3, 4}, "4 duas"},
                                         FilterCase{
                                             "capitals_find_small_letters", "all", "PROTECTION AT", {2}, "1 dua"},
                                         FilterCase{"title_and_transliteration", "all", "astaghfir", {3}, "1 dua"},
                                         FilterCase{"arabic_not_searched", "all", "سُبْحَانَ", {}, "0 duas"},
                                         FilterCase{"source_not_searched", "all", "muslim", {}, "0 duas"},
                                         FilterCase{"one_blank", "all", " ", {1, 2}, "2 duas"},
                                         FilterCase{"query_not_trimmed", "all", "light ", {}, "0 duas"},
                                         FilterCase{"category", "praises", "", {1, 4}, "2 duas"},
                                         FilterCase{"category_and_query", "protection", "night", {2}, "1 dua"},
                                         FilterCase{"empty_category", "family", "", {}, "0 duas"},
                                         FilterCase{"unknown_category_id", "ghost", "", {3}, "1 dua"}),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Row 0 is added by the model, as the content holds only four categories. The chips add up to 5
// against 4 duas because dua 4 counts under both Praise and Protection.
TEST_F(DuasFilter, ChipNumbersCountEveryDuaOfACategory) {
  QStringList labels;
  for (int row = 0; row < categories_.rowCount(); ++row) {
    labels.append(categories_.data(categories_.index(row), DuaCategoryModel::LabelRole).toString());
  }
  // A dua's unknown category id counts under "All" only; an empty category shows 0.
  EXPECT_EQ(labels, (QStringList{"All (4)", "Praise (2)", "Protection (2)", "Forgiveness (1)", "Family (0)"}));
}

// A duas view's state over `assets`, started, with Qt's rules for list
// models held on its three lists through every change from the start.
struct CheckedDuasViewState {
  // The services must be set before start(), which reads the file. The caller's store has to
  // outlive this object, since a restart reads through it again.
  explicit CheckedDuasViewState(AssetStore& assets) {
    state.setServices({nullptr, &assets});
    state.start();
  }
  // Declared first because the checks below take their models from it. They are attached before
  // the constructor's body runs, so they also see the rows that start() brings in.
  DuasViewState state;
  test::ModelChecks allChecks{state.allDuas()};
  test::ModelChecks shownChecks{state.duas()};
  test::ModelChecks categoryChecks{state.categories()};
};

// "T" matches "two" and "three" whatever the case, category "a" holds 1 and 3, and only 3 meets
// both. The chips still show 3 and 2, the numbers without the search.
TEST(DuasViewStateTest, ChipNumbersIgnoreTheSearchAndBothFiltersApply) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("assets/json"));
  QFile file(dir.filePath(QString::fromLatin1(DuasContentService::kPath)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"categories": [{"id": "a", "name": "A"}],
                 "duas": [{"id": 1, "title": "one", "categories": ["a"]}, {"id": 2, "title": "two"},
                          {"id": 3, "title": "three", "categories": ["a"]}]})");
  // The QFile stays in scope, so without this the text could still sit in its buffer when the view
  // state reads the file.
  file.close();
  AssetStore assets(dir.path());
  CheckedDuasViewState checked(assets);
  DuasViewState& state = checked.state;
  EXPECT_EQ(state.duas()->countText(), QStringLiteral("3 duas"));
  QSignalSpy spoken(&state, &DuasViewState::spoken);
  state.setSelectedCategory(QStringLiteral("a"));
  state.setQuery(QStringLiteral("T"));
  EXPECT_EQ(state.duas()->ids(), (QList<qint64>{3}));
  // Once the choices rest, a screen reader is told the count they list.
  ASSERT_TRUE(spoken.wait(test::kHangGuardMs));
  EXPECT_EQ(spoken.size(), 1);
  EXPECT_EQ(spoken.at(0).at(0).toString(), QStringLiteral("1 dua"));
  EXPECT_EQ(state.categories()->entries().at(0).count, 3);
  EXPECT_EQ(state.categories()->entries().at(1).count, 2);
  // The tab changes neither the category nor the search.
  state.setShowCollections(true);
  state.setShowCollections(false);
  EXPECT_EQ(state.selectedCategory(), QStringLiteral("a"));
  EXPECT_EQ(state.query(), QStringLiteral("T"));
}

// A kept view's new showing: the choices go back to their start, the file is
// read again (a file that was missing is now listed), and the same content
// leaves the list models as they were.
TEST(DuasViewStateTest, RestartStartsAfreshAndKeepsTheModelsForTheSameContent) {
  // The folder starts without a duas.json, so the first start lists nothing and the file written
  // afterwards can only appear through restart().
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("assets/json"));
  AssetStore assets(dir.path());
  CheckedDuasViewState checked(assets);
  DuasViewState& state = checked.state;
  EXPECT_EQ(state.allDuas()->count(), 0);

  QFile file(dir.filePath(QString::fromLatin1(DuasContentService::kPath)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"categories": [{"id": "a", "name": "A"}],
                 "duas": [{"id": 1, "title": "one", "categories": ["a"]}, {"id": 2, "title": "two"}]})");
  file.close();
  // A category left at "a" would narrow the list to dua 1. A search left at "o" would not show in
  // the ids, since both titles contain it, so the query is also checked by itself.
  state.setSelectedCategory(QStringLiteral("a"));
  state.setQuery(QStringLiteral("o"));
  state.setShowCollections(true);
  state.restart();
  EXPECT_EQ(state.allDuas()->count(), 2);
  EXPECT_EQ(state.categories()->entries().size(), 2);
  EXPECT_EQ(state.selectedCategory(), QStringLiteral("all"));
  EXPECT_EQ(state.query(), QString());
  EXPECT_FALSE(state.showCollections());
  EXPECT_EQ(state.duas()->ids(), (QList<qint64>{1, 2}));

  // Watched only from here on, because the restart above did bring new content. The search narrows
  // the shown list to dua 2 and the restart widens it again, all without a reset of the full list
  // beneath.
  QSignalSpy resets(state.allDuas(), &QAbstractItemModel::modelReset);
  state.setQuery(QStringLiteral("two"));
  state.restart();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(state.duas()->ids(), (QList<qint64>{1, 2}));
}

struct IconCase {
  const char* id;
  int icon;  // the design's code point
};
class DuaCategoryIcon : public testing::TestWithParam<IconCase> {};

TEST_P(DuaCategoryIcon, ComesFromTheIdWithAFallback) {
  EXPECT_EQ(duaCategoryIcon(QString::fromLatin1(GetParam().id)), GetParam().icon);
}

// The last three rows share the fallback: an unknown id, an empty one, and "Protection" with a
// capital, so ids are matched with their case. "all" has an icon although it is no category of the
// file.
INSTANTIATE_TEST_SUITE_P(Screen, DuaCategoryIcon,
                         testing::Values(IconCase{"all", 0xE08F}, IconCase{"protection", 0xF379},
                                         IconCase{"quran", 0xEEAF}, IconCase{"family", 0xF046},
                                         IconCase{"praises", 0xE5FD}, IconCase{"wellbeing", 0xF3BB},
                                         IconCase{"morning", 0xE364}, IconCase{"", 0xE364},
                                         IconCase{"Protection", 0xE364}));

// Zero takes the plural, and collections follow the same rule as duas.
TEST(DuaCountText, SingularOnlyForOne) {
  EXPECT_EQ(duaCountText(0), QStringLiteral("0 duas"));
  EXPECT_EQ(duaCountText(1), QStringLiteral("1 dua"));
  EXPECT_EQ(duaCountText(12), QStringLiteral("12 duas"));
  EXPECT_EQ(collectionCountText(1), QStringLiteral("1 collection"));
  EXPECT_EQ(collectionCountText(2), QStringLiteral("2 collections"));
}

}  // namespace
}  // namespace kaltor
