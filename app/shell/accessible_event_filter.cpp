#include "shell/accessible_event_filter.h"

#include <QQuickItem>

#include <algorithm>
#include <bit>
#include <memory>

namespace kaltor {

namespace {

static_assert(sizeof(QAccessible::State) == sizeof(quint64), "QAccessible::State is 64 bits of flags");

quint64 stateBits(const QAccessible::State& state) { return std::bit_cast<quint64>(state); }

QAccessible::State stateFromBits(quint64 bits) { return std::bit_cast<QAccessible::State>(bits); }

// An item out of sight: hidden itself or by a parent, or in no window (made
// and not yet placed, or being taken down with its window).
bool hiddenItem(QObject* object) {
  const auto* item = qobject_cast<const QQuickItem*>(object);
  return item && (!item->isVisible() || !item->window());
}

}  // namespace

void AccessibleEventFilter::handle(QAccessibleEvent* event) {
  QObject* object = event->object();
  switch (event->type()) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::StateChanged:
    case QAccessible::ValueChanged: {
      if (!hiddenItem(object)) break;
      if (!held_.contains(object)) forgetDestroyed();
      Held& held = held_[object];
      held.object = object;
      if (event->type() == QAccessible::NameChanged) held.name = true;
      if (event->type() == QAccessible::DescriptionChanged) held.description = true;
      if (event->type() == QAccessible::StateChanged)
        held.states |= stateBits(static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
      if (event->type() == QAccessible::ValueChanged) {
        held.value = true;
        held.lastValue = static_cast<QAccessibleValueChangeEvent*>(event)->value();
      }
      return;
    }
    case QAccessible::ObjectShow:
      // Before the show: a reader presents the shown item with the words it
      // holds for it. An item shown as it leaves its window (a page taken
      // down) has nothing left to tell.
      if (hiddenItem(object)) held_.remove(object);
      else tellHeld(object);
      break;
    case QAccessible::ObjectDestroyed:
      held_.remove(object);
      break;
    default:
      break;
  }
  sink_(event);
}

void AccessibleEventFilter::forgetDestroyed() {
  // Items that end while hidden without telling it leave their entry.
  if (held_.size() < forgetAt_) return;
  held_.removeIf([](const auto& entry) { return entry.value().object.isNull(); });
  forgetAt_ = std::max<qsizetype>(256, 2 * held_.size());
}

void AccessibleEventFilter::tellHeld(QObject* object) {
  const auto found = held_.constFind(object);
  if (found == held_.cend()) return;
  const Held held = *found;
  held_.erase(found);
  // An address that a destroyed item left and a new one took.
  if (held.object != object) return;
  if (held.name) {
    QAccessibleEvent changed(object, QAccessible::NameChanged);
    sink_(&changed);
  }
  if (held.description) {
    QAccessibleEvent changed(object, QAccessible::DescriptionChanged);
    sink_(&changed);
  }
  // One event per state: the bridge tells one state of each event.
  for (int bit = 0; bit < 64; ++bit) {
    const quint64 one = quint64(1) << bit;
    if (!(held.states & one)) continue;
    QAccessibleStateChangeEvent changed(object, stateFromBits(one));
    sink_(&changed);
  }
  if (held.value) {
    QAccessibleValueChangeEvent changed(object, held.lastValue);
    sink_(&changed);
  }
}

namespace {

// The installed filter, and how many installations hold it.
struct FilterInstallation {
  int holders = 0;
  QAccessible::UpdateHandler previous = nullptr;
  std::unique_ptr<AccessibleEventFilter> filter;
};

FilterInstallation& installedFilter() {
  static FilterInstallation state;
  return state;
}

void filterUpdate(QAccessibleEvent* event) { installedFilter().filter->handle(event); }

// Hands an event to the handler that was there before, or to the platform's
// bridge, which Qt calls when no handler is installed.
void toPlatform(QAccessibleEvent* event) {
  if (installedFilter().previous) {
    installedFilter().previous(event);
    return;
  }
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&filterUpdate);
}

}  // namespace

AccessibleEventFilter::Installation::Installation() {
  FilterInstallation& state = installedFilter();
  if (state.holders++ > 0) return;
  state.filter = std::make_unique<AccessibleEventFilter>(&toPlatform);
  state.previous = QAccessible::installUpdateHandler(&filterUpdate);
}

AccessibleEventFilter::Installation::~Installation() {
  FilterInstallation& state = installedFilter();
  if (--state.holders > 0) return;
  QAccessible::installUpdateHandler(state.previous);
  state.previous = nullptr;
  state.filter.reset();
}

}  // namespace kaltor
