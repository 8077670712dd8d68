// Holds a list model to Qt's rules while a test drives it through the
// updates the program makes, and fails the running test where it breaks one:
// - QAbstractItemModelTester checks the model when it is attached and after
//   every change it reports (indexes in range, a begin matched by its end,
//   the row count an insert or a removal announced);
// - the rows as a view last heard of them, every role of every row, are kept
//   here: an insert or a removal must leave the other rows as they were
//   (Qt's tester compares only Qt::DisplayRole, which our models leave
//   empty), and a value that changes must be reported by dataChanged naming
//   its role, at the latest before the next insert, removal or reset and
//   before the check ends;
// - a model with a `count` property (what QML lists and texts bind to) must
//   announce a change of its number of rows with the property's notify
//   signal, before its next change begins and before the check ends.
// Attach the check before the updates under test; it must end before the model.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace kaltor::test {

namespace model_checks_detail {
inline QtMessageHandler& previous() {
  static QtMessageHandler handler = nullptr;
  return handler;
}
// A complaint of Qt's model tester (its category "qt.modeltest") fails the
// running test; every message goes on to the handler before.
inline void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qt.modeltest") == 0)
    ADD_FAILURE() << "the model breaks Qt's rules: " << message.toStdString();
  if (previous()) previous()(type, context, message);
}
inline void installOnce() {
  static std::once_flag once;
  std::call_once(once, [] { previous() = qInstallMessageHandler(&handle); });
}
}  // namespace model_checks_detail

class ModelChecks {
 public:
  explicit ModelChecks(QAbstractItemModel* model) : model_(model) {
    model_checks_detail::installOnce();
    tester_ = new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, model);
    roles_ = model->roleNames().keys();
    std::sort(roles_.begin(), roles_.end());
    heard_ = rowsNow();

    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &context_, [this] { beforeChange("a reset"); });
    QObject::connect(model, &QAbstractItemModel::modelReset, &context_, [this] { heard_ = rowsNow(); });
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, &context_,
                     [this] { beforeChange("a layout change"); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &context_, [this] { heard_ = rowsNow(); });
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, &context_,
                     [this] { beforeChange("an insert"); });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context_,
                     [this](const QModelIndex&, int first, int last) {
                       for (int row = first; row <= last; ++row) heard_.insert(row, rowAt(row));
                       expectHeard("beside the rows inserted");
                     });
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &context_,
                     [this] { beforeChange("a removal"); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context_,
                     [this](const QModelIndex&, int first, int last) {
                       if (first >= 0 && last < heard_.size() && first <= last) heard_.remove(first, last - first + 1);
                       expectHeard("beside the rows removed");
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context_,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                       heardChanged(topLeft.row(), bottomRight.row(), roles);
                     });

    const QMetaObject* meta = model->metaObject();
    const int property = meta->indexOfProperty("count");
    if (property >= 0 && meta->property(property).hasNotifySignal()) {
      countAnnounced_ = std::make_unique<QSignalSpy>(model, meta->property(property).notifySignal());
      announced_ = model->rowCount();
    }
  }
  ~ModelChecks() {
    if (!model_) return;
    expectHeard("by the end");
    checkCountAnnounced();
    delete tester_.data();
  }
  ModelChecks(const ModelChecks&) = delete;
  ModelChecks& operator=(const ModelChecks&) = delete;

 private:
  using Row = QList<QVariant>;  // one value per role, in the order of roles_

  Row rowAt(int row) const {
    Row values;
    const QModelIndex at = model_->index(row, 0);
    for (int role : roles_) values.append(model_->data(at, role));
    return values;
  }
  QList<Row> rowsNow() const {
    QList<Row> rows;
    for (int row = 0; row < model_->rowCount(); ++row) rows.append(rowAt(row));
    return rows;
  }
  std::string name() const { return model_->metaObject()->className(); }

  void beforeChange(const char* change) {
    expectHeard((std::string("before ") + change).c_str());
    checkCountAnnounced();
  }

  // The rows now against the rows as the views last heard of them.
  void expectHeard(const char* when) {
    const QList<Row> now = rowsNow();
    if (now.size() != heard_.size()) {
      ADD_FAILURE() << name() << ": " << now.size() << " rows " << when << ", but the views were told of "
                    << heard_.size();
      heard_ = now;
      return;
    }
    const QHash<int, QByteArray> names = model_->roleNames();
    for (int row = 0; row < now.size(); ++row) {
      for (int i = 0; i < roles_.size(); ++i) {
        if (now[row][i] == heard_[row][i]) continue;
        ADD_FAILURE() << name() << ": row " << row << "'s `" << names.value(roles_[i]).toStdString()
                      << "` changed without a dataChanged naming it (seen " << when << ")";
      }
    }
    heard_ = now;
  }

  // dataChanged(first..last, roles): the views read those values again.
  void heardChanged(int first, int last, const QList<int>& roles) {
    for (int row = std::max(first, 0); row <= last && row < heard_.size(); ++row) {
      const Row now = rowAt(row);
      for (int i = 0; i < roles_.size(); ++i) {
        if (roles.isEmpty() || roles.contains(roles_[i])) heard_[row][i] = now[i];
      }
    }
  }

  // The number of rows against the count QML last heard of.
  void checkCountAnnounced() {
    if (!countAnnounced_) return;
    if (countAnnounced_->count() > countSignals_) {
      countSignals_ = static_cast<int>(countAnnounced_->count());
      announced_ = model_->rowCount();
    }
    EXPECT_EQ(model_->rowCount(), announced_) << name() << ": its rows changed from " << announced_ << " to "
                                              << model_->rowCount() << " without a change of `count` announced";
    announced_ = model_->rowCount();
  }

  QPointer<QAbstractItemModel> model_;
  QObject context_;  // of the connections to the model
  QPointer<QAbstractItemModelTester> tester_;
  QList<int> roles_;
  QList<Row> heard_;
  std::unique_ptr<QSignalSpy> countAnnounced_;
  int countSignals_ = 0;
  int announced_ = 0;
};

}  // namespace kaltor::test
