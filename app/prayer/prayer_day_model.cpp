/*
 * Sets up the role tables of the two list models: an entry ties a role number and its QML name to
 * the row field it serves, and update() later passes whole lists to rows_.
 */
#include "prayer/prayer_day_model.h"

namespace kaltor {

PrayerDayModel::PrayerDayModel(QObject* parent)
    : CountedListModel(parent),
      rows_(*this,
            {memberRole(NameRole, "name", &PrayerDayRow::name), memberRole(TimeRole, "time", &PrayerDayRow::time),
             memberRole(IconRole, "icon", &PrayerDayRow::icon), memberRole(AccentRole, "accent", &PrayerDayRow::accent),
             memberRole(IsCurrentRole, "isCurrent", &PrayerDayRow::isCurrent),
             memberRole(IsNextRole, "isNext", &PrayerDayRow::isNext),
             memberRole(IsPassedRole, "isPassed", &PrayerDayRow::isPassed),
             memberRole(IsFirstRole, "isFirst", &PrayerDayRow::isFirst),
             memberRole(IsLastRole, "isLast", &PrayerDayRow::isLast)}) {}

// IconRole is Qt::UserRole + 4 here but + 3 in PrayerDayModel, so role numbers must not be carried
// from one model to the other.
ForbiddenTimesModel::ForbiddenTimesModel(QObject* parent)
    : CountedListModel(parent),
      rows_(*this, {memberRole(TitleRole, "title", &ForbiddenTimeRow::title),
                    memberRole(TimeRole, "time", &ForbiddenTimeRow::time),
                    memberRole(NoteRole, "note", &ForbiddenTimeRow::note),
                    memberRole(IconRole, "icon", &ForbiddenTimeRow::icon)}) {}

}  // namespace kaltor
