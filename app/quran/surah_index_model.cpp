/*
 * Builds the index rows once, in the model's constructor, and lets a proxy hide those that do not
 * match the search. The filter owns its model and normalises the search text once per change, so a
 * row test only compares it with a name lower-cased beforehand.
 */
#include "quran/surah_index_model.h"

namespace kaltor {

SurahIndexModel::SurahIndexModel(QObject* parent)
    : CountedListModel(parent),
      items_(*this,
             {memberRole(HeaderRole, "header", &SurahIndexItem::isHeader),
              memberRole(JuzRole, "juz", &SurahIndexItem::juz),
              {JuzNameRole, "juzName",
               [](const SurahIndexItem& item, int) {
                 return QVariant(item.isHeader ? SurahCatalog::juzArabicName(item.juz) : QString());
               }},
              {FirstRole, "first", [](const SurahIndexItem&, int row) { return QVariant(row == 0); }},
              {NumberRole, "number", [](const SurahIndexItem& item, int) { return QVariant(item.surah.number); }},
              {DisplayNameRole, "displayName",
               [](const SurahIndexItem& item, int) { return QVariant(item.surah.displayName); }},
              {ArabicNameRole, "arabicName",
               [](const SurahIndexItem& item, int) { return QVariant(item.surah.arabicName); }},
              {VerseCountRole, "verseCount",
               [](const SurahIndexItem& item, int) { return QVariant(item.surah.verseCount); }},
              {DividerAboveRole, "dividerAbove", [this](const SurahIndexItem& item, int row) {
                 // Looks at the neighbour in the whole index, not among the filtered rows, so the
                 // value stays the same during a search.
                 return QVariant(!item.isHeader && row > 0 && !items_.at(row - 1).isHeader);
               }}}) {
  // The rows never change: made before any view sees the model.
  const QList<SurahIndexItem> items = SurahIndex::withJuzHeaders(SurahCatalog::all(), false);
  // Runs index for index with the rows; the empty entry of a header keeps the two lists in step.
  lowerNames_.reserve(items.size());
  for (const SurahIndexItem& item : items)
    lowerNames_.append(item.isHeader ? QString() : item.surah.displayName.toLower());
  items_.reset(items);
}

// SurahIndexFilter

SurahIndexFilter::SurahIndexFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  // The source rows stay as they are, so filtering is asked for by hand in setSearchText().
  setDynamicSortFilter(false);
  setSourceModel(&index_);
  // count and noMatch are read from rowCount(), so they have no change signal of their own and
  // follow the proxy's.
  connect(this, &QAbstractItemModel::modelReset, this, &SurahIndexFilter::countChanged);
  connect(this, &QAbstractItemModel::rowsInserted, this, &SurahIndexFilter::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &SurahIndexFilter::countChanged);
  connect(this, &QAbstractItemModel::layoutChanged, this, &SurahIndexFilter::countChanged);
}

void SurahIndexFilter::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  const QString query = text.trimmed().toLower();
  // A trailing space changes the text but not the query, so going from "baq" to "baq " skips the
  // filter pass and still notifies searchText.
  if (query != query_) {
    query_ = query;
    // filterAcceptsRow() reads query_, so it is set first; searchTextChanged comes last, when the
    // rows already fit the new text.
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
