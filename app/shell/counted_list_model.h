// A list model that tells QML its number of rows (`count`) and when that
// number changes: a model emits countChanged() after a reset, an insert or a
// removal.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

namespace kaltor {

class CountedListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
 public:
  using QAbstractListModel::QAbstractListModel;

  int count() const { return rowCount(); }

 signals:
  void countChanged();

 protected:
  // Takes `next` as the model's `rows`. A list of another length replaces
  // the rows (a reset); otherwise each row that differs changes in place,
  // with one dataChanged naming the roles `changedRoles(old, new)` lists.
  template <typename Row, typename ChangedRoles>
  void replaceOrUpdate(QList<Row>& rows, const QList<Row>& next, ChangedRoles changedRoles) {
    if (next.size() != rows.size()) {
      beginResetModel();
      rows = next;
      endResetModel();
      emit countChanged();
      return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
      if (rows[i] == next[i]) continue;
      const QList<int> roles = changedRoles(rows[i], next[i]);
      rows[i] = next[i];
      const QModelIndex at = index(static_cast<int>(i));
      emit dataChanged(at, at, roles);
    }
  }
};

}  // namespace kaltor
