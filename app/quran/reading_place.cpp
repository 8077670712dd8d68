/*
 * Works out which verse is being read from the scroll offset, and where a known verse lies on the
 * page. Paragraphs are gathered from the item tree, put in order from top to bottom, then compared
 * with the view. Positions are in the content item's coordinates, the same scale as contentY.
 */
#include "quran/reading_place.h"

#include "quran/verse_text_item.h"

#include <algorithm>

namespace kaltor {
namespace {

void collectParagraphs(QQuickItem* item, QList<VerseTextItem*>& out) {
  for (QQuickItem* child : item->childItems()) {
    if (auto* p = qobject_cast<VerseTextItem*>(child)) {
      out.append(p);
    } else {
      // Only other items are searched further; a paragraph's own children are not.
      collectParagraphs(child, out);
    }
  }
}

}  // namespace

QQuickItem* pageContent(QQuickItem* flickable) {
  return flickable ? flickable->property("contentItem").value<QQuickItem*>() : nullptr;
}

double contentTop(QQuickItem* flickable, QQuickItem* item) {
  QQuickItem* content = pageContent(flickable);
  return content && item ? item->mapToItem(content, QPointF(0, 0)).y() : 0;
}

QList<VerseTextItem*> paragraphsIn(QQuickItem* flickable) {
  QList<VerseTextItem*> all;
  if (QQuickItem* content = pageContent(flickable)) collectParagraphs(content, all);
  return all;
}

QList<VerseTextItem*> pageParagraphs(QQuickItem* flickable) {
  const QList<VerseTextItem*> all = paragraphsIn(flickable);
  QList<std::pair<double, VerseTextItem*>> shown;
  for (VerseTextItem* p : all) {
    if (p->isVisible() && p->verseCount() > 0) shown.append({contentTop(flickable, p), p});
  }
  // The item tree need not follow the order on screen, and readingPlaceAt relies on paragraphs
  // running downwards.
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<VerseTextItem*> out;
  for (const auto& [top, p] : shown) out.append(p);
  return out;
}

std::optional<ReadingPlace> readingPlaceAt(QQuickItem* flickable) {
  if (!flickable || flickable->height() <= 0) return std::nullopt;
  const double viewTop = flickable->property("contentY").toDouble();
  const double viewBottom = viewTop + flickable->height();
  std::optional<ReadingPlace> atTop;  // the verse at the view's top
  for (VerseTextItem* p : pageParagraphs(flickable)) {
    const double top = contentTop(flickable, p);
    if (top + p->height() <= viewTop) continue;
    const double inside = viewTop - top;
    if (!atTop && inside >= 0) {
      const int verse = p->verseAtY(inside);
      // The offset is relative to the view's top: 50 into a paragraph whose verse starts at 30
      // gives -20.
      atTop = ReadingPlace{p, verse, top + p->verseTop(verse) - viewTop};
    }
    const int first = p->firstVerseFrom(std::max(inside, 0.0));
    if (first > 0) {
      const double start = top + p->verseTop(first);
      // A verse that begins inside the view is preferred to one cut by its top edge. With a view
      // from 100 to 500, a start at 180 is returned with offset 80; a start at 600 is taken only
      // if no verse lies across the top.
      if (start < viewBottom || !atTop) return ReadingPlace{p, first, start - viewTop};
      break;  // the paragraphs below begin further down
    }
  }
  return atTop;
}

std::optional<double> placeContentTop(QQuickItem* flickable, const ReadingPlace& place) {
  VerseTextItem* p = place.paragraph;
  // The paragraph may have gone or hold fewer verses since the place was taken.
  if (!p || place.verse < 1 || place.verse > p->verseCount()) return std::nullopt;
  return contentTop(flickable, p) + p->verseTop(place.verse);
}

}  // namespace kaltor
