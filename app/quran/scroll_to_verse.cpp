/*
 * Waits for the page to be ready, lets two event-loop turns pass, then looks up where a verse lies
 * and moves the Flickable there. The setters for target, count and readiness lead into schedule(),
 * which keeps at most one attempt queued; attempt() either queues another while the paragraph is
 * missing or ends in done(). After that scheduled_ stays set, so later setter calls do nothing
 * more until reset() starts over.
 */
#include "quran/scroll_to_verse.h"

#include "quran/verse_text_item.h"

#include <QTimer>

#include <algorithm>
#include <functional>

namespace kaltor {

ScrollToVerse::ScrollToVerse(QObject* parent) : QObject(parent) {}

void ScrollToVerse::setTargetVerse(int v) {
  if (targetVerse_ == v) return;
  targetVerse_ = v;
  emit targetVerseChanged();
  schedule();
}

void ScrollToVerse::setHasTarget(bool has) {
  if (hasTarget_ == has) return;
  hasTarget_ = has;
  emit targetVerseChanged();
  schedule();
}

void ScrollToVerse::setVerseCount(int n) {
  if (verseCount_ == n) return;
  verseCount_ = n;
  emit verseCountChanged();
  schedule();
}

void ScrollToVerse::setReady(bool ready) {
  if (ready_ == ready) return;
  ready_ = ready;
  emit readyChanged();
  schedule();
}

// Does not schedule: the pointer is read when an attempt runs, so a change before then still
// counts.
void ScrollToVerse::setFlickable(QQuickItem* f) {
  if (flickable_ == f) return;
  flickable_ = f;
  emit flickableChanged();
}

void ScrollToVerse::setParagraph(VerseTextItem* p) {
  if (paragraph_ == p) return;
  paragraph_ = p;
  emit paragraphChanged();
}

void ScrollToVerse::reset() {
  // A timer already queued holds the old number and drops out before attempt(), so clearing
  // scheduled_ here cannot lead to two attempts.
  ++generation_;
  scheduled_ = false;
  attempts_ = 0;
  emit attemptsChanged();
  schedule();
}

void ScrollToVerse::schedule() {
  if (!ready_ || scheduled_) return;
  scheduled_ = true;
  const quint64 generation = generation_;
  // Two turns of the event loop: layout, then the page's content height.
  QTimer::singleShot(0, this, [this, generation] {
    QTimer::singleShot(0, this, [this, generation] {
      if (generation == generation_) attempt();
    });
  });
}

// With maxExtent 1000 a line at 500 gives 484, one at 10 gives 0 and one at 1200 gives 1000.
// Content shorter than the view has a negative extent, taken as 0 to keep the clamp's bounds in
// order.
qreal ScrollToVerse::targetOffset(qreal lineContentY, qreal maxExtent) {
  return std::clamp(lineContentY - kTopGap, 0.0, std::max(0.0, maxExtent));
}

void ScrollToVerse::attempt() {
  if (hasTarget_ && verseCount_ > 0 && targetVerse_ >= 1 && targetVerse_ <= verseCount_ && hasPosition()) {
    if (!paragraphPresent() && attempts_ < kMaxRetries) {
      ++attempts_;
      emit attemptsChanged();
      // schedule() returns at once while this is set, so it is cleared before the retry.
      scheduled_ = false;
      schedule();
      return;
    }
    if (auto y = verseContentY(targetVerse_)) jumpTo(targetOffset(*y, maxExtent()));
  }
  // Also reached without a jump: with no target, a verse out of range, or a paragraph still
  // missing after the retries.
  emit done();
}

bool ScrollToVerse::hasPosition() const { return flickable_ && flickable_->height() > 0; }

bool ScrollToVerse::paragraphPresent() const { return paragraph_ && paragraph_->isReady(); }

namespace {

// Lays out every paragraph of the page and places the columns that hold
// them now, rather than at the next frame: the verse's place depends on the
// heights of everything above it.
void layOutPage(QQuickItem* content) {
  // Collected during the visit and laid out after it, so the paragraphs have their heights before
  // a column stacks them.
  QList<QQuickItem*> columns;
  std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    for (QQuickItem* child : item->childItems()) visit(child);
    if (auto* paragraph = qobject_cast<VerseTextItem*>(item)) paragraph->ensureLayout();
    if (item->metaObject()->indexOfMethod("forceLayout()") >= 0) columns.append(item);
  };
  visit(content);
  // Innermost first (children were visited before their parents).
  for (QQuickItem* column : columns) QMetaObject::invokeMethod(column, "forceLayout");
}

}  // namespace

std::optional<qreal> ScrollToVerse::verseContentY(int position) const {
  if (!paragraphPresent() || !flickable_) return std::nullopt;
  auto* content = flickable_->property("contentItem").value<QQuickItem*>();
  if (!content) return std::nullopt;
  layOutPage(content);
  const qreal top = paragraph_->verseTop(position);
  return paragraph_->mapToItem(content, QPointF(0, top)).y();
}

qreal ScrollToVerse::maxExtent() const {
  if (!flickable_) return 0;
  const qreal contentHeight = flickable_->property("contentHeight").toReal();
  const qreal topMargin = flickable_->property("topMargin").toReal();
  const qreal bottomMargin = flickable_->property("bottomMargin").toReal();
  return contentHeight + topMargin + bottomMargin - flickable_->height();
}

void ScrollToVerse::jumpTo(qreal offset) {
  if (!flickable_) return;
  // A flick still running would go on moving contentY after the jump.
  QMetaObject::invokeMethod(flickable_, "cancelFlick");
  flickable_->setProperty("contentY", offset);
}

}  // namespace kaltor
