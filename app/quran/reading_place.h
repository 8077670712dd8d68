// The verse paragraphs of the reader's page and the place the user reads:
// the verse read at the top of the view and where its first line stands
// below the view's top. A place is kept by its verse, not by the words of
// a line, so a new face, size or width puts that verse's start back where
// it was, however many changes follow.
#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace kaltor {

class VerseTextItem;

// Every verse paragraph inside the Flickable, in tree order.
QList<VerseTextItem*> paragraphsIn(QQuickItem* flickable);
// The page's shown paragraphs with verses, in page order (top down).
QList<VerseTextItem*> pageParagraphs(QQuickItem* flickable);
// The item that scrolls inside the Flickable.
QQuickItem* pageContent(QQuickItem* flickable);
// The top of an item inside the page's content.
double contentTop(QQuickItem* flickable, QQuickItem* item);

struct ReadingPlace {
  QPointer<VerseTextItem> paragraph;
  int verse = 0;      // 1-based within the paragraph
  double offset = 0;  // its first line's top below the view's top (may be < 0)
};

// The verse read at the top of the view: the first verse whose first line is
// seen whole there; when none begins inside the view (a long verse fills
// it), the verse at its top.
std::optional<ReadingPlace> readingPlaceAt(QQuickItem* flickable);
// The top of a place's verse in the page's content; none when it is gone.
std::optional<double> placeContentTop(QQuickItem* flickable, const ReadingPlace& place);

}  // namespace kaltor
