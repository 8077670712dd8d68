// A list model that tells QML its number of rows (`count`) and when that
// number changes: a model emits countChanged() after a reset, an insert or a
// removal that changed it. Its rows are a RowList (shell/row_list.h) that the
// model holds: rowCount, data and roleNames are answered from it, and every
// change of the rows goes through it.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

namespace kaltor {

class CountedListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
 public:
  using QAbstractListModel::QAbstractListModel;

  // What the rows of a model answer; a RowList.
  class Rows {
   public:
    virtual int size() const = 0;
    // The value of `role` in row `row` (a row of the list); none for a role
    // the rows do not have.
    virtual QVariant value(int row, int role) const = 0;
    virtual QHash<int, QByteArray> names() const = 0;

   protected:
    ~Rows() = default;
  };

  int count() const { return rowCount(); }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() || !rows_ ? 0 : rows_->size(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!rows_ || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    return rows_->value(index.row(), role);
  }
  QHash<int, QByteArray> roleNames() const override { return rows_ ? rows_->names() : QHash<int, QByteArray>(); }

 signals:
  void countChanged();

 private:
  template <typename Row>
  friend class RowList;
  const Rows* rows_ = nullptr;
};

}  // namespace kaltor
