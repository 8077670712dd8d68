/*
 * Presents a self-drawn paragraph to accessibility tools as a list with one child per verse near
 * the view. The list creates verse interfaces on demand, registers them with QAccessible and keeps
 * their ids by verse position; child() also deletes those that have left the near list. A verse
 * interface stores just the item and its position and reads text, place and state from the item at
 * each call, so it follows the item's changes. Actions go the other way, from the tool through the
 * verse to the item.
 */
#include "quran/verse_text_accessible.h"

#include "quran/verse_text_item.h"
#include "shell/static_accessible_text.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <algorithm>

namespace kaltor {
namespace {

// The nearest item above that the accessibility tree shows (one with the
// Accessible attached object, as Qt Quick makes for a role, a name or a
// control), or the window when none is.
QAccessibleInterface* accessibleAncestor(QQuickItem* item) {
  QQuickWindow* window = item->window();
  for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    // The content item stands for the window itself, so the walk ends there with the window's
    // interface.
    if (window && p == window->contentItem()) return QAccessible::queryAccessibleInterface(window);
    for (QObject* child : p->children()) {
      // The attached object is a child of the item it describes; it is recognised by class name,
      // which needs no private Qt header.
      if (child->inherits("QQuickAccessibleAttached")) return QAccessible::queryAccessibleInterface(p);
    }
  }
  return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

// Maps an item rectangle to whole screen pixels, rounding outwards so that no part is cut off.
// Without a window there is no screen position, and the result is empty.
QRect toScreen(const QQuickItem* item, const QRectF& rect) {
  if (!item->window() || rect.isEmpty()) return {};
  const QPointF topLeft = item->mapToGlobal(rect.topLeft());
  return QRectF(topLeft, rect.size()).toAlignedRect();
}

QString translated(const char* text) { return QCoreApplication::translate("VerseTextAccessible", text); }

// One verse: a read-only Arabic text named by its number.
class VerseAccessible : public QAccessibleInterface, public StaticAccessibleText, public QAccessibleActionInterface {
 public:
  VerseAccessible(VerseTextItem* item, int position) : item_(item), position_(position) {}

  // The position can fall past the end when a shorter text is set, and the item can go first; the
  // methods that read verse data check this beforehand.
  bool isValid() const override { return item_ && position_ <= item_->verseCount(); }
  // A verse has no QObject of its own, which is why it is registered by interface and found again
  // by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return item_ ? item_->window() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(item_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
      case QAccessible::Name:
        return item_->isBookmarked(position_) ? translated("Verse %1, bookmarked").arg(item_->verseNumber(position_))
                                              : translated("Verse %1").arg(item_->verseNumber(position_));
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRectF localRect() const { return isValid() ? item_->verseRect(position_) : QRectF(); }
  QRect rect() const override { return isValid() ? toScreen(item_, localRect()) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::Paragraph; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.multiLine = true;
    s.focusable = true;
    if (!isValid() || !item_->isVisible() || !item_->window() || !item_->window()->isVisible()) {
      s.invisible = true;
      return s;
    }
    // Both parts are needed: the item remembers its focused verse while the keys are elsewhere.
    s.focused = item_->hasActiveFocus() && item_->focusedVerse() == position_;
    const QRectF r = localRect();
    const qreal top = item_->viewportY();
    const qreal bottom = top + item_->viewportHeight();
    // A negative view height means the view is not known, and then nothing is reported as
    // offscreen. A verse that merely touches the view's edge counts as outside.
    if (item_->viewportHeight() >= 0 && (r.bottom() <= top || r.top() >= bottom)) s.offscreen = true;
    return s;
  }

  // The casts matter: each base lies at its own address within the object, so a plain this passed
  // as void* would point at the wrong base.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // Text: the verse alone, in Arabic.
  QString content() const override { return isValid() ? item_->verses().at(position_ - 1) : QString(); }
  QString contentLanguage() const override { return QStringLiteral("ar"); }
  int verseStart() const { return item_->verseLayout().paragraph().verseStarts.value(position_ - 1); }
  // Gives the box of the whole word that holds the character. The layout is brought up to date
  // before verseStart() is read, as that comes from the laid-out paragraph: offset 4 in a verse
  // starting at 30 asks for position 34.
  QRect characterRect(int offset) const override {
    if (!isValid() || offset < 0 || offset >= characterCount()) return {};
    item_->ensureLayout();
    return toScreen(item_, item_->verseLayout().itemBox(verseStart() + offset));
  }
  int offsetAtPoint(const QPoint& point) const override {
    if (!isValid()) return -1;
    const QPointF local = item_->mapFromGlobal(QPointF(point));
    // localRect() also brings the layout up to date, which positionAt() below relies on.
    if (!localRect().contains(local)) return -1;
    const int offset = item_->verseLayout().positionAt(local.x(), local.y()) - verseStart();
    // The verse's rectangle spans its lines and can take in words of neighbouring verses or a
    // number; those positions fall outside this verse's characters and give -1.
    return offset >= 0 && offset < characterCount() ? offset : -1;
  }
  // The range is ignored: the request is to reveal the whole verse.
  void scrollToSubstring(int, int) override {
    if (isValid()) emit item_->revealRequested(localRect());
  }

  // Actions: the focus, and the bookmark.
  QStringList actionNames() const override { return {setFocusAction(), toggleAction()}; }
  QString localizedActionName(const QString& name) const override {
    if (name == toggleAction() && isValid())
      return item_->isBookmarked(position_) ? translated("Remove bookmark") : translated("Bookmark");
    return QAccessibleActionInterface::localizedActionName(name);
  }
  void doAction(const QString& name) override {
    if (!isValid()) return;
    if (name == setFocusAction()) {
      // The verse is set before the focus is forced, so that the announcement queued when focus
      // arrives names this verse and not the earlier one.
      item_->setFocusedVerse(position_);
      item_->forceActiveFocus(Qt::OtherFocusReason);
    } else if (name == toggleAction()) {
      item_->toggleBookmark(position_);
    }
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == toggleAction()) return {QStringLiteral("Return")};
    return {};
  }

 private:
  // Becomes null when the item is destroyed, which isValid() then reports.
  QPointer<VerseTextItem> item_;
  int position_;
};

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
  if (auto* item = qobject_cast<VerseTextItem*>(object)) return new VerseTextAccessible(item);
  return nullptr;
}

}  // namespace

VerseTextAccessible::VerseTextAccessible(VerseTextItem* item) : QAccessibleObject(item) {}

VerseTextAccessible::~VerseTextAccessible() { forgetVerses(); }

void VerseTextAccessible::installFactory() {
  // The static's initialiser runs once, so the many items that call this add a single factory.
  static const bool installed = [] {
    QAccessible::installFactory(&factory);
    return true;
  }();
  Q_UNUSED(installed);
}

VerseTextItem* VerseTextAccessible::item() const { return static_cast<VerseTextItem*>(object()); }

QWindow* VerseTextAccessible::window() const { return item() ? item()->window() : nullptr; }

QAccessibleInterface* VerseTextAccessible::parent() const { return item() ? accessibleAncestor(item()) : nullptr; }

// Counts the same list that child() and indexOfChild() index, so the three must keep using
// versesNearView().
int VerseTextAccessible::childCount() const { return item() ? static_cast<int>(item()->versesNearView().size()) : 0; }

QAccessibleInterface* VerseTextAccessible::child(int index) const {
  if (!item()) return nullptr;
  const QList<int> near = item()->versesNearView();
  // Deletes the interfaces of verses no longer near the view, so a verse pointer obtained earlier
  // holds good only while its verse stays in the list.
  keepOnly(near);
  if (index < 0 || index >= near.size()) return nullptr;
  return verse(near[index]);
}

int VerseTextAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!item() || !child) return -1;
  const QList<int> near = item()->versesNearView();
  for (int i = 0; i < near.size(); ++i) {
    const auto it = verses_.constFind(near[i]);
    // Compares with interfaces already made and creates none: a verse without one cannot be the
    // child asked about.
    if (it != verses_.constEnd() && QAccessible::accessibleInterface(*it) == child) return i;
  }
  return -1;
}

QAccessibleInterface* VerseTextAccessible::childAt(int x, int y) const {
  if (!item()) return nullptr;
  for (int position : item()->versesNearView()) {
    QAccessibleInterface* v = verse(position);
    if (v && v->rect().contains(x, y)) return v;
  }
  return nullptr;
}

QAccessibleInterface* VerseTextAccessible::focusChild() const {
  // With no verse focused the list itself has the focus, as state() reports.
  if (!item() || !item()->hasActiveFocus() || item()->focusedVerse() <= 0) return nullptr;
  return verse(item()->focusedVerse());
}

QString VerseTextAccessible::text(QAccessible::Text t) const {
  if (!item() || t != QAccessible::Name) return {};
  return item()->accessibleName();
}

QRect VerseTextAccessible::rect() const {
  VerseTextItem* i = item();
  if (!i) return {};
  return toScreen(i, QRectF(0, 0, i->width(), i->height()));
}

QAccessible::Role VerseTextAccessible::role() const { return QAccessible::List; }

QAccessible::State VerseTextAccessible::state() const {
  QAccessible::State s;
  VerseTextItem* i = item();
  if (!i || !i->isVisible() || !i->window() || !i->window()->isVisible()) {
    s.invisible = true;
    return s;
  }
  s.focusable = true;
  s.focused = i->hasActiveFocus() && i->focusedVerse() <= 0;
  const qreal top = i->viewportY();
  // The view's top is in item coordinates, where the paragraph spans 0 to its height. With height
  // 1000 and a view of 600, it is offscreen from a top of 1000 onwards and from -600 backwards.
  if (i->viewportHeight() >= 0 && (i->height() <= top || top + i->viewportHeight() <= 0)) s.offscreen = true;
  return s;
}

QAccessibleInterface* VerseTextAccessible::verse(int position) const {
  VerseTextItem* i = item();
  if (!i || position < 1 || position > i->verseCount()) return nullptr;
  if (auto it = verses_.constFind(position); it != verses_.constEnd()) {
    // An id may no longer lead to an interface; a new one is then made below and its id replaces
    // the old one.
    if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*it)) return iface;
  }
  auto* iface = new VerseAccessible(i, position);
  // Registration hands the interface to QAccessible, so it must be let go through
  // deleteAccessibleInterface() and not with delete.
  verses_.insert(position, QAccessible::registerAccessibleInterface(iface));
  return iface;
}

void VerseTextAccessible::keepOnly(const QList<int>& positions) const {
  for (auto it = verses_.begin(); it != verses_.end();) {
    if (!positions.contains(it.key())) {
      QAccessible::deleteAccessibleInterface(it.value());
      it = verses_.erase(it);
    } else {
      ++it;
    }
  }
}

void VerseTextAccessible::forgetVerses() {
  for (QAccessible::Id id : std::as_const(verses_)) QAccessible::deleteAccessibleInterface(id);
  verses_.clear();
}

}  // namespace kaltor
