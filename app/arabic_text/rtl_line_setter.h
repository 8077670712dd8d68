// Breaks a run of items (words, verse markers) into right-to-left lines of a
// given width and places them, by their ink: a line's first item (the
// rightmost) has its ink's right edge on the right margin. A justified line
// spreads the room left over evenly between its items, so its last item's
// ink ends on the left margin; the paragraph's last line is not justified.
// A line that cannot be made narrow enough by breaking (an item, or items
// that must stay together, wider than the line) is drawn smaller, so no ink
// passes either margin.
#pragma once

#include <QList>
#include <QtGlobal>

namespace kaltor {

struct LineItem {
  qreal advance = 0;   // width of the item's box
  qreal inkLeft = 0;   // its ink, from the box's left edge
  qreal inkRight = 0;
  qreal gapBefore = 0;  // natural room between it and the item before (to its right)
  bool breakBefore = true;  // a line may start with it
};

struct LineSetting {
  QList<int> lineStart;  // the first item of each line
  QList<qreal> x;        // per item: its box's left edge
  QList<qreal> scale;    // per line: 1, or less for a line drawn smaller
  int lineOf(int item) const;
};

enum class LineAlignment { justified, right };

LineSetting setRightToLeftLines(const QList<LineItem>& items, qreal width, LineAlignment alignment);

}  // namespace kaltor
