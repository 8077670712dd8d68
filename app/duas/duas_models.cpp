/*
 * Supplies the list models for duas, categories and collections, and a proxy that filters the duas
 * by category and search text. DuaListModel keeps lowercase search texts in step with its rows,
 * and DuaFilterModel queries it by source row to decide what passes. Category counts are computed
 * once per setContent(), from the whole content and not from the filtered rows. Collection
 * membership is a set of ids beside the rows, so it can change without replacing them.
 */
#include "duas/duas_models.h"

#include <QCoreApplication>
#include <QHash>

namespace kaltor {

// "all" is in the table because DuaCategoryModel adds an entry with that id itself. An id the
// table does not know gets the fallback icon.
int duaCategoryIcon(const QString& categoryId) {
  static const QHash<QString, int> icons = {
      {QStringLiteral("all"), Icons::Apps},
      {QStringLiteral("praises"), Icons::Stars},
      {QStringLiteral("salutations"), Icons::FavoriteBorder},
      {QStringLiteral("forgiveness"), Icons::CleanHands},
      {QStringLiteral("protection"), Icons::Shield},
      {QStringLiteral("guidance"), Icons::Lightbulb},
      {QStringLiteral("quran"), Icons::VolunteerActivism},
      {QStringLiteral("sunnah"), Icons::MenuBook},
      {QStringLiteral("hereafter"), Icons::AllInclusive},
      {QStringLiteral("wellbeing"), Icons::Spa},
      {QStringLiteral("family"), Icons::FamilyRestroom},
      {QStringLiteral("character"), Icons::Psychology},
  };
  return icons.value(categoryId, kDuaCategoryFallbackIcon);
}

// DuaListModel

DuaListModel::DuaListModel(QObject* parent)
    : CountedListModel(parent),
      duas_(*this, {memberRole(IdRole, "duaId", &Dua::id), memberRole(TitleRole, "title", &Dua::title),
                    memberRole(ArabicRole, "arabic", &Dua::arabic),
                    memberRole(TransliterationRole, "transliteration", &Dua::transliteration),
                    memberRole(TranslationRole, "translation", &Dua::translation),
                    memberRole(SourceRole, "source", &Dua::source)}) {}

void DuaListModel::setDuas(QList<Dua> duas) {
  // matches() indexes the lowercase texts by row number, so they must be rebuilt with every
  // replacement of the rows, in the same order. Arabic and source are left out and therefore not
  // searched.
  duas_.reset(std::move(duas), [this] {
    lowered_.clear();
    lowered_.reserve(duas_.rows().size());
    for (const Dua& d : duas_.rows()) {
      lowered_.append({d.title.toLower(), d.transliteration.toLower(), d.translation.toLower()});
    }
  });
}

// `lowerQuery` must already be in lower case: "Mercy" would never match the stored "mercy". The
// row is one of this model, not of the filter.
bool DuaListModel::matches(int row, const QString& lowerQuery) const {
  for (const QString& text : lowered_.at(row)) {
    if (text.contains(lowerQuery)) return true;
  }
  return false;
}

// DuaFilterModel

DuaFilterModel::DuaFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  // Edits to source rows do not trigger filtering by themselves; the setters below ask for it when
  // the category or query changes.
  setDynamicSortFilter(false);
  // A new source shows up as a reset, and a changed filter as rows inserted or removed. The count
  // is announced for each of these.
  connect(this, &QAbstractItemModel::modelReset, this, &DuaFilterModel::countChanged);
  connect(this, &QAbstractItemModel::rowsInserted, this, &DuaFilterModel::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &DuaFilterModel::countChanged);
  connect(this, &QAbstractItemModel::layoutChanged, this, &DuaFilterModel::countChanged);
}

void DuaFilterModel::setDuas(DuaListModel* duas) {
  // Set before the source model, because filterAcceptsRow() reads this pointer. The other way
  // round, rows of the new source could be tested against the old list, or all refused while it is
  // null.
  duas_ = duas;
  setSourceModel(duas);
}

void DuaFilterModel::setCategory(const QString& category) {
  if (category == category_) return;
  category_ = category;
  invalidateRowsFilter();
}

void DuaFilterModel::setQuery(const QString& query) {
  // Lowered once here, not for every row. Going from "Mercy" to "MERCY" compares equal and filters
  // nothing again.
  const QString lower = query.toLower();
  if (lower == lowerQuery_) return;
  lowerQuery_ = lower;
  invalidateRowsFilter();
}

QList<qint64> DuaFilterModel::ids() const {
  QList<qint64> result;
  for (int row = 0; row < rowCount(); ++row) {
    // Filtered rows are numbered apart from source rows: if only source rows 1 and 3 pass,
    // filtered row 1 is source row 3. Without the mapping the wrong dua's id would be returned.
    result.append(duas_->at(mapToSource(index(row, 0)).row()).id);
  }
  return result;
}

// A row must pass both tests. The category id has to match exactly, with "all" letting each dua
// through, and an empty query accepts whatever the category test left.
bool DuaFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (!duas_) return false;
  if (category_ != QStringLiteral("all") && !duas_->at(sourceRow).categories.contains(category_)) return false;
  return lowerQuery_.isEmpty() || duas_->matches(sourceRow, lowerQuery_);
}

// DuaCategoryModel

DuaCategoryModel::DuaCategoryModel(QObject* parent)
    : CountedListModel(parent),
      entries_(*this, {memberRole(IdRole, "categoryId", &Entry::id),
                       memberRole(NameRole, "name", &Entry::name),
                       memberRole(CountRole, "count", &Entry::count),
                       {LabelRole, "label",
                        [](const Entry& e, int) {
                          // A category named "Family" with 12 duas reads "Family (12)".
                          return QVariant(e.name + QStringLiteral(" (") + QString::number(e.count) + u')');
                        }},
                       {IconRole, "iconCode", [](const Entry& e, int) { return QVariant(duaCategoryIcon(e.id)); }}}) {}

void DuaCategoryModel::setContent(const DuasContent& content) {
  QList<Entry> entries;
  entries.append({QStringLiteral("all"), QCoreApplication::translate("DuaCategories", "All"),
                  static_cast<int>(content.duas.size())});
  for (const DuaCategory& category : content.categories) {
    // A dua counts once in each category it lists, so the counts need not add up to the one for
    // "all": of 3 duas, one in two categories and two in one give 4 in total.
    int count = 0;
    for (const Dua& d : content.duas) {
      if (d.categories.contains(category.id)) ++count;
    }
    entries.append({category.id, category.name, count});
  }
  entries_.reset(std::move(entries));
}

// DuaCollectionListModel

DuaCollectionListModel::DuaCollectionListModel(QObject* parent)
    : CountedListModel(parent),
      collections_(*this, {memberRole(IdRole, "collectionId", &DuaCollection::id),
                           memberRole(NameRole, "name", &DuaCollection::name),
                           {CountTextRole, "countText",
                            [](const DuaCollection& c, int) { return QVariant(duaCountText(c.duaIds.size())); }},
                           {MemberRole, "member",
                            [this](const DuaCollection& c, int) { return QVariant(members_.contains(c.id)); }}}) {}

// Replaces the whole set and reports only the member role as changed, so the rows stay in place.
void DuaCollectionListModel::setMembers(QSet<QString> ids) {
  members_ = std::move(ids);
  collections_.changed(0, count() - 1, {MemberRole});
}

void DuaCollectionListModel::setMember(const QString& id, bool member) {
  if (member) {
    members_.insert(id);
  } else {
    members_.remove(id);
  }
  // Does not stop at the first match, since stored collections may share an id and each such row
  // shows the same state. An id with no row stays in the set and takes effect once a collection
  // with it is listed.
  for (int row = 0; row < count(); ++row) {
    if (collections_.at(row).id == id) collections_.changed(row, row, {MemberRole});
  }
}

}  // namespace kaltor
