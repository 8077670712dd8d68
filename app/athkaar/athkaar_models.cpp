#include "athkaar/athkaar_models.h"

#include "athkaar/athkaar_counter.h"

namespace kaltor {

// AthkaarCategoryModel

void AthkaarCategoryModel::setTypes(QList<AthkaarType> types) {
  if (types == types_) return;
  const int before = count();
  beginResetModel();
  types_ = std::move(types);
  endResetModel();
  if (before != count()) emit countChanged();
}

int AthkaarCategoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(types_.size());
}

QVariant AthkaarCategoryModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const AthkaarType type = types_.at(index.row());
  switch (role) {
    case TypeRole:
      return static_cast<int>(type);
    case KeyRole:
      return athkaarTypeKey(type);
    case LabelRole:
      return athkaarTypeLabel(type);
    case IconRole:
      return static_cast<int>(athkaarTypeIcon(type));
    default:
      return {};
  }
}

QHash<int, QByteArray> AthkaarCategoryModel::roleNames() const {
  return {{TypeRole, "type"}, {KeyRole, "key"}, {LabelRole, "label"}, {IconRole, "iconCode"}};
}

// AthkaarItemModel

void AthkaarItemModel::setItems(QList<AthkaarItem> items, const QList<AthkaarCounter*>& counters) {
  const int before = count();
  beginResetModel();
  rows_.clear();
  rows_.reserve(items.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    rows_.append(Row{std::move(items[i]), i < counters.size() ? counters[i] : nullptr});
  }
  endResetModel();
  if (before != count()) emit countChanged();
}

void AthkaarItemModel::setCounter(int row, AthkaarCounter* counter) {
  if (row < 0 || row >= count() || rows_[row].counter == counter) return;
  rows_[row].counter = counter;
  emit dataChanged(index(row), index(row), {CounterRole});
}

AthkaarCounter* AthkaarItemModel::counterAt(int row) const {
  return row >= 0 && row < count() ? rows_.at(row).counter.data() : nullptr;
}

int AthkaarItemModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AthkaarItemModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = rows_.at(index.row());
  switch (role) {
    case TextRole:
      return row.item.text;
    case TranslationRole:
      return row.item.translation;
    case RepeatRole:
      return QVariant::fromValue(row.item.repeat);
    case CounterRole:
      return QVariant::fromValue(row.counter.data());
    default:
      return {};
  }
}

QHash<int, QByteArray> AthkaarItemModel::roleNames() const {
  return {{TextRole, "text"}, {TranslationRole, "translation"}, {RepeatRole, "repeat"}, {CounterRole, "counter"}};
}

// AthkaarSurahEntryModel

void AthkaarSurahEntryModel::setEntries(QList<AthkaarSurahEntry> entries) {
  const int before = count();
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
  if (before != count()) emit countChanged();
}

int AthkaarSurahEntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant AthkaarSurahEntryModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const AthkaarSurahEntry& entry = entries_.at(index.row());
  switch (role) {
    case EntryRole:
      return entry.entry;
    case LabelRole:
      return entry.label();
    default:
      return {};
  }
}

QHash<int, QByteArray> AthkaarSurahEntryModel::roleNames() const {
  return {{EntryRole, "entry"}, {LabelRole, "label"}};
}

}  // namespace kaltor
