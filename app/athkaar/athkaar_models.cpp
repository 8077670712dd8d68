/*
 * Feeds three QML list models by pairing each role with a small function that reads its value from
 * a row. An item row holds its own copy of the item and a guarded pointer to a counter the model
 * does not own, so a deleted counter reads as null instead of dangling.
 */
#include "athkaar/athkaar_models.h"

#include "athkaar/athkaar_counter.h"
#include "shell/athkaar_type_info.h"

namespace kaltor {

// AthkaarCategoryModel

AthkaarCategoryModel::AthkaarCategoryModel(QObject* parent)
    : CountedListModel(parent),
      types_(*this, {{TypeRole, "type", [](AthkaarType type, int) { return QVariant(static_cast<int>(type)); }},
                     {KeyRole, "key", [](AthkaarType type, int) { return QVariant(athkaarTypeKey(type)); }},
                     {LabelRole, "label", [](AthkaarType type, int) { return QVariant(athkaarTypeLabel(type)); }},
                     {IconRole, "iconCode",
                      [](AthkaarType type, int) { return QVariant(static_cast<int>(athkaarTypeIcon(type))); }}}) {}

void AthkaarCategoryModel::setTypes(QList<AthkaarType> types) {
  // Resetting for an equal list would make views rebuild their delegates for nothing.
  if (types == types_.rows()) return;
  types_.reset(std::move(types));
}

// AthkaarItemModel

AthkaarItemModel::AthkaarItemModel(QObject* parent)
    : CountedListModel(parent),
      rows_(*this,
            {{TextRole, "text", [](const Row& row, int) { return QVariant(row.item.text); }},
             {TranslationRole, "translation", [](const Row& row, int) { return QVariant(row.item.translation); }},
             {RepeatRole, "repeat", [](const Row& row, int) { return QVariant::fromValue(row.item.repeat); }},
             {CounterRole, "counter", [](const Row& row, int) { return QVariant::fromValue(row.counter.data()); }}}) {}

void AthkaarItemModel::setItems(QList<AthkaarItem> items, const QList<AthkaarCounter*>& counters) {
  QList<Row> rows;
  rows.reserve(items.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    // The non-const index detaches the list from one shared with the caller, so moving items out
    // leaves the caller's intact. With three items and two counters, the third row gets null.
    rows.append(Row{std::move(items[i]), i < counters.size() ? counters[i] : nullptr});
  }
  rows_.reset(std::move(rows));
}

void AthkaarItemModel::setCounter(int row, AthkaarCounter* counter) {
  if (row < 0 || row >= count() || rows_.at(row).counter == counter) return;
  // The item is carried over unchanged, so the counter is the one role named as changed.
  rows_.set(row, Row{rows_.at(row).item, counter}, {CounterRole});
}

// Null covers three cases: a row out of range, a row set without a counter, and a counter
// destroyed since.
AthkaarCounter* AthkaarItemModel::counterAt(int row) const {
  return row >= 0 && row < count() ? rows_.at(row).counter.data() : nullptr;
}

// AthkaarSurahEntryModel

AthkaarSurahEntryModel::AthkaarSurahEntryModel(QObject* parent)
    : CountedListModel(parent),
      entries_(*this,
               {memberRole(EntryRole, "entry", &AthkaarSurahEntry::entry),
                {LabelRole, "label", [](const AthkaarSurahEntry& entry, int) { return QVariant(entry.label()); }}}) {}

}  // namespace kaltor
