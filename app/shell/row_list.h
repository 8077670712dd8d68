// The rows of a list model (a CountedListModel that holds it as a member):
// a list of rows of one type and a table of the roles, each with its name
// for QML and how its value is read from a row. The model answers rowCount,
// data and roleNames from it, and every change of the rows goes through it
// as one of the item model's own changes: a reset, rows inserted or
// removed, or roles of rows that changed.
#pragma once

#include "shell/counted_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <utility>

namespace kaltor {

template <typename Row>
class RowList final : public CountedListModel::Rows {
 public:
  // One role: its id (Qt::UserRole + 1 and up), its name in QML and its value
  // for a row; `index` is the row's place, for roles that depend on it.
  struct Role {
    int role;
    QByteArray name;
    std::function<QVariant(const Row& row, int index)> value;
  };

  // The rows of `model`, which holds this list, with `roles`; empty.
  RowList(CountedListModel& model, QList<Role> roles) : model_(model) {
    for (Role& r : roles) {
      names_.insert(r.role, r.name);
      values_.insert(r.role, std::move(r.value));
    }
    model_.rows_ = this;
  }
  ~RowList() { model_.rows_ = nullptr; }
  RowList(const RowList&) = delete;
  RowList& operator=(const RowList&) = delete;

  const QList<Row>& rows() const { return rows_; }
  const Row& at(int row) const { return rows_.at(row); }

  int size() const override { return static_cast<int>(rows_.size()); }
  QVariant value(int row, int role) const override {
    const auto it = values_.constFind(role);
    return it == values_.constEnd() ? QVariant() : (*it)(rows_.at(row), row);
  }
  QHash<int, QByteArray> names() const override { return names_; }

  // Takes `next` as the rows, in one reset; `alongside` (if any) runs inside
  // the reset, for state of the model that goes with the rows.
  void reset(QList<Row> next, const std::function<void()>& alongside = {}) {
    const int before = size();
    model_.beginResetModel();
    rows_ = std::move(next);
    if (alongside) alongside();
    model_.endResetModel();
    if (before != size()) emit model_.countChanged();
  }

  // Takes `next` as the rows. A list of another length replaces the rows (a
  // reset); otherwise each row that differs changes in place, with one
  // dataChanged naming the roles whose values differ.
  void replaceOrUpdate(const QList<Row>& next) {
    if (next.size() != rows_.size()) {
      reset(next);
      return;
    }
    for (int row = 0; row < size(); ++row) {
      if (rows_.at(row) == next.at(row)) continue;
      QList<int> roles;
      for (auto it = values_.constBegin(); it != values_.constEnd(); ++it) {
        if ((*it)(rows_.at(row), row) != (*it)(next.at(row), row)) roles << it.key();
      }
      std::sort(roles.begin(), roles.end());
      rows_[row] = next.at(row);
      // A row that differs only beside its roles shows as it did.
      if (!roles.isEmpty()) emit model_.dataChanged(model_.index(row), model_.index(row), roles);
    }
  }

  // Adds `row` at the end.
  void append(Row row) {
    const int at = size();
    model_.beginInsertRows({}, at, at);
    rows_.append(std::move(row));
    model_.endInsertRows();
    emit model_.countChanged();
  }

  // Takes `next`, which is the rows with rows `first` to `last` (inclusive)
  // inserted.
  void insert(QList<Row> next, int first, int last) {
    model_.beginInsertRows({}, first, last);
    rows_ = std::move(next);
    model_.endInsertRows();
    emit model_.countChanged();
  }

  // Takes `next`, which is the rows without rows `first` to `last` (inclusive).
  void remove(QList<Row> next, int first, int last) {
    model_.beginRemoveRows({}, first, last);
    rows_ = std::move(next);
    model_.endRemoveRows();
    emit model_.countChanged();
  }

  // Changes row `row` in place; `roles` are the roles the change touches.
  void set(int row, Row value, const QList<int>& roles) {
    rows_[row] = std::move(value);
    emit model_.dataChanged(model_.index(row), model_.index(row), roles);
  }

  // Tells the views that `roles` of rows `first` to `last` changed: roles
  // read from state of the model beside the rows.
  void changed(int first, int last, const QList<int>& roles) {
    if (first > last) return;
    emit model_.dataChanged(model_.index(first), model_.index(last), roles);
  }

 private:
  CountedListModel& model_;
  QList<Row> rows_;
  QHash<int, QByteArray> names_;
  QHash<int, std::function<QVariant(const Row&, int)>> values_;
};

// A role that shows a member of the row as it is.
template <typename Row, typename T>
typename RowList<Row>::Role memberRole(int role, const char* name, T Row::*field) {
  return {role, name, [field](const Row& row, int) { return QVariant::fromValue(row.*field); }};
}

}  // namespace kaltor
