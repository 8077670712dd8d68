/*
 * Turns each action on the collections tab into one synchronous service call, and reads the store
 * again after success. A change sets busy, calls the service and clears busy, then either emits an
 * error snack and stops, or goes on to reload(). reload() refills the list model and looks up the
 * selection again by id, because the selected collection is held as a copy that a change in the
 * store does not reach. The detail model is derived from that copy and the full duas list, so
 * rebuildDetail() runs when either is set.
 */
#include "duas/dua_collections_view_state.h"
#include "shell/announcer.h"
#include "shell/app_root.h"

#include <QQmlEngine>

namespace kaltor {
namespace {

constexpr int kErrorMs = 3000;
constexpr int kRemovedMs = 1000;
constexpr int kNewListMs = 6000;

}  // namespace

// Both models are children of this object, so Qt deletes them with it. Their pointers stay the
// same for its lifetime, which the CONSTANT properties rely on.
DuaCollectionsViewState::DuaCollectionsViewState(QObject* parent)
    : QObject(parent), collections_(new DuaCollectionListModel(this)), detail_(new DuaListModel(this)) {}

void DuaCollectionsViewState::setServices(AppServices services) {
  services_ = services;
  servicesGiven_ = true;
}

// Services given through setServices() beforehand win over those found through the QML engine, so
// an object made without an engine needs that call first.
void DuaCollectionsViewState::componentComplete() {
  if (!servicesGiven_) services_ = AppRoot::servicesFor(qmlEngine(this));
  reload();
}

// Made anew for each call. The service holds only pointers and reads the store on each operation,
// so no stale list can survive between two calls.
DuaCollectionsService DuaCollectionsViewState::service() const {
  return DuaCollectionsService(services_.prefs, services_.upload, services_.clock);
}

void DuaCollectionsViewState::setDuas(DuaListModel* duas) {
  if (duas == duas_) return;
  duas_ = duas;
  rebuildDetail();
  emit duasChanged();
  // The selection itself is unchanged, but detailCountText notifies through this signal and the
  // rebuilt detail may have another count.
  emit selectedChanged();
}

void DuaCollectionsViewState::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

void DuaCollectionsViewState::setSelected(std::optional<DuaCollection> selected) {
  selected_ = std::move(selected);
  rebuildDetail();
  emit selectedChanged();
}

void DuaCollectionsViewState::rebuildDetail() {
  QList<Dua> found;
  if (selected_ && duas_) {
    // A later dua with the same id replaces an earlier one.
    QHash<qint64, const Dua*> byId;
    for (const Dua& d : duas_->duas()) byId.insert(d.id, &d);
    for (qint64 id : selected_->duaIds) {
      if (const Dua* d = byId.value(id)) found.append(*d);
    }
  }
  detail_->setDuas(std::move(found));
}

// The unreadable flag and the list are both set before collectionsChanged, since the count text,
// the flag and the file path all notify through it. The selection comes last, so its listeners
// already see the new list and loading as false.
void DuaCollectionsViewState::reload() {
  loading_ = true;
  emit loadingChanged();
  const DuaCollectionsService::Loaded read = service().read();
  const QList<DuaCollection>& loaded = read.collections;
  unreadable_ = !read.readable;
  collections_->setCollections(loaded);
  emit collectionsChanged();
  std::optional<DuaCollection> still;
  if (selected_) {
    for (const DuaCollection& c : loaded) {
      if (c.id == selected_->id) {
        // Takes the fresh copy, so a new name or changed ids show in the detail. If the id is
        // gone, `still` stays empty and the selection is cleared.
        still = c;
        break;
      }
    }
  }
  loading_ = false;
  emit loadingChanged();
  setSelected(std::move(still));
}

void DuaCollectionsViewState::select(const QString& collectionId) {
  if (busy_) return;
  // Searches the listed collections, not the store, so it finds what the last reload() read.
  for (const DuaCollection& c : collections_->collections()) {
    if (c.id == collectionId) {
      setSelected(c);
      return;
    }
  }
}

void DuaCollectionsViewState::clearSelection() { setSelected(std::nullopt); }

QString DuaCollectionsViewState::nameOf(const QString& collectionId) const {
  for (const DuaCollection& c : collections_->collections()) {
    if (c.id == collectionId) return c.name;
  }
  return {};
}

void DuaCollectionsViewState::createCollection(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || busy_) return;
  setBusy(true);
  const std::optional<DuaCollection> made = service().create(trimmed);
  // Cleared before the result is tested, so the failure path releases the tab as well.
  setBusy(false);
  if (!made) {
    emit snack(DuaCollectionsViewState::tr("Failed to create collection"), true, kErrorMs);
    return;
  }
  reload();
  say(DuaCollectionsViewState::tr("Collection \"%1\" created").arg(made->name));
}

void DuaCollectionsViewState::renameCollection(const QString& collectionId, const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || busy_) return;
  setBusy(true);
  const bool ok = service().rename(collectionId, trimmed);
  setBusy(false);
  if (!ok) {
    emit snack(DuaCollectionsViewState::tr("Failed to rename collection"), true, kErrorMs);
    return;
  }
  reload();
  say(DuaCollectionsViewState::tr("Collection renamed to \"%1\"").arg(trimmed));
}

void DuaCollectionsViewState::deleteCollection(const QString& collectionId) {
  if (busy_) return;
  // Taken before the removal: after reload() the collection is no longer listed and nameOf() would
  // give an empty text for the message.
  const QString name = nameOf(collectionId);
  setBusy(true);
  const bool ok = service().remove(collectionId);
  setBusy(false);
  if (!ok) {
    emit snack(DuaCollectionsViewState::tr("Failed to delete collection"), true, kErrorMs);
    return;
  }
  if (selected_ && selected_->id == collectionId) setSelected(std::nullopt);
  reload();
  say(DuaCollectionsViewState::tr("Collection \"%1\" deleted").arg(name));
}

// Reports success for create, rename and delete. Removing a dua and starting a new list report
// theirs through snack() instead.
void DuaCollectionsViewState::say(const QString& text) {
  emit spoken(text);
  Announcer::sayFrom(this, text);
}

void DuaCollectionsViewState::removeDuaFromSelected(double duaId) {
  if (!selected_ || busy_) return;
  setBusy(true);
  // A double holds whole numbers up to 2^53 exactly, so ids in that range arrive unchanged. Only
  // the first occurrence goes: ids {5, 8, 5} become {8, 5} and dua 5 is still shown.
  const bool ok = service().removeDua(selected_->id, static_cast<qint64>(duaId));
  setBusy(false);
  if (!ok) {
    emit snack(DuaCollectionsViewState::tr("Failed to remove dua"), true, kErrorMs);
    return;
  }
  reload();
  emit snack(DuaCollectionsViewState::tr("Removed from collection"), false, kRemovedMs);
}

QString DuaCollectionsViewState::storedFile() const { return service().storedFile(); }

void DuaCollectionsViewState::startNewList() {
  // The flag dates from the last reload(). A failed attempt leaves it set, so the user can try
  // again; a successful one reloads.
  if (!unreadable_ || busy_) return;
  setBusy(true);
  const DuaCollectionsService::NewListOutcome outcome = service().startNewListAndSay();
  setBusy(false);
  if (!outcome.started) {
    emit snack(outcome.message, true, kErrorMs);
    return;
  }
  reload();
  emit snack(outcome.message, false, kNewListMs);
}

}  // namespace kaltor
