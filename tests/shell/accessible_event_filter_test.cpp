// What a screen reader is told of hidden items: their changes wait until
// they show and come just before the show; everything else passes at once.
#include "shell/accessible_event_filter.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kaltor {
namespace {

// Feeds accessibility events by hand into a filter whose callback writes down what gets through,
// then compares the whole record, order included, with what is expected. The fixture keeps a small
// item tree in a window: the hidden item is out of sight because its parent section is, and the
// page above both can be taken out of the window. Changing an item's visibility and sending its
// show or hide event are separate steps here, so a test that needs both changes the visibility
// first.
struct Told {
  QAccessible::Event type;
  QObject* object;
  QString detail;  // the state of a state change, the value of a value change

  bool operator==(const Told&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Told.
// A failed comparison then prints the event number, the object's address and the detail instead of
// raw bytes.
void PrintTo(const Told& told, std::ostream* out) {
  *out << "{event " << told.type << " of " << told.object << " " << told.detail.toStdString() << "}";
}

class AccessibleEventFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.contentItem()->setSize({400, 400});
    page.setParentItem(window.contentItem());
    section.setParentItem(&page);
    // Hiding the section is enough: isVisible() of an item also takes in its parents, so
    // hiddenItem counts as hidden without a flag of its own.
    section.setVisible(false);
    hiddenItem.setParentItem(&section);
    shownItem.setParentItem(&page);
  }

  // Takes a temporary, which is gone once the statement ends. A change that waits therefore has to
  // be kept as a copy, not as this pointer.
  void send(QAccessibleEvent&& event) { filter.handle(&event); }
  void send(QObject* object, QAccessible::Event type) { send(QAccessibleEvent(object, type)); }
  void sendChecked(QObject* object) {
    QAccessible::State state;
    // The state in a state change event marks which flags changed, not their new values, so this
    // says that "checked" changed.
    state.checked = true;
    send(QAccessibleStateChangeEvent(object, state));
  }
  void sendValue(QObject* object, int value) { send(QAccessibleValueChangeEvent(object, value)); }

  std::vector<Told> told;
  // Declared after the record it writes to, so the record exists before the filter and outlives
  // it. The callback copies the fields out because the event is valid only during the call.
  AccessibleEventFilter filter{[this](QAccessibleEvent* event) {
    QString detail;
    if (event->type() == QAccessible::StateChanged)
      detail = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked ? "checked" : "other";
    if (event->type() == QAccessible::ValueChanged)
      detail = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    told.push_back({event->type(), event->object(), detail});
  }};
  QQuickWindow window;
  QQuickItem page;
  QQuickItem section;
  QQuickItem hiddenItem;
  QQuickItem shownItem;
};

TEST_F(AccessibleEventFilterTest, AShownItemsChangesAndEveryItemsStructurePassAtOnce) {
  send(&shownItem, QAccessible::NameChanged);
  sendChecked(&shownItem);
  send(&hiddenItem, QAccessible::ObjectCreated);
  send(&hiddenItem, QAccessible::ObjectHide);
  // Focus and the two structure events go through although the item is hidden; holding them back
  // would shift the order expected below.
  send(&hiddenItem, QAccessible::Focus);
  EXPECT_EQ(told, (std::vector<Told>{{QAccessible::NameChanged, &shownItem, {}},
                                     {QAccessible::StateChanged, &shownItem, "checked"},
                                     {QAccessible::ObjectCreated, &hiddenItem, {}},
                                     {QAccessible::ObjectHide, &hiddenItem, {}},
                                     {QAccessible::Focus, &hiddenItem, {}}}));
}

TEST_F(AccessibleEventFilterTest, AHiddenItemsChangesWaitAndComeOnceJustBeforeItShows) {
  send(&hiddenItem, QAccessible::NameChanged);
  send(&hiddenItem, QAccessible::NameChanged);
  send(&hiddenItem, QAccessible::DescriptionChanged);
  sendChecked(&hiddenItem);
  sendValue(&hiddenItem, 2);
  // Six changes go in and four come out: the two name changes become one, and value 2 gives way to
  // 3.
  sendValue(&hiddenItem, 3);
  EXPECT_TRUE(told.empty());

  section.setVisible(true);
  send(&hiddenItem, QAccessible::ObjectShow);
  EXPECT_EQ(told, (std::vector<Told>{{QAccessible::NameChanged, &hiddenItem, {}},
                                     {QAccessible::DescriptionChanged, &hiddenItem, {}},
                                     {QAccessible::StateChanged, &hiddenItem, "checked"},
                                     {QAccessible::ValueChanged, &hiddenItem, "3"},
                                     {QAccessible::ObjectShow, &hiddenItem, {}}}));

  // Told once: hidden and shown again with no change, it only shows.
  told.clear();
  section.setVisible(false);
  send(&hiddenItem, QAccessible::ObjectHide);
  section.setVisible(true);
  send(&hiddenItem, QAccessible::ObjectShow);
  EXPECT_EQ(told, (std::vector<Told>{{QAccessible::ObjectHide, &hiddenItem, {}},
                                     {QAccessible::ObjectShow, &hiddenItem, {}}}));
}

TEST_F(AccessibleEventFilterTest, AnItemDestroyedWhileHiddenLeavesNothingToTell) {
  auto doomed = std::make_unique<QQuickItem>();
  doomed->setParentItem(&section);
  // Kept for comparing after the item is gone; nothing reads through it.
  QObject* address = doomed.get();
  send(address, QAccessible::NameChanged);
  send(address, QAccessible::ObjectDestroyed);
  doomed.reset();
  // Whatever is made next (at that address, where the allocator gives it
  // back) shows without the old change.
  QQuickItem next(&section);
  section.setVisible(true);
  send(&next, QAccessible::ObjectShow);
  EXPECT_EQ(told, (std::vector<Told>{{QAccessible::ObjectDestroyed, address, {}},
                                     {QAccessible::ObjectShow, &next, {}}}));
}

TEST_F(AccessibleEventFilterTest, AnItemLeavingItsWindowHasNothingToTell) {
  send(&hiddenItem, QAccessible::NameChanged);
  // A page taken down: its items leave the window, and shown by no parent
  // they tell Qt they show.
  page.setParentItem(nullptr);
  section.setVisible(true);
  send(&hiddenItem, QAccessible::ObjectShow);
  // Back in the window, the second show again comes alone. The name change was dropped at the
  // first show, not put off to a later one.
  page.setParentItem(window.contentItem());
  send(&hiddenItem, QAccessible::ObjectShow);
  EXPECT_EQ(told, (std::vector<Told>{{QAccessible::ObjectShow, &hiddenItem, {}},
                                     {QAccessible::ObjectShow, &hiddenItem, {}}}));
}

}  // namespace
}  // namespace kaltor
