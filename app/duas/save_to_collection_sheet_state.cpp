/*
 * Keeps the sheet's rows and membership marks in step with the stored collections. load() reads
 * both from the store; toggle() and createAndAdd() write to the store first and then patch the
 * rows in memory, so neither reads the list again. The busy flag, raised around each write, turns
 * away a further one, and failures are reported through snack.
 */
#include "duas/save_to_collection_sheet_state.h"
#include "shell/app_root.h"

#include <QQmlEngine>

namespace kaltor {

SaveToCollectionSheetState::SaveToCollectionSheetState(QObject* parent)
    : QObject(parent), collections_(new DuaCollectionListModel(this)) {}

void SaveToCollectionSheetState::setServices(AppServices services) {
  services_ = services;
  servicesGiven_ = true;
}

DuaCollectionsService SaveToCollectionSheetState::service() {
  if (!servicesGiven_) {
    services_ = AppRoot::servicesFor(qmlEngine(this));
    servicesGiven_ = true;
  }
  // Built anew for each call from the kept services, so no service object is held between
  // operations.
  return DuaCollectionsService(services_.prefs, services_.upload, services_.clock);
}

void SaveToCollectionSheetState::setDuaId(qint64 id) {
  if (id == duaId_) return;
  duaId_ = id;
  emit duaIdChanged();
}

void SaveToCollectionSheetState::setDuaIdNumber(double id) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  // The range check comes before the cast, because converting an out-of-range double to an integer
  // is undefined.
  if (!(id >= -kExact && id <= kExact)) return;  // NaN fails too
  const auto whole = static_cast<qint64>(id);
  // Drops fractions: 2.5 becomes 2, and 2.0 differs from 2.5.
  if (static_cast<double>(whole) != id) return;
  setDuaId(whole);
}

void SaveToCollectionSheetState::setCreating(bool creating) {
  if (creating == creating_) return;
  creating_ = creating;
  emit creatingChanged();
}

void SaveToCollectionSheetState::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

void SaveToCollectionSheetState::markChanged() {
  if (changed_) return;
  changed_ = true;
  emit changedChanged();
}

void SaveToCollectionSheetState::load() {
  // loading_ starts out true, so the first load only signals its end; later ones signal both.
  if (!loading_) {
    loading_ = true;
    emit loadingChanged();
  }
  const DuaCollectionsService store = service();
  DuaCollectionsService::Loaded read = store.read();
  collections_->setCollections(std::move(read.collections));
  if (unreadable_ != !read.readable) {
    unreadable_ = !read.readable;
    emit unreadableChanged();
  }
  QSet<QString> members;
  for (const DuaCollection& c : store.collectionsContaining(duaId_)) members.insert(c.id);
  collections_->setMembers(std::move(members));
  loading_ = false;
  emit loadingChanged();
}

void SaveToCollectionSheetState::toggle(const QString& collectionId) {
  if (busy_ || loading_) return;
  setBusy(true);
  // Empty means failure, true that the dua was put in, false that it was taken out.
  const std::optional<bool> added = service().toggleDua(collectionId, duaId_);
  setBusy(false);
  if (!added) {
    emit snack(SaveToCollectionSheetState::tr("Failed to update collection"), true, 3000);
    return;
  }
  markChanged();
  collections_->setMember(collectionId, *added);
  // The row's count follows the stored list.
  QList<DuaCollection> list = collections_->collections();
  // Patches a copy: with dua 7, stored ids 3, 7 become 3 after a removal, and the counted ids drop
  // from 2 to 1.
  for (DuaCollection& c : list) {
    if (c.id != collectionId) continue;
    QList<qint64> ids = c.duaIds;
    if (*added) {
      ids.append(duaId_);
    } else {
      ids.removeOne(duaId_);
    }
    c = c.copyWith(std::nullopt, ids);
  }
  const QSet<QString> members = collections_->members();
  collections_->setCollections(std::move(list));
  collections_->setMembers(members);
}

bool SaveToCollectionSheetState::createAndAdd(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || busy_) return false;
  setBusy(true);
  DuaCollectionsService store = service();
  std::optional<DuaCollection> made = store.create(trimmed);
  if (!made) {
    setBusy(false);
    emit snack(SaveToCollectionSheetState::tr("Failed to create collection"), true, 3000);
    return false;
  }
  // A failure here still leaves the new collection stored, so the row is appended without the dua
  // and the method returns true.
  const bool added = store.addDua(made->id, duaId_);
  setBusy(false);
  if (added) made->duaIds.append(duaId_);
  collections_->append(*made);
  if (added) collections_->setMember(made->id, true);
  setCreating(false);
  markChanged();
  if (added) {
    emit snack(SaveToCollectionSheetState::tr("Added to \"") + trimmed + u'"', false, 2000);
  } else {
    emit snack(SaveToCollectionSheetState::tr("Collection created, but failed to add dua"), true, 3000);
  }
  return true;
}

QString SaveToCollectionSheetState::storedFile() { return service().storedFile(); }

void SaveToCollectionSheetState::startNewList() {
  if (!unreadable_ || busy_) return;
  setBusy(true);
  const DuaCollectionsService::NewListOutcome outcome = service().startNewListAndSay();
  setBusy(false);
  if (!outcome.started) {
    emit snack(outcome.message, true, 3000);
    return;
  }
  // Reads again with busy already cleared; this is what updates unreadable_ and the rows.
  load();
  emit snack(outcome.message, false, 6000);
}

}  // namespace kaltor
