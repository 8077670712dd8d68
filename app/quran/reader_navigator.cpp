#include "quran/reader_navigator.h"

#include "quran/reading_place.h"
#include "quran/verse_text_item.h"

#include <algorithm>

namespace kaltor {

ReaderNavigator::ReaderNavigator(QObject* parent) : QObject(parent) {}

void ReaderNavigator::setFlickable(QQuickItem* f) {
  if (flickable_ == f) return;
  flickable_ = f;
  emit flickableChanged();
}

void ReaderNavigator::setBottomClearance(qreal h) {
  if (qFuzzyCompare(bottomClearance_ + 1, h + 1)) return;
  bottomClearance_ = h;
  emit bottomClearanceChanged();
}

double ReaderNavigator::maxOffset() const {
  if (!flickable_) return 0;
  return std::max(0.0, flickable_->property("contentHeight").toDouble() - flickable_->height());
}

void ReaderNavigator::jumpTo(double offset) {
  if (!flickable_) return;
  offset = std::clamp(offset, 0.0, maxOffset());
  if (std::abs(flickable_->property("contentY").toDouble() - offset) < 0.5) return;
  QMetaObject::invokeMethod(flickable_, "cancelFlick");
  flickable_->setProperty("contentY", offset);
}

void ReaderNavigator::setTab(VerseTextItem* tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  emit tabParagraphChanged();
}

void ReaderNavigator::reveal(QQuickItem* item, const QRectF& rect) {
  if (!flickable_ || !item || rect.isNull()) return;
  const double top = contentTop(flickable_, item) + rect.top();
  const double bottom = top + rect.height();
  const double offset = flickable_->property("contentY").toDouble();
  const double visibleTop = offset + kMargin;
  const double visibleBottom = offset + flickable_->height() - bottomClearance_ - kMargin;
  if (top < visibleTop) {
    jumpTo(top - kMargin);
  } else if (bottom > visibleBottom) {
    // As far as shows its end, but never past its top.
    jumpTo(std::min(top - kMargin, bottom - (flickable_->height() - bottomClearance_ - kMargin)));
  }
}

void ReaderNavigator::revealItem(QQuickItem* item) {
  if (item) reveal(item, QRectF(0, 0, item->width(), item->height()));
}

bool ReaderNavigator::giveKeys(VerseTextItem* paragraph, int verse, bool show) {
  if (!paragraph || verse < 1 || verse > paragraph->verseCount()) return false;
  if (focused_ && focused_ != paragraph) focused_->setFocusedVerse(0);
  focused_ = paragraph;
  paragraph->setFocusedVerse(verse);
  if (show) reveal(paragraph, paragraph->verseRect(verse));
  // The keys first, then the Tab stop: Qt refuses to take the Tab stop from
  // the item that has the keys.
  if (!paragraph->hasActiveFocus()) paragraph->forceActiveFocus(Qt::OtherFocusReason);
  setTab(paragraph);
  emit tabParagraphChanged();
  return true;
}

bool ReaderNavigator::focusVerse(VerseTextItem* paragraph, int verse) { return giveKeys(paragraph, verse, true); }

bool ReaderNavigator::focusReadingPlace() {
  const auto place = readingPlaceAt(flickable_);
  if (!place || !place->paragraph) return false;
  return focusVerse(place->paragraph, place->verse);
}

bool ReaderNavigator::moveFocus(int delta) {
  const QList<VerseTextItem*> paragraphs = pageParagraphs(flickable_);
  VerseTextItem* current = nullptr;
  for (VerseTextItem* p : paragraphs) {
    if (p->hasActiveFocus()) current = p;
  }
  if (!current || current->focusedVerse() <= 0) return focusReadingPlace();
  const int next = current->focusedVerse() + delta;
  if (next >= 1 && next <= current->verseCount()) return focusVerse(current, next);
  const int index = static_cast<int>(paragraphs.indexOf(current)) + (delta > 0 ? 1 : -1);
  if (index >= 0 && index < paragraphs.size()) {
    VerseTextItem* p = paragraphs[index];
    return focusVerse(p, delta > 0 ? 1 : p->verseCount());
  }
  // Past the last verse: the end of the page (the card that leads on);
  // before the first: its top (the header).
  jumpTo(delta > 0 ? maxOffset() : 0);
  return false;
}

void ReaderNavigator::scrollPage(int direction) {
  if (!flickable_) return;
  const double offset = flickable_->property("contentY").toDouble();
  // A view less a line or two: the last line read stays in sight.
  const double view = flickable_->height() - bottomClearance_;
  const double step = std::max(view - 64, view / 2);
  const double target = std::clamp(offset + direction * step, 0.0, maxOffset());
  jumpTo(target);
  const QList<VerseTextItem*> paragraphs = pageParagraphs(flickable_);
  if (direction > 0 && std::abs(target - offset) < 0.5 && !paragraphs.isEmpty()) {
    // Already at the end: the keys go to the last verse.
    VerseTextItem* last = paragraphs.last();
    focusVerse(last, last->verseCount());
    return;
  }
  // The new reading place's verse begins in the view: it is not moved.
  if (const auto place = readingPlaceAt(flickable_)) giveKeys(place->paragraph, place->verse, false);
}

void ReaderNavigator::scrollToEnd(bool end) {
  jumpTo(end ? maxOffset() : 0);
  const QList<VerseTextItem*> paragraphs = pageParagraphs(flickable_);
  if (paragraphs.isEmpty()) return;
  VerseTextItem* p = end ? paragraphs.last() : paragraphs.first();
  giveKeys(p, end ? p->verseCount() : 1, false);
}

void ReaderNavigator::paragraphFocusChanged(VerseTextItem* paragraph) {
  if (!paragraph || !paragraph->hasActiveFocus()) return;
  if (focused_ && focused_ != paragraph) focused_->setFocusedVerse(0);
  focused_ = paragraph;
  setTab(paragraph);
  // Keys that arrive by Tab land on the verse being read.
  const double viewTop = flickable_ ? flickable_->property("contentY").toDouble() : 0;
  const double viewBottom = viewTop + (flickable_ ? flickable_->height() - bottomClearance_ : 0);
  const int verse = paragraph->focusedVerse();
  if (verse > 0) {
    const double top = contentTop(flickable_, paragraph);
    const QRectF r = paragraph->verseRect(verse);
    if (top + r.bottom() > viewTop && top + r.top() < viewBottom) return;
  }
  const auto place = readingPlaceAt(flickable_);
  if (place && place->paragraph == paragraph) {
    paragraph->setFocusedVerse(place->verse);
  } else {
    const int from = paragraph->firstVerseFrom(std::max(0.0, viewTop - contentTop(flickable_, paragraph)));
    paragraph->setFocusedVerse(from > 0 ? from : paragraph->verseCount());
  }
  reveal(paragraph, paragraph->verseRect(paragraph->focusedVerse()));
  emit tabParagraphChanged();
}

void ReaderNavigator::update() {
  // The Tab stop: the paragraph the keys are on (Qt keeps the Tab stop of
  // the item with the keys), or were on while it is in view, else the one of
  // the reading place.
  if (focused_ && focused_->hasActiveFocus()) {
    setTab(focused_);
    return;
  }
  if (focused_ && flickable_) {
    const double viewTop = flickable_->property("contentY").toDouble();
    const double top = contentTop(flickable_, focused_);
    if (focused_->isVisible() && top + focused_->height() > viewTop && top < viewTop + flickable_->height()) {
      setTab(focused_);
      return;
    }
  }
  const auto place = readingPlaceAt(flickable_);
  setTab(place ? place->paragraph.data() : nullptr);
}

}  // namespace kaltor
