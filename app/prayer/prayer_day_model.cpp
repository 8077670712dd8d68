#include "prayer/prayer_day_model.h"

namespace kaltor {

// ---- the day's times ----

void PrayerDayModel::update(const QList<PrayerDayRow>& rows) {
  const auto changed = [](const PrayerDayRow& a, const PrayerDayRow& b) {
    QList<int> roles;
    if (a.name != b.name) roles << NameRole;
    if (a.time != b.time) roles << TimeRole;
    if (a.icon != b.icon) roles << IconRole;
    if (a.accent != b.accent) roles << AccentRole;
    if (a.isCurrent != b.isCurrent) roles << IsCurrentRole;
    if (a.isNext != b.isNext) roles << IsNextRole;
    if (a.isPassed != b.isPassed) roles << IsPassedRole;
    if (a.isFirst != b.isFirst) roles << IsFirstRole;
    if (a.isLast != b.isLast) roles << IsLastRole;
    return roles;
  };
  replaceOrUpdate(rows_, rows, changed);  // a load brings a new list, a tick changes rows
}

int PrayerDayModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PrayerDayModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const PrayerDayRow& row = rows_.at(index.row());
  switch (role) {
    case NameRole:
      return row.name;
    case TimeRole:
      return row.time;
    case IconRole:
      return row.icon;
    case AccentRole:
      return row.accent;
    case IsCurrentRole:
      return row.isCurrent;
    case IsNextRole:
      return row.isNext;
    case IsPassedRole:
      return row.isPassed;
    case IsFirstRole:
      return row.isFirst;
    case IsLastRole:
      return row.isLast;
    default:
      return {};
  }
}

QHash<int, QByteArray> PrayerDayModel::roleNames() const {
  return {{NameRole, "name"},         {TimeRole, "time"},           {IconRole, "icon"},
          {AccentRole, "accent"},     {IsCurrentRole, "isCurrent"}, {IsNextRole, "isNext"},
          {IsPassedRole, "isPassed"}, {IsFirstRole, "isFirst"},     {IsLastRole, "isLast"}};
}

// ---- the times in which prayer is not allowed ----

void ForbiddenTimesModel::update(const QList<ForbiddenTimeRow>& rows) {
  const auto changed = [](const ForbiddenTimeRow& a, const ForbiddenTimeRow& b) {
    QList<int> roles;
    if (a.title != b.title) roles << TitleRole;
    if (a.time != b.time) roles << TimeRole;
    if (a.note != b.note) roles << NoteRole;
    if (a.icon != b.icon) roles << IconRole;
    return roles;
  };
  replaceOrUpdate(rows_, rows, changed);  // a load brings a new list, a tick changes rows
}

int ForbiddenTimesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ForbiddenTimesModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const ForbiddenTimeRow& row = rows_.at(index.row());
  switch (role) {
    case TitleRole:
      return row.title;
    case TimeRole:
      return row.time;
    case NoteRole:
      return row.note;
    case IconRole:
      return row.icon;
    default:
      return {};
  }
}

QHash<int, QByteArray> ForbiddenTimesModel::roleNames() const {
  return {{TitleRole, "title"}, {TimeRole, "time"}, {NoteRole, "note"}, {IconRole, "icon"}};
}

}  // namespace kaltor
