// The athkaar reader and section: the key table, page changes and fresh
// counters, the stored category and page, and the font preferences.
#include "athkaar/athkaar_content_service.h"
#include "athkaar/athkaar_counter.h"
#include "athkaar/athkaar_reader_controller.h"
#include "athkaar/athkaar_section.h"
#include "athkaar_test_support.h"
#include "model_checks.h"
#include "platform/asset_store.h"
#include "platform/haptics.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace kaltor {
namespace {

using test::contentWithRepeats;
using test::CountingUpload;
using test::PrefsFile;

// What a view reads from `model` at `row` under `role`.
QVariant roleData(const QAbstractItemModel* model, int row, int role) {
  return model->data(model->index(row, 0), role);
}

// The pager: it moves wherever the reader asks and reports the new index.
void followMoves(AthkaarReaderController& reader, QList<std::pair<int, int>>* moves = nullptr) {
  // The reader is also the context object, so the connection ends with it. The lambda keeps the
  // moves pointer, so a list passed in has to live as long as the reader can still ask for moves.
  QObject::connect(&reader, &AthkaarReaderController::moveRequested, &reader, [&reader, moves](int page, int ms) {
    if (moves) moves->append({page, ms});
    // Runs inside the moveRequested emission, because the connection is direct on one thread. When
    // handleKey or goToFirst returns, the reader has already been told of its new page.
    reader.pageChanged(page);
  });
}

// The state the card on the starting page is brought to before the key. once gives the items a
// repeat of 1 and the others use 3: counting stands at 1 of 3, done at 3 of 3, and resetByEnter is
// back at 0 with the next Enter due to move on.
enum class Card { once, fresh, counting, done, resetByEnter };

// countAfter is compared when the key leaves the page unchanged. In rows that move to another page
// its 0 is a filler.
struct KeyCase {
  const char* name;
  int key;
  bool autoRepeat;
  int page;  // of 3 pages
  Card card;
  bool handled;
  int pageAfter;
  qint64 countAfter;  // of the card on `page`
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class AthkaarReaderKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(AthkaarReaderKeys, Table) {
  const KeyCase& c = GetParam();
  PrefsFile prefsFile;
  AthkaarPreferences prefs(prefsFile.store.get(), nullptr);
  AthkaarReaderController reader(&prefs, nullptr);
  // All three items get the same repeat, so a case can start on any page without changing what its
  // card can do.
  const qint64 repeat = c.card == Card::once ? 1 : 3;
  reader.start(AthkaarType::morning, contentWithRepeats({repeat, repeat, repeat}));
  QList<std::pair<int, int>> moves;
  followMoves(reader, &moves);
  // Puts the reader on the starting page as a pager's report would, without going through a key.
  reader.pageChanged(c.page);
  AthkaarCounter* card = reader.counterAt(c.page);
  switch (c.card) {
    case Card::once:
    case Card::fresh:
      break;
    case Card::counting:
      card->increment();
      break;
    case Card::done:
      for (int i = 0; i < 3; ++i) card->increment();
      break;
    case Card::resetByEnter:
      // Three counts finish the card, then countStep takes the reset: the count is 0 and
      // enterResetPending is true, as after the fourth Enter on a fresh card.
      for (int i = 0; i < 3; ++i) card->increment();
      card->countStep();
      break;
  }
  // Drops what the setup may have recorded, so that the checks below see just the moves caused by
  // the key.
  moves.clear();
  EXPECT_EQ(reader.handleKey(c.key, c.autoRepeat), c.handled);
  EXPECT_EQ(reader.currentPage(), c.pageAfter);
  // A page change must come from exactly one animated move. The count is left unchecked then,
  // because a page that is left gets a fresh counter.
  if (c.pageAfter != c.page) {
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].second, AthkaarReaderController::kMoveMs);
  } else {
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(reader.counterAt(c.page)->count(), c.countAfter);
  }
}

// The arrows, Home and End are not handled when there is nowhere to go, but Enter on the last page
// is: with a repeat of 1, or after its own reset, it is taken and the page stays at 2. A held key,
// marked by autoRepeat, is ignored for both Right and Enter. A counting card starts at 1, so one
// Enter makes it 2, while a done card goes from 3 back to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, AthkaarReaderKeys,
    testing::Values(KeyCase{"leftOnFirst", Qt::Key_Left, false, 0, Card::fresh, false, 0, 0},
                    KeyCase{"leftInMiddle", Qt::Key_Left, false, 1, Card::fresh, true, 0, 0},
                    KeyCase{"rightOnFirst", Qt::Key_Right, false, 0, Card::fresh, true, 1, 0},
                    KeyCase{"rightOnLast", Qt::Key_Right, false, 2, Card::fresh, false, 2, 0},
                    KeyCase{"homeOnFirst", Qt::Key_Home, false, 0, Card::fresh, false, 0, 0},
                    KeyCase{"homeOnLast", Qt::Key_Home, false, 2, Card::fresh, true, 0, 0},
                    KeyCase{"endOnFirst", Qt::Key_End, false, 0, Card::fresh, true, 2, 0},
                    KeyCase{"endOnLast", Qt::Key_End, false, 2, Card::fresh, false, 2, 0},
                    KeyCase{"rightRepeatIgnored", Qt::Key_Right, true, 0, Card::fresh, false, 0, 0},
                    KeyCase{"enterRepeatIgnored", Qt::Key_Return, true, 0, Card::fresh, false, 0, 0},
                    KeyCase{"enterCountsFresh", Qt::Key_Return, false, 0, Card::fresh, true, 0, 1},
                    KeyCase{"numpadEnterCounts", Qt::Key_Enter, false, 1, Card::counting, true, 1, 2},
                    KeyCase{"enterCompletes", Qt::Key_Return, false, 0, Card::counting, true, 0, 2},
                    KeyCase{"enterResetsDone", Qt::Key_Return, false, 0, Card::done, true, 0, 0},
                    KeyCase{"enterAfterResetMovesOn", Qt::Key_Return, false, 0, Card::resetByEnter, true, 1, 0},
                    KeyCase{"enterAfterResetOnLastStays", Qt::Key_Enter, false, 2, Card::resetByEnter, true, 2, 0},
                    KeyCase{"enterOnceMovesOn", Qt::Key_Return, false, 1, Card::once, true, 2, 0},
                    KeyCase{"enterOnceOnLastTakenNoMove", Qt::Key_Return, false, 2, Card::once, true, 2, 0},
                    KeyCase{"spaceNotHandled", Qt::Key_Space, false, 1, Card::fresh, false, 1, 0},
                    KeyCase{"letterNotHandled", Qt::Key_A, false, 1, Card::fresh, false, 1, 0},
                    KeyCase{"upNotHandled", Qt::Key_Up, false, 1, Card::fresh, false, 1, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// What a screen reader is told: the count after each count of the shown
// card (Enter five times on an item said three times), and the item after
// a move; a card off screen says nothing.
TEST(AthkaarReader, SaysTheCountAfterACountAndTheItemAfterAMove) {
  // Copied into a content object of its own so that one item can be given a translation.
  auto content = std::make_shared<AthkaarContent>(*contentWithRepeats({3, 1, 3}));
  // Only the first item gets a meaning. The expected texts show that the sentence is left out for
  // item1, which has none.
  content->items[0].translation = QStringLiteral("First meaning.");
  AthkaarReaderController reader(nullptr, nullptr);
  reader.start(AthkaarType::morning, content);
  followMoves(reader);
  QStringList said;
  QObject::connect(&reader, &AthkaarReaderController::announcement, &reader,
                   [&said](const QString& text) { said.append(text); });
  // Page 0 is shown, so this count on page 2 must stay silent.
  reader.counterAt(2)->increment();
  EXPECT_TRUE(said.isEmpty());
  // The first three presses count to 3, the fourth resets and the fifth moves to page 1. Each
  // press gives one text, and Left then adds the one for page 0.
  for (int i = 0; i < 5; ++i) reader.handleKey(Qt::Key_Return, false);
  reader.handleKey(Qt::Key_Left, false);
  // Item numbers are 1-based. The count follows the repeat text for an item said 3 times but not
  // for one said once, and on the way back it reads 0 because the card was given a fresh counter.
  const QStringList expected = {
      QStringLiteral("1 of 3"),
      QStringLiteral("2 of 3"),
      QStringLiteral("3 of 3, done"),
      QStringLiteral("Reset, 0 of 3"),
      QStringLiteral("Item 2 of 3. item1. Repeat 1 time"),
      QStringLiteral("Item 1 of 3. item0. First meaning. Repeat 3 times. 0 of 3"),
  };
  EXPECT_EQ(said, expected);
}

TEST(AthkaarReader, NoItemsHandleNoKey) {
  AthkaarReaderController reader(nullptr, nullptr);
  // The content still has a surah entry, so it is the missing items that make the keys go
  // unhandled, not an empty content.
  reader.start(AthkaarType::morning, contentWithRepeats({}, {"036_yaseen.txt"}));
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Return, Qt::Key_Enter}) {
    EXPECT_FALSE(reader.handleKey(key, false)) << key;
  }
  // Created after the key loop, so it covers just the two calls below. With no items there is no
  // last index to clamp 3 to, and neither call may ask for a move.
  QSignalSpy moves(&reader, &AthkaarReaderController::moveRequested);
  reader.animateToItem(3);
  reader.goToFirst();
  EXPECT_EQ(moves.count(), 0);
}

TEST(AthkaarReader, LeavingAPageGivesItAFreshCounterAndSavesThePage) {
  PrefsFile prefsFile;
  AthkaarPreferences prefs(prefsFile.store.get(), nullptr);
  AthkaarReaderController reader(&prefs, nullptr);
  reader.start(AthkaarType::evening, contentWithRepeats({3, 3, 3}));
  // Two counts leave the card at 2 of 3, so the 0 found after coming back can only come from a
  // fresh counter.
  reader.counterAt(0)->increment();
  reader.counterAt(0)->increment();
  reader.pageChanged(1);
  EXPECT_EQ(reader.counterAt(1)->count(), 0);
  // Gives page 1 a count of its own before it is left. counterAt is asked again after each page
  // change, since a pointer taken earlier may belong to the counter that was replaced.
  reader.counterAt(1)->increment();
  reader.pageChanged(0);
  EXPECT_EQ(reader.counterAt(0)->count(), 0);  // counted 2 before, fresh now
  EXPECT_EQ(reader.counterAt(1)->count(), 0);  // left, so fresh on return
  EXPECT_EQ(reader.positionText(), QStringLiteral("1 / 3"));
  // The saved index is 0-based while positionText counts from 1: page 0 reads 1 / 3 and is stored
  // as 0, page 2 reads 3 / 3 and is stored as 2. The key ends in the category, so morning and
  // evening keep separate pages.
  EXPECT_EQ(prefsFile.reopen()->getInt(QStringLiteral("athkaar_page_index_evening")), 0);
  reader.pageChanged(2);
  EXPECT_EQ(reader.positionText(), QStringLiteral("3 / 3"));
  EXPECT_EQ(prefsFile.reopen()->getInt(QStringLiteral("athkaar_page_index_evening")), 2);
}

// value gives a null pointer when the role holds something other than a counter.
AthkaarCounter* counterOfRow(const AthkaarItemModel* items, int row) {
  return roleData(items, row, AthkaarItemModel::CounterRole).value<AthkaarCounter*>();
}

// The pager's cards stay where they are when a page gets a fresh counter:
// only that row changes. Another category replaces the rows.
TEST(AthkaarReader, AFreshCounterChangesOnlyItsRow) {
  AthkaarReaderController reader(nullptr, nullptr);
  // Attached before start so that the first filling of both lists is checked as well.
  test::ModelChecks itemChecks(reader.items());
  test::ModelChecks surahChecks(reader.surahEntries());
  reader.start(AthkaarType::morning, contentWithRepeats({3, 3, 3}));
  const AthkaarItemModel* items = reader.items();
  ASSERT_EQ(items->rowCount(), 3);
  EXPECT_EQ(roleData(items, 1, AthkaarItemModel::TextRole), QStringLiteral("item1"));
  EXPECT_EQ(roleData(items, 1, AthkaarItemModel::RepeatRole), 3);
  // Kept to show later that page 1 still has this very object once it becomes the shown page.
  AthkaarCounter* second = counterOfRow(items, 1);
  EXPECT_EQ(second, reader.counterAt(1));
  // A count of 1 makes the replacement visible: the fresh counter of row 0 must read 0.
  reader.counterAt(0)->increment();

  // Both spies are made after start, so its own model changes are not in their counts.
  QSignalSpy resets(items, &QAbstractItemModel::modelReset);
  QSignalSpy changes(items, &QAbstractItemModel::dataChanged);
  // Moving from page 0 to page 1 replaces the counter of the page being left. A model reset here
  // would make a view rebuild all its cards, so one dataChanged is expected, from row 0 to row 0
  // and naming just CounterRole.
  reader.pageChanged(1);
  EXPECT_EQ(resets.count(), 0);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
  EXPECT_EQ(changes[0][1].toModelIndex().row(), 0);
  EXPECT_EQ(changes[0][2].value<QList<int>>(), QList<int>{AthkaarItemModel::CounterRole});
  EXPECT_EQ(counterOfRow(items, 0), reader.counterAt(0));
  EXPECT_EQ(counterOfRow(items, 0)->count(), 0);
  EXPECT_EQ(counterOfRow(items, 1), second);  // the shown page keeps its counter

  // Three rows become two, so this time one reset is right, and the rows must hand out the same
  // counters as counterAt.
  reader.update(AthkaarType::evening, contentWithRepeats({1, 1}, {QStringLiteral("036_yaseen.txt")}));
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(items->rowCount(), 2);
  EXPECT_EQ(counterOfRow(items, 1), reader.counterAt(1));
  EXPECT_EQ(reader.surahEntries()->rowCount(), 1);
}

TEST(AthkaarReader, PillAndGuideMoves) {
  AthkaarReaderController reader(nullptr, nullptr);
  // Seven items give the indexes 0 to 6, the range animateToItem clamps to.
  reader.start(AthkaarType::morning, contentWithRepeats({1, 1, 1, 1, 1, 1, 1}));
  QList<std::pair<int, int>> moves;
  followMoves(reader, &moves);
  reader.goToFirst();
  EXPECT_TRUE(moves.isEmpty());  // already on the first page
  reader.animateToItem(2);
  EXPECT_EQ(reader.positionText(), QStringLiteral("3 / 7"));
  reader.goToFirst();
  reader.animateToItem(99);
  reader.animateToItem(-5);
  // animateToItem takes 400 ms and goToFirst 300. The calls give 2, then 0 from goToFirst, then 99
  // clamped to 6 and -5 clamped to 0.
  const QList<std::pair<int, int>> expected = {{2, 400}, {0, 300}, {6, 400}, {0, 400}};
  EXPECT_EQ(moves, expected);
}

TEST(AthkaarReader, ModelResetSavesNoPage) {
  PrefsFile prefsFile;
  // Stored before the reader exists. A 2 can be told apart both from the page 0 the category opens
  // at and from the 3 saved for morning.
  prefsFile.store->setInt(QStringLiteral("athkaar_page_index_evening"), 2);
  AthkaarPreferences prefs(prefsFile.store.get(), nullptr);
  AthkaarReaderController reader(&prefs, nullptr);
  // Kept in a variable because the first update below has to pass the very same content again.
  const AthkaarContentPtr morning = contentWithRepeats({1, 1, 1, 1});
  reader.start(AthkaarType::morning, morning);
  reader.pageChanged(3);
  QSignalSpy content(&reader, &AthkaarReaderController::contentChanged);
  reader.update(AthkaarType::morning, morning);  // the same lists: nothing happens
  EXPECT_EQ(content.count(), 0);
  EXPECT_EQ(reader.currentPage(), 3);

  // A change of category opens at page 0 and does not restore the stored 2, unlike start.
  reader.update(AthkaarType::evening, contentWithRepeats({1, 1, 1}));
  EXPECT_EQ(reader.currentPage(), 0);
  // The reader is already on page 0, so this report is no page change. If it were saved, the
  // evening page would go from 2 to 0 just by showing the category.
  reader.pageChanged(0);  // the pager's report of its model reset
  const auto stored = prefsFile.reopen();
  EXPECT_EQ(stored->getInt(QStringLiteral("athkaar_page_index_evening")), 2);  // not overwritten, not read
  EXPECT_EQ(stored->getInt(QStringLiteral("athkaar_page_index_morning")), 3);
}

// No value in stored means that the key is absent from the file, which is not the same as a stored
// 0.
struct RestoreCase {
  const char* name;
  std::optional<qint64> stored;
  int items;
  int page;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class AthkaarReaderRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(AthkaarReaderRestore, ClampsTheStoredPage) {
  const RestoreCase& c = GetParam();
  PrefsFile prefsFile;
  if (c.stored) prefsFile.store->setInt(QStringLiteral("athkaar_page_index_morning"), *c.stored);
  AthkaarPreferences prefs(prefsFile.store.get(), nullptr);
  AthkaarReaderController reader(&prefs, nullptr);
  // The jump is requested during start, so a spy made later would miss it.
  QSignalSpy moves(&reader, &AthkaarReaderController::moveRequested);
  auto content = std::make_shared<AthkaarContent>();
  // Default items will do, because the restore depends on their number alone.
  for (int i = 0; i < c.items; ++i) content->items.append(AthkaarItem{});
  reader.start(AthkaarType::morning, content);
  EXPECT_EQ(reader.currentPage(), c.page);
  // The reader starts on page 0, so a jump is needed for other pages only.
  ASSERT_EQ(moves.count(), c.page == 0 ? 0 : 1);
  if (c.page != 0) {
    EXPECT_EQ(moves[0], (QList<QVariant>{c.page, 0}));  // a jump, not animated
  }
  // No pager is connected in this test, so the report is made by hand.
  reader.pageChanged(c.page);  // the pager reports the jump
  // A jump saves the clamped page again; no jump leaves the stored value.
  EXPECT_EQ(prefsFile.reopen()->getInt(QStringLiteral("athkaar_page_index_morning")),
            c.page != 0 ? std::optional<qint64>(c.page) : c.stored);
}

// With 5 items the last index is 4, so 12 becomes 4, is jumped to and is saved as 4. A stored -3
// becomes 0, which needs no jump, so the file keeps -3. The huge value must be clamped while it is
// still 64 bits wide: cut to an int first it would turn into -1 and end at page 0 instead of 4.
INSTANTIATE_TEST_SUITE_P(Pages, AthkaarReaderRestore,
                         testing::Values(RestoreCase{"absent", std::nullopt, 5, 0}, RestoreCase{"inRange", 3, 5, 3},
                                         RestoreCase{"beyondCount", 12, 5, 4}, RestoreCase{"negative", -3, 5, 0},
                                         RestoreCase{"noItems", 2, 0, 0},
                                         RestoreCase{"huge", std::numeric_limits<qint64>::max(), 5, 4}),
                         [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

// The section over a real asset folder and a real preference file.
class AthkaarSectionTest : public testing::Test {
 protected:
  // An ASSERT in a helper returns from the helper only, so after a failed open the test body still
  // goes on, with the failure recorded.
  void writeContent(const char* path, const QByteArray& json) {
    const QString full = assetsDir_.filePath(QString::fromLatin1(path));
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
  }
  // Content files and stored preferences have to be written before this call, since start reads
  // them. The services are set first because start works with them.
  std::unique_ptr<AthkaarSection> startSection() {
    auto section = std::make_unique<AthkaarSection>();
    section->setServices({prefsFile_.store.get(), &assets_, &haptics_, &upload_});
    // Its lists held to Qt's rules through the start and what the test does.
    for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{
             section->categories(), section->reader()->items(), section->reader()->surahEntries()}) {
      // Kept in the fixture so that the checks go on watching after this function returns.
      checks_.push_back(std::make_unique<test::ModelChecks>(model));
    }
    section->start();
    return section;
  }
  // Must stay above assets_: members are initialised in the order they are declared, and the asset
  // store takes its path from this folder.
  QTemporaryDir assetsDir_;
  AssetStore assets_{assetsDir_.path()};
  PrefsFile prefsFile_;
  RecordingHaptics haptics_;
  CountingUpload upload_;
  std::vector<std::unique_ptr<test::ModelChecks>> checks_;
};

// Five items give the pages 0 to 4. Of the three surah entries one carries a verse, one names an
// unknown file and one is a plain file name, so two rows are expected in the list.
constexpr const char* kFiveItems =
    R"({"athkaar":[{"text":"a"},{"text":"b"},{"text":"c"},{"text":"d"},{"text":"e"}],
        "surah":["067_al_mulk.txt;1","999_nothing.txt","036_yaseen.txt"]})";

// shown has a value even when available is empty, because the section still reports a selected
// category then.
struct CategoryCase {
  const char* name;
  bool morning;
  bool evening;
  const char* stored;  // "" for none
  std::vector<AthkaarType> available;
  AthkaarType shown;
};
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.name; }

class AthkaarSectionCategories : public AthkaarSectionTest, public testing::WithParamInterface<CategoryCase> {};

TEST_P(AthkaarSectionCategories, RestoresTheStoredCategory) {
  const CategoryCase& c = GetParam();
  if (c.morning) writeContent(AthkaarContentService::kMorningPath, kFiveItems);
  if (c.evening) writeContent(AthkaarContentService::kEveningPath, kFiveItems);
  if (*c.stored)
    prefsFile_.store->setString(QStringLiteral("athkaar_combined_sub_type"), QString::fromLatin1(c.stored));
  const auto section = startSection();
  // Compares the order too: morning comes before evening.
  EXPECT_EQ(section->availableSubTypes(), QList<AthkaarType>(c.available.begin(), c.available.end()));
  // The chips list the same categories in the same order.
  const AthkaarCategoryModel* chips = section->categories();
  // Has to stop the test on a mismatch, because the loop indexes c.available by chip row.
  ASSERT_EQ(chips->rowCount(), static_cast<int>(c.available.size()));
  for (int row = 0; row < chips->rowCount(); ++row) {
    const AthkaarType type = c.available[static_cast<size_t>(row)];
    EXPECT_EQ(roleData(chips, row, AthkaarCategoryModel::TypeRole), static_cast<int>(type));
    EXPECT_EQ(roleData(chips, row, AthkaarCategoryModel::KeyRole), athkaarTypeKey(type));
    EXPECT_EQ(roleData(chips, row, AthkaarCategoryModel::LabelRole), athkaarTypeLabel(type));
  }
  EXPECT_EQ(section->hasContent(), !c.available.empty());
  // The section and its reader each hold the category, and after a start the two must agree.
  EXPECT_EQ(section->selected(), c.shown);
  EXPECT_EQ(section->reader()->type(), c.shown);
  // The stored text is never changed by a restore.
  EXPECT_EQ(prefsFile_.reopen()->getString(QStringLiteral("athkaar_combined_sub_type")),
            *c.stored ? std::optional<QString>(QString::fromLatin1(c.stored)) : std::nullopt);
}

using T = AthkaarType;
// A stored category is used only if it is available; otherwise the first available one is shown.
// So after_zohr, which has no content here, gives morning, and a stored morning gives evening when
// evening alone has content. Keys are matched by case, so Evening counts as unknown. With no
// content at all the selection is morning and hasContent is false.
INSTANTIATE_TEST_SUITE_P(
    Categories, AthkaarSectionCategories,
    testing::Values(CategoryCase{"bothNothingStored", true, true, "", {T::morning, T::evening}, T::morning},
                    CategoryCase{"bothEveningStored", true, true, "evening", {T::morning, T::evening}, T::evening},
                    CategoryCase{
                        "noContentCategoryStored", true, true, "after_zohr", {T::morning, T::evening}, T::morning},
                    CategoryCase{"unknownKeyStored", true, true, "Evening", {T::morning, T::evening}, T::morning},
                    CategoryCase{"onlyEvening", false, true, "", {T::evening}, T::evening},
                    CategoryCase{"onlyEveningMorningStored", false, true, "morning", {T::evening}, T::evening},
                    CategoryCase{"none", false, false, "evening", {}, T::morning}),
    [](const testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

TEST_F(AthkaarSectionTest, StoredCategoryOpensAtItsOwnPageAndChipsSaveOnlyTheirCategory) {
  writeContent(AthkaarContentService::kMorningPath, kFiveItems);
  writeContent(AthkaarContentService::kEveningPath, kFiveItems);
  prefsFile_.store->setString(QStringLiteral("athkaar_combined_sub_type"), QStringLiteral("evening"));
  // With five items a stored 12 is clamped to index 4, shown as 5 / 5.
  prefsFile_.store->setInt(QStringLiteral("athkaar_page_index_evening"), 12);
  prefsFile_.store->setInt(QStringLiteral("athkaar_page_index_morning"), 2);
  const auto section = startSection();
  AthkaarReaderController* reader = section->reader();
  EXPECT_EQ(reader->currentPage(), 4);
  EXPECT_EQ(reader->positionText(), QStringLiteral("5 / 5"));

  section->select(static_cast<int>(T::evening));  // the chosen chip: nothing
  EXPECT_EQ(reader->currentPage(), 4);
  // The stored morning page is 2, yet the reader opens at 0, since stored pages are restored at
  // the start and not on a chip change.
  section->select(static_cast<int>(T::morning));
  EXPECT_EQ(section->selected(), T::morning);
  EXPECT_EQ(reader->currentPage(), 0);  // a category change opens at page 0
  reader->pageChanged(0);               // the pager's model reset
  // The first real page change in morning, and the one that replaces its stored 2 with 1.
  reader->pageChanged(1);
  section->select(static_cast<int>(T::afterZohr));  // not available: ignored
  EXPECT_EQ(section->selected(), T::morning);

  // The refused afterZohr must not reach the stored category. For evening no pager reported the
  // jump in this test, and still the clamped 4 has taken the place of the 12.
  const auto stored = prefsFile_.reopen();
  EXPECT_EQ(stored->getString(QStringLiteral("athkaar_combined_sub_type")), QStringLiteral("morning"));
  EXPECT_EQ(stored->getInt(QStringLiteral("athkaar_page_index_morning")), 1);
  EXPECT_EQ(stored->getInt(QStringLiteral("athkaar_page_index_evening")), 4);  // the clamped restore
  EXPECT_EQ(upload_.calls, 0);                                                 // category and page are not synced
}

TEST_F(AthkaarSectionTest, SurahEntriesResolveAndOpenUnchanged) {
  writeContent(AthkaarContentService::kMorningPath, kFiveItems);
  const auto section = startSection();
  const AthkaarSurahEntryModel* entries = section->reader()->surahEntries();
  ASSERT_EQ(entries->rowCount(), 2);  // the unknown file is left out
  EXPECT_EQ(roleData(entries, 0, AthkaarSurahEntryModel::LabelRole), QStringLiteral("Al Mulk (v.1)"));
  // EntryRole keeps the raw text with its verse part, because that is what openSurah is given. The
  // label is built from it: the file name becomes Al Mulk and the 1 after the semicolon becomes
  // (v.1). Without a semicolon, as for Yaseen, there is no verse part.
  EXPECT_EQ(roleData(entries, 0, AthkaarSurahEntryModel::EntryRole), QStringLiteral("067_al_mulk.txt;1"));
  EXPECT_EQ(roleData(entries, 1, AthkaarSurahEntryModel::LabelRole), QStringLiteral("Yaseen"));
  QSignalSpy opened(section.get(), &AthkaarSection::openSurahRequested);
  // The entry must come out of the signal exactly as it went in, with one tap pulse for the press.
  section->openSurah(QStringLiteral("067_al_mulk.txt;1"));
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened[0][0].toString(), QStringLiteral("067_al_mulk.txt;1"));
  EXPECT_EQ(haptics_.pulses(), QList<Haptics::Pulse>{Haptics::Pulse::tap});
}

TEST_F(AthkaarSectionTest, UnknownSurahEntriesLeaveAnEmptyList) {
  // Neither file is known, with or without a verse part, and the content has no items either.
  writeContent(AthkaarContentService::kMorningPath, R"({"surah":["999_nothing.txt","abc.txt;3"]})");
  const auto section = startSection();
  EXPECT_EQ(section->availableSubTypes(), QList<AthkaarType>{T::morning});
  EXPECT_EQ(section->reader()->itemCount(), 0);
  // hasSurahs goes by the entries in the content, not by the rows that could be resolved, so it is
  // true beside an empty list. The category stays available for the same reason.
  EXPECT_TRUE(section->reader()->hasSurahs());
  EXPECT_EQ(section->reader()->surahEntries()->rowCount(), 0);
}

// json is the whole preference file, written as raw text so that a case can hold value types that
// a save would not produce.
struct FontLoadCase {
  const char* name;
  const char* json;  // the stored file
  const char* id;
  double size;
};
void PrintTo(const FontLoadCase& c, std::ostream* os) { *os << c.name; }

class AthkaarFontLoad : public testing::TestWithParam<FontLoadCase> {};

TEST_P(AthkaarFontLoad, DefaultsAndClamp) {
  const FontLoadCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("shared_preferences.json"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(c.json);
  // Closed before the store is made, so that the text is on disk and not in the buffer of the file
  // when the store reads it.
  file.close();
  PreferenceStore store(path);
  AthkaarPreferences prefs(&store, nullptr);
  const AthkaarFont font = prefs.loadFont();
  EXPECT_EQ(font.id, QString::fromUtf8(c.id));
  EXPECT_DOUBLE_EQ(font.size, c.size);
  // The reader starts with the stored font.
  AthkaarReaderController reader(&prefs, nullptr);
  // The font is taken over in start, so the reader is asked for it only after this call.
  reader.start(AthkaarType::morning, contentWithRepeats({1}));
  EXPECT_EQ(reader.fontId(), font.id);
  EXPECT_DOUBLE_EQ(reader.fontSize(), font.size);
}

// A size is held between 16 and 42, so 50 gives 42 and 10 gives 16, while 27.5 passes unchanged
// and the integer 28 is accepted as a number. An unknown id is kept as it is. A value of the wrong
// type counts as absent: the id 5 gives me_quran and the text size gives 26.
INSTANTIATE_TEST_SUITE_P(
    Fonts, AthkaarFontLoad,
    testing::Values(FontLoadCase{"nothing", "{}", "me_quran", 26},
                    FontLoadCase{"stored", R"({"athkaar_font_id":"cairo","athkaar_font_size":30.0})", "cairo", 30},
                    FontLoadCase{"above", R"({"athkaar_font_size":50.0})", "me_quran", 42},
                    FontLoadCase{"below", R"({"athkaar_font_size":10.0})", "me_quran", 16},
                    FontLoadCase{"edges", R"({"athkaar_font_size":16.0})", "me_quran", 16},
                    FontLoadCase{"integerSize", R"({"athkaar_font_size":28})", "me_quran", 28},
                    FontLoadCase{"fraction", R"({"athkaar_font_size":27.5})", "me_quran", 27.5},
                    FontLoadCase{"unknownIdKept", R"({"athkaar_font_id":"comic"})", "comic", 26},
                    FontLoadCase{"wrongTypes", R"({"athkaar_font_id":5,"athkaar_font_size":"30"})", "me_quran", 26}),
    [](const testing::TestParamInfo<FontLoadCase>& info) { return std::string(info.param.name); });

// size is what the caller asks for and storedSize what must be on file after clamping. When saved
// is false the test returns before storedSize is used.
struct FontSaveCase {
  const char* name;
  bool failing;
  const char* id;
  double size;
  bool saved;
  double storedSize;
};
void PrintTo(const FontSaveCase& c, std::ostream* os) { *os << c.name; }

class AthkaarFontSave : public testing::TestWithParam<FontSaveCase> {};

TEST_P(AthkaarFontSave, StoresThenUploads) {
  const FontSaveCase& c = GetParam();
  PrefsFile prefsFile(c.failing);
  CountingUpload upload;
  AthkaarPreferences prefs(prefsFile.store.get(), &upload);
  AthkaarReaderController reader(&prefs, nullptr);
  reader.start(AthkaarType::morning, contentWithRepeats({1}));
  // Made after start, so it counts only the signal caused by applyFont.
  QSignalSpy fontChanged(&reader, &AthkaarReaderController::fontChanged);

  // The result tells whether the store took the change. The upload and the fontChanged signal
  // depend on it, so both must be absent after a failed write.
  EXPECT_EQ(reader.applyFont(QString::fromLatin1(c.id), c.size), c.saved);
  EXPECT_EQ(upload.calls, c.saved ? 1 : 0);
  EXPECT_EQ(fontChanged.count(), c.saved ? 1 : 0);
  // After a failed write the reader keeps the font it started with, so what is shown and what is
  // stored do not part.
  if (!c.saved) {
    EXPECT_EQ(reader.fontId(), QStringLiteral("me_quran"));
    EXPECT_DOUBLE_EQ(reader.fontSize(), 26);
    return;
  }
  EXPECT_EQ(reader.fontId(), QString::fromLatin1(c.id));
  const auto stored = prefsFile.reopen();
  EXPECT_EQ(stored->getString(QStringLiteral("athkaar_font_id")), QString::fromLatin1(c.id));
  EXPECT_EQ(stored->getDouble(QStringLiteral("athkaar_font_size")), c.storedSize);  // stored as a double
  // Loads the font back through a new preferences object, to show that a saved size comes out of
  // loadFont unchanged.
  const AthkaarFont back = AthkaarPreferences(stored.get(), nullptr).loadFont();
  EXPECT_DOUBLE_EQ(back.size, c.storedSize);
}

// The sizes are clamped before they are stored: 60 is written as 42 and 3 as 16, and both still
// count as saved.
INSTANTIATE_TEST_SUITE_P(Fonts, AthkaarFontSave,
                         testing::Values(FontSaveCase{"cairo30", false, "cairo", 30, true, 30},
                                         FontSaveCase{"clampedAbove", false, "amiri", 60, true, 42},
                                         FontSaveCase{"clampedBelow", false, "amiri_quran", 3, true, 16},
                                         FontSaveCase{"unknownIdKept", false, "comic", 20, true, 20},
                                         FontSaveCase{"failedWrite", true, "cairo", 30, false, 0}),
                         [](const testing::TestParamInfo<FontSaveCase>& info) { return std::string(info.param.name); });

// The font and its size go to the store in one write: when the store refuses
// the change, neither value moves. Here the file sits just under the store's
// size limit, so the new font alone would fit but not the font with the size.
TEST(AthkaarFontOneWrite, ARefusedApplyChangesNeitherValue) {
  PrefsFile prefsFile;
  PreferenceStore& store = *prefsFile.store;
  const QString pad = QStringLiteral("pad");
  // The empty pad and the font id go in first, so that the size measured next already holds both
  // keys and their punctuation.
  ASSERT_TRUE(store.setValues({{pad, std::string()}, {QStringLiteral("athkaar_font_id"), "amiri"}}));
  const qint64 size = QFileInfo(store.filePath()).size();
  // Each x adds one byte, so this many bring the file to exactly 10 bytes below the limit.
  const auto fill = static_cast<std::size_t>(PreferenceStore::kMaxFileSize - size - 10);
  ASSERT_TRUE(store.setValues({{pad, std::string(fill, 'x')}}));
  ASSERT_EQ(QFileInfo(store.filePath()).size(), PreferenceStore::kMaxFileSize - 10);
  CountingUpload upload;
  AthkaarPreferences prefs(&store, &upload);

  // cairo is as long as amiri, so the id alone would add nothing to the file. The name
  // athkaar_font_size by itself has 17 characters, more than the 10 bytes left, so the change as a
  // whole is refused.
  EXPECT_FALSE(prefs.saveFont(QStringLiteral("cairo"), 30));

  EXPECT_EQ(upload.calls, 0);
  const auto stored = prefsFile.reopen();
  EXPECT_EQ(stored->getString(QStringLiteral("athkaar_font_id")), QStringLiteral("amiri"));
  EXPECT_FALSE(stored->contains(QStringLiteral("athkaar_font_size")));
  // The store in memory must have kept the old id as well; otherwise a later successful write
  // could bring the refused font into the file.
  EXPECT_EQ(store.getString(QStringLiteral("athkaar_font_id")), QStringLiteral("amiri"));
}

// Without a store, loading falls back to the default and each save reports failure, so nothing may
// be uploaded. loadSubType gives an empty optional, not a default category.
TEST(AthkaarPreferencesWithoutStore, DefaultsAndFailedWrites) {
  CountingUpload upload;
  AthkaarPreferences prefs(nullptr, &upload);
  EXPECT_EQ(prefs.loadFont().id, QStringLiteral("me_quran"));
  EXPECT_FALSE(prefs.saveFont(QStringLiteral("cairo"), 30));
  EXPECT_FALSE(prefs.savePageIndex(AthkaarType::morning, 1));
  EXPECT_FALSE(prefs.loadSubType());
  EXPECT_EQ(upload.calls, 0);
}

}  // namespace
}  // namespace kaltor
