#include "quran/surah_index_model.h"

namespace kaltor {

SurahIndexModel::SurahIndexModel(QObject* parent) : QAbstractListModel(parent) {
  items_ = SurahIndex::withJuzHeaders(SurahCatalog::all(), false);
  lowerNames_.reserve(items_.size());
  for (const SurahIndexItem& item : items_)
    lowerNames_.append(item.isHeader ? QString() : item.surah.displayName.toLower());
}

int SurahIndexModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant SurahIndexModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int row = index.row();
  const SurahIndexItem& item = items_.at(row);
  switch (role) {
    case HeaderRole:
      return item.isHeader;
    case JuzRole:
      return item.juz;
    case JuzNameRole:
      return item.isHeader ? SurahCatalog::juzArabicName(item.juz) : QString();
    case FirstRole:
      return row == 0;
    case NumberRole:
      return item.surah.number;
    case DisplayNameRole:
      return item.surah.displayName;
    case ArabicNameRole:
      return item.surah.arabicName;
    case VerseCountRole:
      return item.surah.verseCount;
    case DividerAboveRole:
      return !item.isHeader && row > 0 && !items_.at(row - 1).isHeader;
    default:
      return {};
  }
}

QHash<int, QByteArray> SurahIndexModel::roleNames() const {
  return {{HeaderRole, "header"},
          {JuzRole, "juz"},
          {JuzNameRole, "juzName"},
          {FirstRole, "first"},
          {NumberRole, "number"},
          {DisplayNameRole, "displayName"},
          {ArabicNameRole, "arabicName"},
          {VerseCountRole, "verseCount"},
          {DividerAboveRole, "dividerAbove"}};
}

// SurahIndexFilter

SurahIndexFilter::SurahIndexFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(false);
  setSourceModel(&index_);
  connect(this, &QAbstractItemModel::modelReset, this, &SurahIndexFilter::countChanged);
  connect(this, &QAbstractItemModel::rowsInserted, this, &SurahIndexFilter::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &SurahIndexFilter::countChanged);
  connect(this, &QAbstractItemModel::layoutChanged, this, &SurahIndexFilter::countChanged);
}

void SurahIndexFilter::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  const QString query = text.trimmed().toLower();
  if (query != query_) {
    query_ = query;
    invalidateRowsFilter();
  }
  emit searchTextChanged();
}

bool SurahIndexFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (query_.isEmpty()) return true;
  const SurahIndexItem& item = index_.at(sourceRow);
  if (item.isHeader) return false;
  return index_.lowerName(sourceRow).contains(query_) || QString::number(item.surah.number).contains(query_);
}

}  // namespace kaltor
