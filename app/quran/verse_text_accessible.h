// What the accessibility tools (a screen reader over AT-SPI) see of a verse
// paragraph, which draws its text itself: the paragraph is a list of its
// verses near the view, each a read-only text of its own whose language is
// Arabic, named by its number ("Verse 5", "Verse 5, bookmarked"), whose
// action toggles its bookmark. The verse the keys are on has the focus.
// Only the verses on screen or near it are made, and only when a tool asks.
#pragma once

#include <QAccessible>
#include <QAccessibleObject>
#include <QHash>
#include <QPointer>

namespace kaltor {

class VerseTextItem;

class VerseTextAccessible : public QAccessibleObject {
 public:
  explicit VerseTextAccessible(VerseTextItem* item);
  ~VerseTextAccessible() override;

  // Makes the interface of a VerseTextItem (installed once).
  static void installFactory();

  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;

  // The interface of one verse (1-based within the paragraph), made on
  // first use; those far from the view are let go.
  QAccessibleInterface* verse(int position) const;
  // The verses the paragraph no longer holds (a new text) are let go.
  void forgetVerses();

 private:
  VerseTextItem* item() const;
  void keepOnly(const QList<int>& positions) const;

  mutable QHash<int, QAccessible::Id> verses_;
};

}  // namespace kaltor
