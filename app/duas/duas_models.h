// The list models of the duas screens: the duas themselves, the filtered
// list (category and search), the category chips and the collections.
#pragma once

#include "duas/dua_collections.h"
#include "duas/duas_content.h"

#include "shell/counted_list_model.h"
#include "shell/row_list.h"
#include "shell/icons.h"

#include <QtQml/qqmlregistration.h>
#include <QSet>
#include <QSortFilterProxyModel>
#include <array>

namespace kaltor {

// The icon (code point, see Icons) of a category, chosen by its id; the
// fallback for an unknown id.
inline constexpr int kDuaCategoryFallbackIcon = Icons::Label;
int duaCategoryIcon(const QString& categoryId);

class DuaListModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the duas screens")
 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    TitleRole,
    ArabicRole,
    TransliterationRole,
    TranslationRole,
    SourceRole,
  };

  explicit DuaListModel(QObject* parent = nullptr);

  void setDuas(QList<Dua> duas);
  const QList<Dua>& duas() const { return duas_.rows(); }
  const Dua& at(int row) const { return duas_.at(row); }

  // Whether the lower-cased title, transliteration or translation of the
  // row contains `lowerQuery` (already lower-cased).
  bool matches(int row, const QString& lowerQuery) const;

 private:
  RowList<Dua> duas_;
  QList<std::array<QString, 3>> lowered_;  // title, transliteration, translation
};

// The duas to list: those of the chosen category ("all": every one) whose
// title, transliteration or translation contains the query, case-insensitively.
// The query is used as typed (not trimmed); the Arabic text and the source
// are not searched.
class DuaFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the duas screen")
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
  Q_PROPERTY(QString countText READ countText NOTIFY countChanged FINAL)
 public:
  explicit DuaFilterModel(QObject* parent = nullptr);

  void setDuas(DuaListModel* duas);
  void setCategory(const QString& category);
  void setQuery(const QString& query);
  int count() const { return rowCount(); }
  QString countText() const { return duaCountText(rowCount()); }
  // The dua ids in list order.
  QList<qint64> ids() const;

 signals:
  void countChanged();

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  DuaListModel* duas_ = nullptr;
  QString category_ = QStringLiteral("all");
  QString lowerQuery_;
};

// The category chips: "All" with every dua, then each category in file
// order with the number of duas that name it. The numbers ignore the search.
class DuaCategoryModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the duas screen")
 public:
  enum Role { IdRole = Qt::UserRole + 1, NameRole, CountRole, LabelRole, IconRole };

  explicit DuaCategoryModel(QObject* parent = nullptr);

  void setContent(const DuasContent& content);

  struct Entry {
    QString id;
    QString name;
    int count = 0;
  };
  const QList<Entry>& entries() const { return entries_.rows(); }

 private:
  RowList<Entry> entries_;
};

// Collections as listed by My Collections and the save sheet: name, the
// count of stored ids and, for the sheet, whether a collection holds its dua.
class DuaCollectionListModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the collection screens")
 public:
  enum Role { IdRole = Qt::UserRole + 1, NameRole, CountTextRole, MemberRole };

  explicit DuaCollectionListModel(QObject* parent = nullptr);

  void setCollections(QList<DuaCollection> collections) { collections_.reset(std::move(collections)); }
  void append(const DuaCollection& collection) { collections_.append(collection); }
  void setMembers(QSet<QString> ids);
  void setMember(const QString& id, bool member);

  const QList<DuaCollection>& collections() const { return collections_.rows(); }
  const QSet<QString>& members() const { return members_; }

 private:
  RowList<DuaCollection> collections_;
  QSet<QString> members_;
};

}  // namespace kaltor
