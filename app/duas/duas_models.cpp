#include "duas/duas_models.h"

#include <QCoreApplication>
#include <QHash>

namespace kaltor {

int duaCategoryIcon(const QString& categoryId) {
  static const QHash<QString, int> icons = {
      {QStringLiteral("all"), 0xE08F},         {QStringLiteral("praises"), 0xE5FD},
      {QStringLiteral("salutations"), 0xE25C}, {QStringLiteral("forgiveness"), 0xF0F1},
      {QStringLiteral("protection"), 0xF379},  {QStringLiteral("guidance"), 0xE37C},
      {QStringLiteral("quran"), 0xEEAF},       {QStringLiteral("sunnah"), 0xF1C2},
      {QStringLiteral("hereafter"), 0xEF62},   {QStringLiteral("wellbeing"), 0xF3BB},
      {QStringLiteral("family"), 0xF046},      {QStringLiteral("character"), 0xF2D2},
  };
  return icons.value(categoryId, kDuaCategoryFallbackIcon);
}

// DuaListModel

void DuaListModel::setDuas(QList<Dua> duas) {
  beginResetModel();
  const int before = count();
  duas_ = std::move(duas);
  lowered_.clear();
  lowered_.reserve(duas_.size());
  for (const Dua& d : duas_) {
    lowered_.append({d.title.toLower(), d.transliteration.toLower(), d.translation.toLower()});
  }
  endResetModel();
  if (before != count()) emit countChanged();
}

bool DuaListModel::matches(int row, const QString& lowerQuery) const {
  for (const QString& text : lowered_.at(row)) {
    if (text.contains(lowerQuery)) return true;
  }
  return false;
}

int DuaListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(duas_.size());
}

QVariant DuaListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Dua& d = duas_.at(index.row());
  switch (role) {
    case IdRole:
      return QVariant::fromValue(d.id);
    case TitleRole:
      return d.title;
    case ArabicRole:
      return d.arabic;
    case TransliterationRole:
      return d.transliteration;
    case TranslationRole:
      return d.translation;
    case SourceRole:
      return d.source;
    default:
      return {};
  }
}

QHash<int, QByteArray> DuaListModel::roleNames() const {
  return {{IdRole, "duaId"},
          {TitleRole, "title"},
          {ArabicRole, "arabic"},
          {TransliterationRole, "transliteration"},
          {TranslationRole, "translation"},
          {SourceRole, "source"}};
}

// DuaFilterModel

DuaFilterModel::DuaFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(false);
  connect(this, &QAbstractItemModel::modelReset, this, &DuaFilterModel::countChanged);
  connect(this, &QAbstractItemModel::rowsInserted, this, &DuaFilterModel::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &DuaFilterModel::countChanged);
  connect(this, &QAbstractItemModel::layoutChanged, this, &DuaFilterModel::countChanged);
}

void DuaFilterModel::setDuas(DuaListModel* duas) {
  duas_ = duas;
  setSourceModel(duas);
}

void DuaFilterModel::setCategory(const QString& category) {
  if (category == category_) return;
  category_ = category;
  invalidateRowsFilter();
}

void DuaFilterModel::setQuery(const QString& query) {
  const QString lower = query.toLower();
  if (lower == lowerQuery_) return;
  lowerQuery_ = lower;
  invalidateRowsFilter();
}

QList<qint64> DuaFilterModel::ids() const {
  QList<qint64> result;
  for (int row = 0; row < rowCount(); ++row) {
    result.append(duas_->at(mapToSource(index(row, 0)).row()).id);
  }
  return result;
}

bool DuaFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  if (!duas_) return false;
  if (category_ != QStringLiteral("all") && !duas_->at(sourceRow).categories.contains(category_)) return false;
  return lowerQuery_.isEmpty() || duas_->matches(sourceRow, lowerQuery_);
}

// DuaCategoryModel

void DuaCategoryModel::setContent(const DuasContent& content) {
  beginResetModel();
  entries_.clear();
  entries_.append({QStringLiteral("all"), QCoreApplication::translate("DuaCategories", "All"),
                   static_cast<int>(content.duas.size())});
  for (const DuaCategory& category : content.categories) {
    int count = 0;
    for (const Dua& d : content.duas) {
      if (d.categories.contains(category.id)) ++count;
    }
    entries_.append({category.id, category.name, count});
  }
  endResetModel();
}

int DuaCategoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant DuaCategoryModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Entry& e = entries_.at(index.row());
  switch (role) {
    case IdRole:
      return e.id;
    case NameRole:
      return e.name;
    case CountRole:
      return e.count;
    case LabelRole:
      return e.name + QStringLiteral(" (") + QString::number(e.count) + u')';
    case IconRole:
      return duaCategoryIcon(e.id);
    default:
      return {};
  }
}

QHash<int, QByteArray> DuaCategoryModel::roleNames() const {
  return {
      {IdRole, "categoryId"}, {NameRole, "name"}, {CountRole, "count"}, {LabelRole, "label"}, {IconRole, "iconCode"}};
}

// DuaCollectionListModel

void DuaCollectionListModel::setCollections(QList<DuaCollection> collections) {
  beginResetModel();
  const int before = count();
  collections_ = std::move(collections);
  endResetModel();
  if (before != count()) emit countChanged();
}

void DuaCollectionListModel::append(const DuaCollection& collection) {
  beginInsertRows({}, count(), count());
  collections_.append(collection);
  endInsertRows();
  emit countChanged();
}

void DuaCollectionListModel::setMembers(QSet<QString> ids) {
  members_ = std::move(ids);
  if (count() > 0) emit dataChanged(index(0), index(count() - 1), {MemberRole});
}

void DuaCollectionListModel::setMember(const QString& id, bool member) {
  if (member) {
    members_.insert(id);
  } else {
    members_.remove(id);
  }
  for (int row = 0; row < count(); ++row) {
    if (collections_.at(row).id == id) emit dataChanged(index(row), index(row), {MemberRole});
  }
}

int DuaCollectionListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(collections_.size());
}

QVariant DuaCollectionListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const DuaCollection& c = collections_.at(index.row());
  switch (role) {
    case IdRole:
      return c.id;
    case NameRole:
      return c.name;
    case CountTextRole:
      return duaCountText(c.duaIds.size());
    case MemberRole:
      return members_.contains(c.id);
    default:
      return {};
  }
}

QHash<int, QByteArray> DuaCollectionListModel::roleNames() const {
  return {{IdRole, "collectionId"}, {NameRole, "name"}, {CountTextRole, "countText"}, {MemberRole, "member"}};
}

}  // namespace kaltor
