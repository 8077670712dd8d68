/*
 * Turns the offsets and heights of a flickable into the reader's progress, time left, current
 * verse and juz. Scrolls enter through onScroll(), which first settles the reading place and then
 * refreshes under a throttle; height changes enter through onLayoutChanged(), which moves the view
 * back to the kept place and refreshes without the throttle. Both end in refresh(), which runs
 * compute() and emits refreshed() once. The top bar is handled apart from this, by
 * onScrollNotification() with its own last offset.
 */
#include "quran/quran_reader_view_state.h"

#include "content/surah_catalog.h"
#include "quran/reading_place.h"
#include "quran/reading_time.h"
#include "quran/verse_text_item.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace kaltor {
namespace {

qint64 monotonicMs() {
  // Started by the first call and shared by all instances; only differences between two readings
  // mean anything.
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer.elapsed();
}

}  // namespace

QuranReaderViewState::QuranReaderViewState(QObject* parent) : QObject(parent), clock_(monotonicMs) {
  trailing_.setSingleShot(true);
  connect(&trailing_, &QTimer::timeout, this, &QuranReaderViewState::trailingRefresh);
}

void QuranReaderViewState::setFlickable(QQuickItem* f) {
  if (flickable_ == f) return;
  // The old item's signals must be cut first, or its height changes would go on refreshing this
  // state.
  disconnect(contentHeightConnection_);
  disconnect(heightConnection_);
  flickable_ = f;
  if (f) {
    // Paragraphs get their heights after the first refresh; without these
    // the verse under the middle stayed the one worked out from header
    // heights alone until the first scroll.
    if (f->metaObject()->indexOfSignal("contentHeightChanged()") >= 0) {
      // Connected by name, since the parameter type QQuickItem does not declare this signal. The
      // string form needs onLayoutChanged() to stay a declared slot.
      contentHeightConnection_ = connect(f, SIGNAL(contentHeightChanged()), this, SLOT(onLayoutChanged()));
    }
    heightConnection_ = connect(f, &QQuickItem::heightChanged, this, &QuranReaderViewState::onLayoutChanged);
  }
  emit flickableChanged();
}

QList<int> QuranReaderViewState::layoutGeneration(const QList<VerseTextItem*>& items) const {
  QList<int> out;
  out.reserve(items.size());
  for (VerseTextItem* item : items) out.append(item->layoutCount());
  return out;
}

void QuranReaderViewState::forgetReadingPlace() {
  place_.reset();
  restoredOffset_.reset();
}

void QuranReaderViewState::restartReadingTime() {
  readingTracked_ = false;
  readingStartPixels_ = 0;
  readingStartMs_ = now();
  // Lets the next scroll refresh at once, even inside the window of the previous page.
  haveLastUpdate_ = false;
  remainingText_.clear();
  emit refreshed();
}

void QuranReaderViewState::noteReadingPlace() {
  const Scroll s = scroll();
  // Without a position nothing is known about the page, so the kept place stays; a page that has a
  // position but yields no place clears it.
  if (!s.hasPosition) return;
  const auto place = readingPlaceAt(flickable_);
  if (!place) {
    place_.reset();
    return;
  }
  place_ = KeptPlace{*place, layoutGeneration(paragraphsIn(flickable_)), s.maxExtent + s.viewportHeight};
}

bool QuranReaderViewState::pageChangedSincePlace() const {
  if (!place_ || !place_->place.paragraph) return false;
  const Scroll s = scroll();
  // The sum is the content height, with a small tolerance for rounding. The layout counts catch a
  // new layout that happens to leave the height the same.
  return std::abs(s.maxExtent + s.viewportHeight - place_->contentHeight) > 0.01 ||
         place_->layouts != layoutGeneration(paragraphsIn(flickable_));
}

void QuranReaderViewState::restoreReadingPlace() {
  if (!place_ || !flickable_) return;
  const Scroll s = scroll();
  const auto top = placeContentTop(flickable_, place_->place);
  if (!top || !s.hasPosition) return;
  // Puts the verse's start back at its old distance from the top of the view: a start now at 1200
  // that stood 40 below the top gives 1160. The clamp keeps the view inside the page, so with a
  // maxExtent of 1000 the target is 1000.
  const double target = std::clamp(*top - place_->place.offset, 0.0, std::max(0.0, s.maxExtent));
  // Taken over even if the view need not move. Otherwise each later scroll would still find the
  // page changed and restore again instead of noting the new place.
  place_->layouts = layoutGeneration(paragraphsIn(flickable_));
  place_->contentHeight = s.maxExtent + s.viewportHeight;
  if (std::abs(target - s.offset) < 0.5) return;
  // Setting contentY can lead straight back into onScroll(); the flag keeps that move from being
  // noted as reading. A flick still running would carry the view off the target, so it is
  // cancelled first.
  restoring_ = true;
  QMetaObject::invokeMethod(flickable_, "cancelFlick");
  flickable_->setProperty("contentY", target);
  restoring_ = false;
  restoredOffset_ = target;
}

void QuranReaderViewState::onLayoutChanged() {
  // Restoring comes before the refresh, so that the outputs are worked out from the corrected
  // offset.
  if (pageChangedSincePlace()) restoreReadingPlace();
  // A refresh asks the paragraphs for verse positions, which can make their
  // lines and so change the height again: refresh once more afterwards.
  if (refreshing_) {
    refreshAgain_ = true;
    return;
  }
  refresh();
}

void QuranReaderViewState::setSurahNumber(int n) {
  if (surahNumber_ == n) return;
  surahNumber_ = n;
  emit surahNumberChanged();
}

void QuranReaderViewState::setJuzPage(bool juz) {
  if (juzPage_ == juz) return;
  juzPage_ = juz;
  emit inputsChanged();
}

void QuranReaderViewState::setVerseCount(int n) {
  if (verseCount_ == n) return;
  verseCount_ = n;
  emit inputsChanged();
}

void QuranReaderViewState::setNarrow(bool narrow) {
  if (narrow_ == narrow) return;
  narrow_ = narrow;
  // onScrollNotification() ignores wide windows, so a bar left hidden here would not come back by
  // scrolling.
  if (!narrow) setChromeHidden(false);
  emit inputsChanged();
}

qint64 QuranReaderViewState::now() const { return clock_(); }

void QuranReaderViewState::setChromeHidden(bool hidden) {
  if (chromeHidden_ == hidden) return;
  chromeHidden_ = hidden;
  emit chromeHiddenChanged();
}

void QuranReaderViewState::showChrome() {
  // The bar comes back at the current offset: only scrolling on from here
  // hides it again.
  const Scroll s = scroll();
  if (s.hasPosition) lastPixels_ = s.offset;
  setChromeHidden(false);
}

void QuranReaderViewState::resetJuz() {
  currentJuz_ = SurahCatalog::juzOfSurah(surahNumber_);
  emit refreshed();
}

void QuranReaderViewState::onScrollNotification(double pixels) {
  if (!narrow_) return;
  // Moves under a pixel (the view rounding its offset while the bar's height
  // animates) are no scrolling; slow autoscroll adds up to a pixel first.
  if (std::abs(pixels - lastPixels_) < 1 && pixels > 20) return;
  // Between 20 and 80 a downward scroll leaves the bar as it is: 50 to 60 changes nothing, 60 to
  // 90 hides it.
  if (pixels > lastPixels_ && pixels > 80) {
    setChromeHidden(true);
  } else if (pixels < lastPixels_ || pixels <= 20) {
    setChromeHidden(false);
  }
  lastPixels_ = pixels;
}

void QuranReaderViewState::onScroll() {
  if (!restoring_) {
    // A move that a new layout caused (the view keeping its offset inside
    // a shorter page, which it does before the page tells of its new
    // height) is no reading: the place it had is kept.
    if (pageChangedSincePlace()) {
      restoreReadingPlace();
    } else if (!restoredOffset_ || std::abs(scroll().offset - *restoredOffset_) >= 1) {
      // (The view rounding the offset it was given moves nothing.)
      restoredOffset_.reset();
      noteReadingPlace();
    }
  }
  const qint64 t = now();
  const Scroll s = scroll();
  // The start is taken once per page, and not before the page has something to scroll.
  if (!readingTracked_ && s.hasPosition && s.maxExtent > 0) {
    readingStartPixels_ = s.offset;
    readingStartMs_ = t;
    readingTracked_ = true;
  }
  if (haveLastUpdate_ && t - lastUpdateMs_ <= kThrottleMs) {
    // Within the window: one trailing refresh once it has passed, so the
    // outputs are not left behind when the scrolling stops.
    if (!trailing_.isActive()) trailing_.start(static_cast<int>(kThrottleMs + 1 - (t - lastUpdateMs_)));
    return;
  }
  haveLastUpdate_ = true;
  lastUpdateMs_ = t;
  trailing_.stop();
  refresh();
}

void QuranReaderViewState::trailingRefresh() {
  trailing_.stop();
  // Counts as an update like any other, so a scroll right after it is throttled too.
  haveLastUpdate_ = true;
  lastUpdateMs_ = now();
  refresh();
}

void QuranReaderViewState::refresh() {
  refreshing_ = true;
  // onLayoutChanged() sets refreshAgain_ when compute() itself changes the height. The limit of
  // three passes ends the loop even if the layout keeps changing.
  for (int pass = 0; pass < 3; ++pass) {
    refreshAgain_ = false;
    compute();
    if (!refreshAgain_) break;
  }
  refreshing_ = false;
  ++refreshCount_;
  emit refreshed();
}

void QuranReaderViewState::compute() {
  const Scroll s = scroll();
  progress_ = readingProgress(s.hasPosition, s.offset, s.maxExtent);
  ReadingProgress rp;
  rp.tracked = readingTracked_;
  rp.hasPosition = s.hasPosition;
  rp.offset = s.offset;
  rp.maxExtent = s.maxExtent;
  rp.elapsedMs = now() - readingStartMs_;
  rp.startOffset = readingStartPixels_;
  const auto seconds = estimateTimeRemaining(rp);
  remainingText_ = seconds ? formatRemaining(*seconds) : QString();
  const VersePosition position = currentVerseOf(s, surahNumber_, verseCount_, paragraphs());
  currentSurah_ = position.surah;
  currentVerse_ = position.verse;
  // Needs the verse set just above. On a juz page currentJuz_ is left untouched.
  if (!juzPage_ && verseCount_ > 0) currentJuz_ = SurahCatalog::juzOf(surahNumber_, currentVerse_);
}

QuranReaderViewState::VersePosition QuranReaderViewState::currentVerseOf(const Scroll& s, int surahNumber,
                                                                         int verseCount,
                                                                         const QList<Paragraph>& paragraphs) {
  VersePosition result{surahNumber, 1};
  if (verseCount <= 0 || !s.hasPosition || s.maxExtent <= 0) return result;
  const double middle = s.offset + s.viewportHeight / 2;
  if (paragraphs.isEmpty()) {
    // Example: offset 900, view 600 and maxExtent 2400 put the middle at 1200 of 3000, a ratio of
    // 0.4; of 7 verses that is 2.8, rounded up to verse 3.
    const double ratio = std::clamp(middle / (s.maxExtent + s.viewportHeight), 0.0, 1.0);
    result.verse = std::clamp(static_cast<int>(std::ceil(ratio * verseCount)), 1, verseCount);
    return result;
  }
  // The paragraph under the middle: the last one that starts at or above it.
  const Paragraph* chosen = &paragraphs.first();
  // Relies on the list being sorted by top, as paragraphs() returns it. With the middle above them
  // all, the first paragraph stays chosen and t is negative.
  for (const Paragraph& p : paragraphs) {
    if (p.top <= middle) chosen = &p;
  }
  const double t = middle - chosen->top;
  int position = 1;
  if (chosen->verseCount <= 0) {
    position = 1;
  } else if (t < 0) {
    position = 1;
  } else if (t > chosen->height) {
    // The middle is in the gap below this paragraph, so its last verse still counts as current.
    position = chosen->verseCount;
  } else {
    position = std::clamp(chosen->verseAtY ? chosen->verseAtY(t) : 1, 1, chosen->verseCount);
  }
  result.surah = chosen->surahNumber;
  // The position counts within the paragraph: with an offset of 141, position 3 is verse 144.
  result.verse = std::max(1, chosen->verseNumberOffset + position);
  return result;
}

QuranReaderViewState::Scroll QuranReaderViewState::scroll() const {
  Scroll s;
  // An item without height is treated as having no position yet, and callers then skip their
  // offset arithmetic or fall back to verse 1.
  if (!flickable_ || flickable_->height() <= 0) return s;
  s.hasPosition = true;
  s.offset = flickable_->property("contentY").toDouble();
  s.viewportHeight = flickable_->height();
  // Negative when the content is shorter than the view: 500 in a view of 600 gives -100. Callers
  // must test for it or clamp.
  s.maxExtent = flickable_->property("contentHeight").toDouble() - s.viewportHeight;
  return s;
}

QList<QuranReaderViewState::Paragraph> QuranReaderViewState::paragraphs() const {
  QList<Paragraph> list;
  if (!flickable_) return list;
  auto* content = flickable_->property("contentItem").value<QQuickItem*>();
  if (!content) return list;
  const QList<VerseTextItem*> items = paragraphsIn(flickable_);
  for (VerseTextItem* item : items) {
    if (!item->isVisible() || item->verseCount() == 0) continue;
    Paragraph p;
    // contentY is measured in the content item's coordinates, so the tops must be mapped there to
    // be comparable with the offset.
    p.top = item->mapToItem(content, QPointF(0, 0)).y();
    p.height = item->height();
    p.surahNumber = item->surahNumber();
    p.verseNumberOffset = item->verseNumberOffset();
    p.verseCount = item->verseCount();
    // The paragraph record can outlive the item; the guarded pointer then answers 1 instead of
    // calling a deleted item.
    QPointer<VerseTextItem> guard(item);
    p.verseAtY = [guard](double y) { return guard ? guard->verseAtY(y) : 1; };
    list.append(p);
  }
  std::sort(list.begin(), list.end(), [](const Paragraph& a, const Paragraph& b) { return a.top < b.top; });
  return list;
}

}  // namespace kaltor
