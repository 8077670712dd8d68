// The dua collections store on a real preference file, and the state of the
// My Collections view and of the save-to-collection sheet over it.
#include "duas/dua_collections.h"
#include "duas/dua_collections_view_state.h"
#include "duas/save_to_collection_sheet_state.h"
#include "duas_test_support.h"
#include "platform/clock.h"
#include "platform/preference_store.h"

#include "common_test_support.h"
#include "full_filesystem.h"
#include "model_checks.h"
#include "temp_prefs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kaltor {
namespace {

// Puts stored texts into a preference store, runs the collections service or one of the two view
// states over it, and compares the results with the stored text, the upload count and the signals
// sent. The service, view and sheet objects in a test meet only in that store, so a test can
// change the text behind a loaded view, or check a view's work through a second service. The first
// half covers the service: which texts it reads, how it refuses and sets aside the rest, and what
// its changes write. The second half covers the states, which have to load before they show rows
// and which turn refusals into messages.
const QString kKey = QString::fromLatin1(DuaCollectionsService::kKey);

QList<qint64> idsOf(const DuaCollection& c) { return c.duaIds; }

// Keeps the stored order and repeated names, so comparing the result checks order and duplicates
// as well as content.
QStringList namesOf(const QList<DuaCollection>& list) {
  QStringList names;
  for (const DuaCollection& c : list) names.append(c.name);
  return names;
}

// Base of the fixtures here. It owns the store, the upload counter and the clock, and services and
// view states get plain pointers to them, so these members have to outlive whatever a test builds
// on them.
class CollectionsStore : public testing::Test {
 protected:
  // The default argument lets googletest build the fixture without arguments, while
  // FailingCollectionsStore passes true to get a store whose writes fail.
  explicit CollectionsStore(bool failing = false) : file_(failing) {}
  // Builds a new service on every call. Two of them share no list in the fixture, only the store,
  // counter and clock behind the pointers.
  DuaCollectionsService service() { return DuaCollectionsService(file_.store.get(), &upload_, &clock_); }
  // Writes raw text past the service, so a test can plant text the service would not produce, and
  // the upload counter stays untouched. A failed ASSERT leaves only this helper, not the calling
  // test.
  void store(const char* text) { ASSERT_TRUE(file_.store->setString(kKey, QString::fromUtf8(text))); }
  // An empty optional means that no text is under the key, which is how tests tell "never written"
  // from an empty list.
  std::optional<QString> stored() const { return file_.store->getString(kKey); }

  test::PrefsFile file_;
  test::CountingUpload upload_;
  // Stands still until a test advances it. The 123 milliseconds appear in ids and in createdAt as
  // .123, while the name of a set-aside copy is checked only down to the second, 20240501083000.
  FakeClock clock_{QDateTime(QDate(2024, 5, 1), QTime(8, 30, 0, 123))};
};

// One accepted text and what it reads as. The names and ids run in parallel: ids[1] belongs to the
// collection called names[1], and an empty inner list is a collection without duas.
struct Readable {
  const char* name;
  const char* stored;  // nullptr: nothing stored
  QStringList names;
  QList<QList<qint64>> ids;
};
// googletest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Readable& c, std::ostream* os) { *os << c.name; }

class CollectionsLoad : public CollectionsStore, public testing::WithParamInterface<Readable> {};

TEST_P(CollectionsLoad, ReadsTheStoredList) {
  // A null pointer leaves the key absent, which is a different case from storing an empty text.
  if (GetParam().stored) store(GetParam().stored);
  test::LogCapture log;
  const DuaCollectionsService::Loaded loaded = service().read();
  EXPECT_TRUE(loaded.readable);
  EXPECT_EQ(namesOf(loaded.collections), GetParam().names);
  QList<QList<qint64>> ids;
  for (const DuaCollection& c : loaded.collections) ids.append(c.duaIds);
  EXPECT_EQ(ids, GetParam().ids);
  // Accepted input has to stay quiet. A load error would carry the service's name, so finding that
  // name in the log means the text was taken as damaged.
  EXPECT_FALSE(log.contains(QStringLiteral("DuaCollectionsService")));
}

// Fractions are cut, so 2.9 reads as 2, and the unknown member x is ignored. Times may carry Z or
// an offset and more than three decimals, and the repeated id in [1,1] is kept. The closing lambda
// turns each name into part of the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Store, CollectionsLoad,
    testing::Values(Readable{"nothing_stored", nullptr, {}, {}}, Readable{"empty_text", "", {}, {}},
                    Readable{"empty_array", "[]", {}, {}}, Readable{"json_null_text", "null", {}, {}},
                    Readable{
                        "ids_truncated",
                        R"([{"id":"1","name":"A","duaIds":[7.0,2.9,3],"createdAt":"2024-05-01T08:30:00.123","x":1}])",
                        {"A"},
                        {{7, 2, 3}}},
                    Readable{"utc_and_offset_times",
                             R"([{"id":"1","name":"A","duaIds":[],"createdAt":"2024-05-01T08:30:00.123Z"},)"
                             R"({"id":"2","name":"B","duaIds":[1,1],"createdAt":"2024-05-01T08:30:00.123456+02:00"}])",
                             {"A", "B"},
                             {{}, {1, 1}}}),
    [](const testing::TestParamInfo<Readable>& info) { return std::string(info.param.name); });

// One refused text. Unlike in Readable, the pointer is always set, because the tests store it and
// then read it back as the text to compare with.
struct Unreadable {
  const char* name;
  const char* stored;
};
void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

class CollectionsUnreadable : public CollectionsStore, public testing::WithParamInterface<Unreadable> {};

// An unreadable list loads as empty (logged), and no change overwrites it.
TEST_P(CollectionsUnreadable, IsReportedAndNeverOverwritten) {
  store(GetParam().stored);
  const QString before = *stored();
  test::LogCapture log;
  DuaCollectionsService s = service();
  // load() gives an empty list both for damage and for no collections. Only read() tells them
  // apart, through its readable flag, so code that is about to write has to look at that flag.
  EXPECT_TRUE(s.load().isEmpty());
  EXPECT_TRUE(log.contains(QStringLiteral("DuaCollectionsService.load error: ")));
  EXPECT_FALSE(s.read().readable);
  EXPECT_FALSE(s.create(QStringLiteral("New")));
  // Several of the texts do hold a collection "1" with dua 5 in it, so the refusal comes from the
  // list as a whole and not from an unknown id.
  EXPECT_FALSE(s.addDua(QStringLiteral("1"), 5));
  // The result is an optional, so this checks that it holds nothing. An optional holding false,
  // which means "taken out", would count as true here and fail the test.
  EXPECT_FALSE(s.toggleDua(QStringLiteral("1"), 5));
  EXPECT_FALSE(s.removeDua(QStringLiteral("1"), 5));
  EXPECT_FALSE(s.rename(QStringLiteral("1"), QStringLiteral("X")));
  EXPECT_FALSE(s.remove(QStringLiteral("1")));
  EXPECT_TRUE(s.collectionsContaining(5).isEmpty());
  EXPECT_EQ(stored(), before);
  // Asks a reopened store as well, so the check does not rest on the object the service was
  // working with.
  EXPECT_EQ(*file_.reopen()->getString(kKey), before);
  EXPECT_EQ(upload_.calls, 0);
  EXPECT_TRUE(log.contains(QStringLiteral("DuaCollectionsService.create error: ")));
  // remove() logs under the word delete, so a search of the log for its method name would find
  // nothing.
  EXPECT_TRUE(log.contains(QStringLiteral("DuaCollectionsService.delete error: ")));
}

// One bad entry spoils the whole list: in created_at_number the damaged collection sits between
// two good ones, and no partial list is returned. The last case holds a number in valid JSON, but
// 1e30 is far beyond the roughly 9.2e18 a qint64 can hold, so it is refused instead of being cut
// like a fraction.
INSTANTIATE_TEST_SUITE_P(
    Store, CollectionsUnreadable,
    testing::Values(
        Unreadable{"created_at_number", R"([{"id":"1","name":"A","duaIds":[5],"createdAt":"2024-05-01T08:30:00.000"},)"
                                        R"({"id":"2","name":"B","duaIds":[],"createdAt":17},)"
                                        R"({"id":"3","name":"C","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"}])"},
        Unreadable{"created_at_not_a_date", R"([{"id":"1","name":"A","duaIds":[5],"createdAt":"yesterday"}])"},
        Unreadable{"missing_name", R"([{"id":"1","duaIds":[5],"createdAt":"2024-05-01T08:30:00.000"}])"},
        Unreadable{"null_ids", R"([{"id":"1","name":"A","duaIds":null,"createdAt":"2024-05-01T08:30:00.000"}])"},
        Unreadable{"id_element_text",
                   R"([{"id":"1","name":"A","duaIds":["5"],"createdAt":"2024-05-01T08:30:00.000"}])"},
        Unreadable{"numeric_id", R"([{"id":1,"name":"A","duaIds":[5],"createdAt":"2024-05-01T08:30:00.000"}])"},
        Unreadable{"object_top_level", R"({"id":"1"})"}, Unreadable{"not_json", "[{"},
        Unreadable{"number_top_level", "42"},
        Unreadable{"truncated", R"([{"id":"1","name":"Morning","duaIds":[5,6],"createdAt":"2024-05-01T0)"},
        Unreadable{"garbage", "\x01\x02 not a list"},
        Unreadable{"id_out_of_range",
                   R"([{"id":"1","name":"A","duaIds":[1e30],"createdAt":"2024-05-01T08:30:00.000"}])"}),
    [](const testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

// Starting a new list keeps the unreadable text, as it was, in a copy beside
// the preference file first; then the list is empty and changes work again.
TEST_P(CollectionsUnreadable, ANewListKeepsACopyOfTheOldTextFirst) {
  store(GetParam().stored);
  const QString before = *stored();
  DuaCollectionsService s = service();
  const std::optional<QString> copy = s.startNewList();
  ASSERT_TRUE(copy);
  // Only the start of the path is compared, since the rest may vary to keep names apart. The
  // digits are the fixture clock's 2024-05-01 08:30:00.
  EXPECT_TRUE(copy->startsWith(file_.store->filePath() + QStringLiteral(".dua_collections.corrupt-20240501083000")))
      << copy->toStdString();
  // Compares bytes, so control characters and cut-off JSON have to arrive in the copy unchanged.
  EXPECT_EQ(test::readBytes(*copy), before.toUtf8());
  // Neither the group nor others may read the copy.
  EXPECT_EQ((QFile::permissions(*copy) & (QFile::ReadOther | QFile::ReadGroup)), QFile::Permissions{});
  // The key is removed, not set to an empty array, and this step uploads nothing.
  EXPECT_FALSE(file_.store->contains(kKey));
  EXPECT_EQ(upload_.calls, 0);
  EXPECT_TRUE(s.read().readable);
  ASSERT_TRUE(s.create(QStringLiteral("New")));
  // The reopened store is a temporary that lives to the end of the full expression, long enough
  // for load(). Keeping the service in a variable would leave it with a dangling pointer.
  EXPECT_EQ(namesOf(DuaCollectionsService(file_.reopen().get(), nullptr).load()), QStringList{"New"});
  // A second start in the same second never replaces the first copy.
  store(GetParam().stored);
  // The clock has not moved since the first copy, so the time part of both names is equal and
  // something else has to tell them apart.
  const std::optional<QString> second = s.startNewList();
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *copy);
  EXPECT_EQ(test::readBytes(*copy), before.toUtf8());
}

// JSON null under the key means no collections; any other value that is not
// a text is unreadable, and its JSON is what is kept.
TEST_F(CollectionsStore, JsonNullUnderTheKeyIsNoCollectionsAndOtherValuesAreKept) {
  // setValues puts a real JSON null under the key. store() could only write the text "null", which
  // is a separate case in the table of readable texts.
  ASSERT_TRUE(file_.store->setValues({{kKey, nlohmann::ordered_json(nullptr)}}));
  DuaCollectionsService s = service();
  EXPECT_TRUE(s.read().readable);
  EXPECT_TRUE(s.load().isEmpty());
  EXPECT_FALSE(s.startNewList());  // nothing to set aside
  EXPECT_TRUE(s.create(QStringLiteral("First")));

  ASSERT_TRUE(file_.store->setValues({{kKey, nlohmann::ordered_json::parse(R"({"a":[1,2]})")}}));
  EXPECT_FALSE(s.read().readable);
  const std::optional<QString> copy = s.startNewList();
  ASSERT_TRUE(copy);
  // An object has no text of its own to copy, so the file receives its compact JSON, without
  // spaces.
  EXPECT_EQ(test::readBytes(*copy), QByteArray(R"({"a":[1,2]})"));
}

// On a real full disk the copy cannot be written: nothing is removed.
TEST_F(CollectionsStore, AFullDiskStartsNoNewListAndKeepsTheStoredText) {
  test::FullFilesystem disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
  // Uses its own store on the small disk instead of file_, because the copy goes beside the
  // preference file and has to meet the same lack of space.
  PreferenceStore prefs(disk.filePath(QStringLiteral("shared_preferences.json")));
  // Has to be written before fill(), while there is still room for it.
  ASSERT_TRUE(prefs.setString(kKey, QStringLiteral("[{\"broken\"")));
  ASSERT_TRUE(disk.fill());
  test::LogCapture log;
  DuaCollectionsService s(&prefs, &upload_, &clock_);
  EXPECT_FALSE(s.startNewList());
  EXPECT_EQ(prefs.getString(kKey), QStringLiteral("[{\"broken\""));
  // A new store on the same path reads the file again, so the old text is proved to be on disk and
  // not just in the first store's memory.
  EXPECT_EQ(PreferenceStore(prefs.filePath()).getString(kKey), QStringLiteral("[{\"broken\""));
  EXPECT_TRUE(log.contains(QStringLiteral("DuaCollectionsService.startNewList error: ")));
  QStringList files = QDir(disk.path()).entryList(QDir::Files);
  // The preference file stands alone in the listing, so the failed attempt left no partly written
  // copy behind.
  EXPECT_EQ(files, QStringList{QStringLiteral("shared_preferences.json")});
}

TEST_F(CollectionsStore, CreateAppendsWithTheClockAsIdAndWritesCompactly) {
  DuaCollectionsService s = service();
  const std::optional<DuaCollection> first = s.create(QStringLiteral("Daily"));
  ASSERT_TRUE(first);
  const QDateTime created(QDate(2024, 5, 1), QTime(8, 30, 0, 123));
  EXPECT_EQ(first->id, QString::number(created.toMSecsSinceEpoch()));
  // Compares the whole text, which fixes the member order, the lack of spaces and the local time
  // without a zone suffix. Any change of format shows up here.
  EXPECT_EQ(stored(), QStringLiteral(R"([{"id":")") + first->id +
                          QStringLiteral(R"(","name":"Daily","duaIds":[],"createdAt":"2024-05-01T08:30:00.123"}])"));
  // Ids are the clock's milliseconds, so one more millisecond is enough for a different id. The
  // equal names are allowed, as only ids identify a collection.
  clock_.advanceMs(1);
  const std::optional<DuaCollection> second = s.create(QStringLiteral("Daily"));
  ASSERT_TRUE(second);
  EXPECT_NE(second->id, first->id);
  const QList<DuaCollection> reread = DuaCollectionsService(file_.reopen().get(), nullptr).load();
  EXPECT_EQ(namesOf(reread), (QStringList{"Daily", "Daily"}));
  EXPECT_EQ(reread[0].createdAt, created);  // the same local time back
  EXPECT_EQ(reread[0].createdAt.timeSpec(), Qt::LocalTime);
  // One upload for each of the two creates. Loading the list adds none.
  EXPECT_EQ(upload_.calls, 2);
}

TEST_F(CollectionsStore, AddToggleRemoveRenameDelete) {
  // Built for the duplicate cases: id "1" is used by two collections, and dua 5 is stored twice in
  // "2".
  store(R"([{"id":"1","name":"A","duaIds":[3],"createdAt":"2024-05-01T08:30:00.000"},)"
        R"({"id":"2","name":"B","duaIds":[5,5],"createdAt":"2024-05-01T08:30:00.000"},)"
        R"({"id":"1","name":"A again","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"}])");
  DuaCollectionsService s = service();

  // Already there: true, nothing written, nothing uploaded.
  const QString before = *stored();
  EXPECT_TRUE(s.addDua(QStringLiteral("1"), 3));
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(upload_.calls, 0);

  EXPECT_TRUE(s.addDua(QStringLiteral("1"), 9));  // the first collection with the id
  EXPECT_EQ(idsOf(s.load()[0]), (QList<qint64>{3, 9}));
  // The second collection with id "1" stays empty, so adding stops at the first match.
  EXPECT_EQ(idsOf(s.load()[2]), (QList<qint64>{}));

  // The returned value is the new state: true when the dua was put in, false when one occurrence
  // was taken out.
  EXPECT_EQ(s.toggleDua(QStringLiteral("1"), 4), true);
  EXPECT_EQ(idsOf(s.load()[0]), (QList<qint64>{3, 9, 4}));
  EXPECT_EQ(s.toggleDua(QStringLiteral("1"), 4), false);
  EXPECT_EQ(idsOf(s.load()[0]), (QList<qint64>{3, 9}));
  // Stored twice: one occurrence goes and the dua stays.
  EXPECT_EQ(s.toggleDua(QStringLiteral("2"), 5), false);
  EXPECT_EQ(idsOf(s.load()[1]), (QList<qint64>{5}));
  EXPECT_EQ(namesOf(s.collectionsContaining(5)), (QStringList{"B"}));

  // Taken as a baseline, so the next checks count only their own writes. removeDua and rename
  // write and upload even when nothing differs, unlike addDua for a dua already there.
  const int uploads = upload_.calls;
  EXPECT_TRUE(s.removeDua(QStringLiteral("2"), 77));  // absent: written again unchanged
  EXPECT_EQ(upload_.calls, uploads + 1);
  EXPECT_TRUE(s.rename(QStringLiteral("2"), QStringLiteral("B")));  // the same name is written too
  EXPECT_EQ(upload_.calls, uploads + 2);
  // The service stores names as given. Trimming is left to the view states, which cut the spaces
  // before they call it.
  EXPECT_TRUE(s.rename(QStringLiteral("2"), QStringLiteral("  Kept as given ")));
  EXPECT_EQ(s.load()[1].name, QStringLiteral("  Kept as given "));

  // Unlike the changes to a single collection, removing an unknown id succeeds. With "1" both
  // collections of that id go, and only the renamed "2" is left.
  EXPECT_TRUE(s.remove(QStringLiteral("404")));  // none had it: still written
  EXPECT_TRUE(s.remove(QStringLiteral("1")));    // every collection with the id
  EXPECT_EQ(namesOf(s.load()), (QStringList{"  Kept as given "}));
}

TEST_F(CollectionsStore, UnknownCollectionWritesNothing) {
  store(R"([{"id":"1","name":"A","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"}])");
  const QString before = *stored();
  DuaCollectionsService s = service();
  EXPECT_FALSE(s.addDua(QStringLiteral("9"), 1));
  EXPECT_FALSE(s.removeDua(QStringLiteral("9"), 1));
  EXPECT_FALSE(s.rename(QStringLiteral("9"), QStringLiteral("X")));
  // Compared with nullopt because false would mean that the dua was taken out of a collection that
  // was found.
  EXPECT_EQ(s.toggleDua(QStringLiteral("9"), 1), std::nullopt);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(upload_.calls, 0);
}

// Same fixture over a store that refuses writes, while reading still works.
class FailingCollectionsStore : public CollectionsStore {
 protected:
  FailingCollectionsStore() : CollectionsStore(/*failing=*/true) {}
};

// A write that fails is reported as failure, and nothing is uploaded.
TEST_F(FailingCollectionsStore, FailedWritesAreReported) {
  DuaCollectionsService s = service();
  test::LogCapture log;
  EXPECT_FALSE(s.save({}));
  EXPECT_TRUE(log.contains(QStringLiteral("DuaCollectionsService.save (local) error: ")));
  EXPECT_FALSE(s.create(QStringLiteral("A")));
  // On a working store, removing an unknown id returns true, so the false here can only come from
  // the failed write.
  EXPECT_TRUE(s.remove(QStringLiteral("1")) == false);
  EXPECT_EQ(upload_.calls, 0);
  EXPECT_TRUE(s.load().isEmpty());
}

TEST(DuaCollectionJson, WritesTheFourMembersInOrder) {
  // Uses UTC so that the time ends in Z, unlike the local times the service writes. The quotes in
  // the name check escaping, and the small numbers check zero padding: 6 ms becomes .006.
  DuaCollection c{QStringLiteral("17"),
                  QStringLiteral("N \"q\""),
                  {1, 2},
                  QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC)};
  EXPECT_EQ(QString::fromStdString(c.toJson().dump()),
            QStringLiteral(R"({"id":"17","name":"N \"q\"","duaIds":[1,2],"createdAt":"2024-01-02T03:04:05.006Z"})"));
  const std::optional<DuaCollection> back = DuaCollection::fromJson(c.toJson());
  ASSERT_TRUE(back);
  // Time and name are compared one by one, because == looks at the id only and would pass even if
  // they were lost.
  EXPECT_EQ(back->createdAt, c.createdAt);
  EXPECT_EQ(back->name, c.name);
  // Equality is by id alone.
  EXPECT_EQ(c, c.copyWith(QStringLiteral("other"), QList<qint64>{9}));
}

// My Collections over the store.
class CollectionsView : public CollectionsStore {
 protected:
  void SetUp() override {
    // Dua 1 appears twice on purpose, to show which of the two the detail list picks.
    duas_.setDuas({test::makeDua(1, "One", {}), test::makeDua(2, "Two", {}), test::makeDua(1, "One later", {})});
    view_.setServices({file_.store.get(), nullptr, nullptr, &upload_, nullptr, nullptr, &clock_});
    view_.setDuas(&duas_);
  }
  QStringList detailTitles() const {
    QStringList titles;
    for (const Dua& d : view_.detail()->duas()) titles.append(d.title);
    return titles;
  }
  DuaListModel duas_;
  DuaCollectionsViewState view_;
  // The lists held to Qt's rules from before the view's first rows.
  test::ModelChecks collectionChecks_{view_.collections()};
  test::ModelChecks detailChecks_{view_.detail()};
};

TEST_F(CollectionsView, DetailShowsTheDuasFoundInIdOrder) {
  store(R"([{"id":"1","name":"A","duaIds":[2,99,1,2],"createdAt":"2024-05-01T08:30:00.000"}])");
  view_.reload();
  EXPECT_FALSE(view_.loading());
  EXPECT_EQ(view_.countText(), QStringLiteral("1 collection"));
  // The two counts differ by design: the tile counts the stored ids 2, 99, 1, 2 and says 4, while
  // the detail list drops the unknown 99 and says 3.
  EXPECT_EQ(view_.collections()->data(view_.collections()->index(0), DuaCollectionListModel::CountTextRole),
            QStringLiteral("4 duas"));  // the tile counts stored ids
  view_.select(QStringLiteral("1"));
  ASSERT_TRUE(view_.hasSelection());
  // An unknown id is skipped, an id stored twice shows twice, a later dua
  // with the same id wins.
  EXPECT_EQ(detailTitles(), (QStringList{"Two", "One later", "Two"}));
  EXPECT_EQ(view_.detailCountText(), QStringLiteral("3 duas"));
}

// Each change made is said to a screen reader (a failure is said by its
// snack bar).
TEST_F(CollectionsView, CreateRenameDeleteAndRemove) {
  QSignalSpy snacks(&view_, &DuaCollectionsViewState::snack);
  QSignalSpy spoken(&view_, &DuaCollectionsViewState::spoken);
  view_.reload();
  EXPECT_EQ(view_.collections()->count(), 0);

  view_.createCollection(QStringLiteral("   "));  // spaces only: nothing
  // The key is still absent, so a blank name does not even cause an empty list to be written.
  EXPECT_EQ(stored(), std::nullopt);
  view_.createCollection(QStringLiteral("  Morning  "));
  ASSERT_EQ(view_.collections()->count(), 1);
  const QString id = view_.collections()->collections()[0].id;
  EXPECT_EQ(view_.nameOf(id), QStringLiteral("Morning"));  // trimmed
  EXPECT_FALSE(view_.hasSelection());                      // not selected

  view_.select(id);
  // Adds the dua through a second service, so the view knows nothing of it until reload(). The
  // selection has to survive that reload for the next count to be right.
  ASSERT_TRUE(DuaCollectionsService(file_.store.get(), nullptr).addDua(id, 2));
  view_.reload();
  EXPECT_EQ(view_.detailCountText(), QStringLiteral("1 dua"));
  view_.renameCollection(id, QStringLiteral("Evening"));
  EXPECT_EQ(view_.selectedName(), QStringLiteral("Evening"));  // keeps its selection

  view_.removeDuaFromSelected(2);
  EXPECT_EQ(view_.detailCountText(), QStringLiteral("0 duas"));
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_EQ(snacks[0][0].toString(), QStringLiteral("Removed from collection"));
  // The second argument marks a failure. It is false for a plain notice and true in the failure
  // tests.
  EXPECT_FALSE(snacks[0][1].toBool());

  view_.deleteCollection(id);
  EXPECT_FALSE(view_.hasSelection());
  EXPECT_EQ(view_.collections()->count(), 0);
  // Still one: creating, renaming and deleting send no snack when they succeed, only the spoken
  // text.
  EXPECT_EQ(snacks.size(), 1);
  QStringList said;
  for (const auto& call : spoken) said.append(call[0].toString());
  // Removing the dua adds no entry, as only its snack tells of it. The delete message uses the
  // name the collection had last, not the one it was created with.
  EXPECT_EQ(said, (QStringList{"Collection \"Morning\" created", "Collection renamed to \"Evening\"",
                               "Collection \"Evening\" deleted"}));
}

// Unreadable stored collections: the view says so and names the file;
// starting a new list empties it and creating works again.
TEST_F(CollectionsView, UnreadableCollectionsCanBeSetAsideForANewList) {
  store("[{\"id\":");
  view_.reload();
  EXPECT_TRUE(view_.unreadable());
  EXPECT_EQ(view_.storedFile(), QDir::toNativeSeparators(file_.store->filePath()));
  QSignalSpy snacks(&view_, &DuaCollectionsViewState::snack);
  // The list is still damaged, so creating is refused until startNewList() has set the old text
  // aside.
  view_.createCollection(QStringLiteral("A"));
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_EQ(snacks[0][0].toString(), QStringLiteral("Failed to create collection"));

  view_.startNewList();
  EXPECT_FALSE(view_.unreadable());
  EXPECT_FALSE(view_.busy());
  ASSERT_EQ(snacks.size(), 2);
  // Checks only the beginning, because the message goes on with the rest of the copy's file name.
  EXPECT_TRUE(snacks[1][0].toString().startsWith(QStringLiteral("Started a new list. The old one was kept in ") +
                                                   QDir::toNativeSeparators(file_.store->filePath())))
      << snacks[1][0].toString().toStdString();
  EXPECT_FALSE(snacks[1][1].toBool());
  view_.createCollection(QStringLiteral("A"));
  EXPECT_EQ(view_.collections()->count(), 1);
}

TEST_F(CollectionsView, FailuresShowTheirRedMessageAndKeepTheView) {
  store(R"([{"id":"1","name":"A","duaIds":[1],"createdAt":"2024-05-01T08:30:00.000"}])");
  view_.reload();
  view_.select(QStringLiteral("1"));
  // From here on the stored list cannot be read, so every change is refused.
  store("not json");
  QSignalSpy snacks(&view_, &DuaCollectionsViewState::snack);
  QSignalSpy spoken(&view_, &DuaCollectionsViewState::spoken);
  view_.createCollection(QStringLiteral("B"));
  view_.renameCollection(QStringLiteral("1"), QStringLiteral("C"));
  view_.removeDuaFromSelected(1);
  view_.deleteCollection(QStringLiteral("1"));
  QStringList texts;
  for (const auto& call : snacks) {
    texts.append(call[0].toString());
    EXPECT_TRUE(call[1].toBool());
  }
  EXPECT_EQ(texts, (QStringList{"Failed to create collection", "Failed to rename collection", "Failed to remove dua",
                                "Failed to delete collection"}));
  EXPECT_TRUE(spoken.isEmpty());  // nothing done
  EXPECT_FALSE(view_.busy());
  // A refused change must not touch what is shown: the name is still A, not the C that was asked
  // for, and the row is still there.
  EXPECT_EQ(view_.selectedName(), QStringLiteral("A"));  // list and selection as they were
  EXPECT_EQ(view_.collections()->count(), 1);
  EXPECT_EQ(stored(), QStringLiteral("not json"));
}

// The save sheet for dua 7.
class SaveSheet : public CollectionsStore {
 protected:
  void SetUp() override {
    sheet_.setServices({file_.store.get(), nullptr, nullptr, &upload_, nullptr, nullptr, &clock_});
    sheet_.setDuaId(7);
  }
  // Reads the member mark of each row in order, so a result such as true, false, true also fixes
  // which collection is marked.
  QList<bool> members() const {
    QList<bool> list;
    for (int row = 0; row < sheet_.collections()->count(); ++row) {
      list.append(
          sheet_.collections()->data(sheet_.collections()->index(row), DuaCollectionListModel::MemberRole).toBool());
    }
    return list;
  }
  QString countText(int row) const {
    return sheet_.collections()
        ->data(sheet_.collections()->index(row), DuaCollectionListModel::CountTextRole)
        .toString();
  }
  SaveToCollectionSheetState sheet_;
  test::ModelChecks collectionChecks_{sheet_.collections()};  // from before its first rows
};

TEST_F(SaveSheet, MarksTheCollectionsHoldingTheDuaAndToggles) {
  store(R"([{"id":"1","name":"A","duaIds":[7],"createdAt":"2024-05-01T08:30:00.000"},)"
        R"({"id":"2","name":"B","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"},)"
        R"({"id":"3","name":"C","duaIds":[1,7],"createdAt":"2024-05-01T08:30:00.000"}])");
  sheet_.load();
  EXPECT_FALSE(sheet_.loading());
  EXPECT_EQ(members(), (QList<bool>{true, false, true}));
  EXPECT_FALSE(sheet_.changed());

  // Collection 1 holds just dua 7, so its count goes from 1 to 0 and back, and the label has to
  // switch between "dua" and "duas".
  sheet_.toggle(QStringLiteral("1"));  // out ...
  EXPECT_EQ(members(), (QList<bool>{false, false, true}));
  EXPECT_EQ(countText(0), QStringLiteral("0 duas"));
  sheet_.toggle(QStringLiteral("1"));  // ... and back in
  EXPECT_EQ(members(), (QList<bool>{true, false, true}));
  EXPECT_EQ(countText(0), QStringLiteral("1 dua"));
  EXPECT_TRUE(sheet_.changed());  // stays set though nothing differs now
  // Asks the store through a separate service, so the marks on the sheet are shown to match what
  // was saved.
  EXPECT_EQ(namesOf(DuaCollectionsService(file_.store.get(), nullptr).collectionsContaining(7)),
            (QStringList{"A", "C"}));
}

TEST_F(SaveSheet, CreateAndAddAppendsAMarkedRow) {
  QSignalSpy snacks(&sheet_, &SaveToCollectionSheetState::snack);
  sheet_.load();
  EXPECT_EQ(sheet_.collections()->count(), 0);
  EXPECT_FALSE(sheet_.createAndAdd(QStringLiteral("  ")));  // spaces only: nothing
  EXPECT_EQ(stored(), std::nullopt);

  sheet_.setCreating(true);
  // One call does it all: it trims the name, creates the collection, puts the dua in, closes the
  // input row and reports it. The new row is therefore marked and counts one dua from the start.
  EXPECT_TRUE(sheet_.createAndAdd(QStringLiteral("  Travel ")));
  EXPECT_FALSE(sheet_.creating());
  EXPECT_TRUE(sheet_.changed());
  ASSERT_EQ(sheet_.collections()->count(), 1);
  EXPECT_EQ(sheet_.collections()->collections()[0].name, QStringLiteral("Travel"));
  EXPECT_EQ(members(), (QList<bool>{true}));
  EXPECT_EQ(countText(0), QStringLiteral("1 dua"));
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_EQ(snacks[0][0].toString(), QStringLiteral("Added to \"Travel\""));
  EXPECT_FALSE(snacks[0][1].toBool());
  EXPECT_EQ(snacks[0][2].toInt(), 2000);
}

TEST_F(SaveSheet, FailuresAreShownAndNothingIsMarked) {
  store(R"([{"id":"1","name":"A","duaIds":[],"createdAt":"2024-05-01T08:30:00.000"}])");
  sheet_.load();
  // Broken only after load(), so the sheet has a row to toggle and the refusal comes from the
  // service.
  store("[");  // unreadable from now on
  QSignalSpy snacks(&sheet_, &SaveToCollectionSheetState::snack);
  sheet_.toggle(QStringLiteral("1"));
  sheet_.setCreating(true);
  EXPECT_FALSE(sheet_.createAndAdd(QStringLiteral("B")));
  EXPECT_TRUE(sheet_.creating());  // the row stays open with its text
  ASSERT_EQ(snacks.size(), 2);
  EXPECT_EQ(snacks[0][0].toString(), QStringLiteral("Failed to update collection"));
  EXPECT_EQ(snacks[1][0].toString(), QStringLiteral("Failed to create collection"));
  EXPECT_TRUE(snacks[0][1].toBool() && snacks[1][1].toBool());
  // The mark follows the stored result, not the tap: the refused toggle leaves the row unmarked
  // and changed() false.
  EXPECT_EQ(members(), (QList<bool>{false}));
  EXPECT_FALSE(sheet_.changed());
  EXPECT_FALSE(sheet_.busy());
}

// Unreadable stored collections in the save sheet: it says so and names the
// file instead of a list that refuses every change; starting a new list keeps
// the old text as a copy and the dua can be saved again.
TEST_F(SaveSheet, UnreadableCollectionsCanBeSetAsideForANewList) {
  store("[{\"id\":");
  QSignalSpy snacks(&sheet_, &SaveToCollectionSheetState::snack);
  sheet_.load();
  EXPECT_TRUE(sheet_.unreadable());
  EXPECT_EQ(sheet_.storedFile(), QDir::toNativeSeparators(file_.store->filePath()));
  EXPECT_EQ(sheet_.collections()->count(), 0);

  // Also loads the list again, which is why unreadable and loading are both false right after it.
  sheet_.startNewList();
  EXPECT_FALSE(sheet_.unreadable());
  EXPECT_FALSE(sheet_.busy());
  EXPECT_FALSE(sheet_.loading());
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_TRUE(snacks[0][0].toString().startsWith(QStringLiteral("Started a new list. The old one was kept in ") +
                                                   QDir::toNativeSeparators(file_.store->filePath())))
      << snacks[0][0].toString().toStdString();
  EXPECT_FALSE(snacks[0][1].toBool());
  // Setting the text aside leaves no list under the key. The first collection saved afterwards
  // writes a new one.
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_TRUE(sheet_.createAndAdd(QStringLiteral("Travel")));
  EXPECT_EQ(members(), (QList<bool>{true}));
  EXPECT_EQ(namesOf(DuaCollectionsService(file_.store.get(), nullptr).collectionsContaining(7)), QStringList{"Travel"});

  // Calling it on a readable list must do no harm: no copy is reported and the collection just
  // made stays in place.
  sheet_.startNewList();  // the list reads now: nothing is set aside
  EXPECT_EQ(snacks.size(), 2);  // only "Added to"
  EXPECT_EQ(sheet_.collections()->count(), 1);
}

}  // namespace
}  // namespace kaltor
