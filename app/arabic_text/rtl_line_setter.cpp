#include "arabic_text/rtl_line_setter.h"

#include <algorithm>
#include <limits>

namespace kaltor {

int LineSetting::lineOf(int item) const {
  const auto it = std::upper_bound(lineStart.begin(), lineStart.end(), item);
  return static_cast<int>(it - lineStart.begin()) - 1;
}

namespace {

// The items [first, end) placed from x = 0 leftwards with the natural gaps
// plus `extra` per gap; the box lefts and the ink's extent.
struct Placed {
  qreal inkLeft = std::numeric_limits<qreal>::max();
  qreal inkRight = std::numeric_limits<qreal>::lowest();
  qreal span() const { return inkRight - inkLeft; }
};

Placed place(const QList<LineItem>& items, int first, int end, qreal extra, QList<qreal>* lefts) {
  Placed p;
  qreal cursor = 0;
  for (int k = first; k < end; ++k) {
    const LineItem& item = items[k];
    if (k > first) cursor -= item.gapBefore + extra;
    const qreal left = cursor - item.advance;
    if (lefts) (*lefts)[k] = left;
    p.inkLeft = std::min(p.inkLeft, left + item.inkLeft);
    p.inkRight = std::max(p.inkRight, left + item.inkRight);
    cursor = left;
  }
  return p;
}

}  // namespace

LineSetting setRightToLeftLines(const QList<LineItem>& items, qreal width, LineAlignment alignment) {
  LineSetting out;
  const int n = static_cast<int>(items.size());
  out.x.resize(n);
  int first = 0;
  while (first < n) {
    // Grow the line while it fits; it ends before the last item that may
    // start a line once the next item no longer fits.
    int end = n;
    qreal cursor = -items[first].advance;
    qreal inkLeft = cursor + items[first].inkLeft;
    qreal inkRight = cursor + items[first].inkRight;
    int lastBreak = -1;
    for (int k = first + 1; k < n; ++k) {
      const LineItem& item = items[k];
      if (item.breakBefore) lastBreak = k;
      const qreal left = cursor - item.gapBefore - item.advance;
      const qreal l = std::min(inkLeft, left + item.inkLeft);
      const qreal r = std::max(inkRight, left + item.inkRight);
      if (r - l > width && lastBreak > first) {
        end = lastBreak;
        break;
      }
      cursor = left;
      inkLeft = l;
      inkRight = r;
    }
    out.lineStart.append(first);
    const bool lastLine = end >= n;
    Placed natural = place(items, first, end, 0, &out.x);
    qreal scale = 1;
    if (natural.span() > width && natural.span() > 0) {
      scale = width / natural.span();
    } else if (alignment == LineAlignment::justified && !lastLine && end - first > 1) {
      const qreal extra = (width - natural.span()) / (end - first - 1);
      natural = place(items, first, end, extra, &out.x);
    }
    // The ink's right edge on the right margin.
    const qreal shift = width - natural.inkRight * scale;
    for (int k = first; k < end; ++k) out.x[k] = out.x[k] * scale + shift;
    out.scale.append(scale);
    first = end;
  }
  return out;
}

}  // namespace kaltor
