// The lists of the prayer times view: the day's six times and the three
// times in which prayer is not allowed. The controller hands in the whole
// list on every tick; a model only tells its view about the rows and roles
// that changed, so the delegates are never rebuilt while the screen idles.
#pragma once

#include <QtQml/qqmlregistration.h>
#include "shell/counted_list_model.h"
#include "shell/row_list.h"

#include <QColor>
#include <QList>
#include <QString>

namespace kaltor {

// One line of the day list.
struct PrayerDayRow {
  Q_GADGET
  Q_PROPERTY(QString name MEMBER name FINAL)
  Q_PROPERTY(QString time MEMBER time FINAL)
  Q_PROPERTY(int icon MEMBER icon FINAL)
  Q_PROPERTY(QColor accent MEMBER accent FINAL)
  Q_PROPERTY(bool isCurrent MEMBER isCurrent FINAL)
  Q_PROPERTY(bool isNext MEMBER isNext FINAL)
  Q_PROPERTY(bool isPassed MEMBER isPassed FINAL)
  Q_PROPERTY(bool isFirst MEMBER isFirst FINAL)
  Q_PROPERTY(bool isLast MEMBER isLast FINAL)
 public:
  QString name;
  QString time;
  int icon = 0;  // code point (see Icons)
  QColor accent;
  bool isCurrent = false;
  bool isNext = false;
  bool isPassed = false;
  bool isFirst = false;
  bool isLast = false;
  bool operator==(const PrayerDayRow&) const = default;
};

// One line of the "When prayer is not allowed" card.
struct ForbiddenTimeRow {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title FINAL)
  Q_PROPERTY(QString time MEMBER time FINAL)
  Q_PROPERTY(QString note MEMBER note FINAL)
  Q_PROPERTY(int icon MEMBER icon FINAL)
 public:
  QString title;
  QString time;
  QString note;
  int icon = 0;  // code point (see Icons)
  bool operator==(const ForbiddenTimeRow&) const = default;
};

class PrayerDayModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the prayer times controller")
 public:
  enum Role {
    NameRole = Qt::UserRole + 1,
    TimeRole,
    IconRole,
    AccentRole,
    IsCurrentRole,
    IsNextRole,
    IsPassedRole,
    IsFirstRole,
    IsLastRole,
  };

  explicit PrayerDayModel(QObject* parent = nullptr);

  // Takes the new rows: rows and roles that kept their values are left alone
  // (a load brings a new list, a tick changes rows).
  void update(const QList<PrayerDayRow>& rows) { rows_.replaceOrUpdate(rows); }
  const PrayerDayRow& at(int row) const { return rows_.at(row); }

 private:
  RowList<PrayerDayRow> rows_;
};

class ForbiddenTimesModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the prayer times controller")
 public:
  enum Role { TitleRole = Qt::UserRole + 1, TimeRole, NoteRole, IconRole };

  explicit ForbiddenTimesModel(QObject* parent = nullptr);

  // Takes the new rows: rows and roles that kept their values are left alone.
  void update(const QList<ForbiddenTimeRow>& rows) { rows_.replaceOrUpdate(rows); }
  const ForbiddenTimeRow& at(int row) const { return rows_.at(row); }

 private:
  RowList<ForbiddenTimeRow> rows_;
};

}  // namespace kaltor
