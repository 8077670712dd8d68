/*
 * Runs the athkaar reader: it holds the content, one counter per item, the current page and the
 * font, and keeps the models and preferences in step with them. setContent rebuilds counters and
 * models together; start then restores the stored page and font. Key moves go round a loop:
 * handleKey emits moveRequested, the pager moves, and pageChanged then records, saves and
 * announces the page. Counters are children of the controller and are replaced, not reused, when
 * their page is left.
 */
#include "athkaar/athkaar_reader_controller.h"

#include "athkaar/athkaar_counter.h"
#include "athkaar/athkaar_surah_entries.h"
#include "platform/haptics.h"
#include "shell/announcer.h"
#include "shell/snack_bar.h"

#include <algorithm>

namespace kaltor {

AthkaarReaderController::AthkaarReaderController(AthkaarPreferences* prefs, Haptics* haptics, QObject* parent)
    : QObject(parent),
      prefs_(prefs),
      haptics_(haptics),
      items_(new AthkaarItemModel(this)),
      surahEntries_(new AthkaarSurahEntryModel(this)) {}

void AthkaarReaderController::start(AthkaarType type, AthkaarContentPtr content) {
  setContent(type, std::move(content));
  restorePageIndex();
  restoreFont();
}

// Null becomes the shared empty content first, so repeated null updates compare equal and leave
// page and counts alone. A real change goes to page 0, since the stored page is restored by start
// only.
void AthkaarReaderController::update(AthkaarType type, AthkaarContentPtr content) {
  if (!content) content = emptyAthkaarContent();
  if (type == type_ && content == content_) return;
  setContent(type, std::move(content));
}

void AthkaarReaderController::setContent(AthkaarType type, AthkaarContentPtr content) {
  type_ = type;
  content_ = content ? std::move(content) : emptyAthkaarContent();
  const QList<AthkaarCounter*> old = counters_;
  counters_.clear();
  for (const AthkaarItem& item : content_->items) counters_.append(makeCounter(item.repeat));
  // The page is set before the models change, so the pager's report of its
  // reset to index 0 is no page change and saves nothing.
  setCurrentPage(0);
  items_->setItems(content_->items, counters_);
  surahEntries_->setEntries(resolveAthkaarSurahEntries(content_->surahs));
  emit contentChanged();
  // The text depends on the item count too, so it can change while the page stays 0, as from "1 /
  // 5" to "1 / 8".
  emit positionTextChanged();
  // Released last and through the event loop, because bindings may still hold an old counter while
  // the models reset.
  for (AthkaarCounter* counter : old) counter->deleteLater();
}

AthkaarCounter* AthkaarReaderController::counterAt(int page) const {
  return page >= 0 && page < counters_.size() ? counters_[page] : nullptr;
}

QString AthkaarReaderController::positionText() const {
  return QStringLiteral("%1 / %2").arg(currentPage_ + 1).arg(itemCount());
}

void AthkaarReaderController::restorePageIndex() {
  const int n = itemCount();
  qint64 page = prefs_ ? prefs_->loadPageIndex(type_).value_or(0) : 0;
  // The n > 0 test keeps the clamp's bounds in order. A stored page of 12 with 10 items becomes 9.
  page = n > 0 ? std::clamp<qint64>(page, 0, n - 1) : 0;
  // After setContent the current page is 0, and without prefs_ the page is 0 as well, so the
  // unchecked use of prefs_ below is not reached from start.
  if (page != currentPage_) {
    // A jump is a page change like any other, so the clamped page is saved.
    setCurrentPage(static_cast<int>(page));
    prefs_->savePageIndex(type_, currentPage_);
    emit moveRequested(currentPage_, 0);
  }
}

void AthkaarReaderController::restoreFont() {
  if (!prefs_) return;
  const AthkaarFont font = prefs_->loadFont();
  if (font.id == font_.id && font.size == font_.size) return;
  font_ = font;
  emit fontChanged();
}

void AthkaarReaderController::setCurrentPage(int page) {
  if (page == currentPage_) return;
  currentPage_ = page;
  emit currentPageChanged();
  emit positionTextChanged();
}

void AthkaarReaderController::pageChanged(int page) {
  if (page < 0 || page >= itemCount() || page == currentPage_) return;
  // The page that is left gets a fresh card when it is shown again.
  if (AthkaarCounter* left = counterAt(currentPage_)) {
    // This must come before setCurrentPage, while currentPage_ still names the page being left.
    // Replacing the counter drops both its count and its pending Enter reset.
    counters_[currentPage_] = makeCounter(left->repeat());
    items_->setCounter(currentPage_, counters_[currentPage_]);
    left->deleteLater();
  }
  setCurrentPage(page);
  if (prefs_) prefs_->savePageIndex(type_, page);
  emit announcement(spokenItem(page));
}

AthkaarCounter* AthkaarReaderController::makeCounter(qint64 repeat) {
  auto* counter = new AthkaarCounter(repeat, haptics_.data(), this);
  connect(counter, &AthkaarCounter::countChanged, this, [this, counter] { counterChanged(counter); });
  return counter;
}

// The comparison is by pointer, so a counter that was replaced or belongs to another page is not
// announced.
void AthkaarReaderController::counterChanged(AthkaarCounter* counter) {
  if (counter == counterAt(currentPage_)) emit announcement(spokenCount(*counter));
}

QString AthkaarReaderController::spokenCount(const AthkaarCounter& counter) {
  // Called for a change of count, 0 means a reset, since increment leaves at least 1.
  if (counter.count() == 0) return tr("Reset, 0 of %1").arg(counter.repeat());
  if (counter.done()) return tr("%1 of %2, done").arg(counter.count()).arg(counter.repeat());
  return tr("%1 of %2").arg(counter.count()).arg(counter.repeat());
}

QString AthkaarReaderController::spokenItem(int page) const {
  if (page < 0 || page >= itemCount()) return QString();
  const AthkaarItem& item = content_->items.at(page);
  QStringList parts{tr("Item %1 of %2").arg(page + 1).arg(itemCount()), item.text};
  if (!item.translation.isEmpty()) parts.append(item.translation);
  parts.append(AthkaarCounter::repeatText(item.repeat));
  // Items said once get no count here; a fresh card with repeat 3 adds "0 of 3".
  if (const AthkaarCounter* counter = counterAt(page); counter && counter->hasCounterBar())
    parts.append(tr("%1 of %2").arg(counter->count()).arg(counter->repeat()));
  return Announcer::sentences(parts);
}

void AthkaarReaderController::requestMove(int page, int durationMs) { emit moveRequested(page, durationMs); }

// Returns true when the key was used. A held key is ignored, so it neither counts nor skips pages.
// The moves are only requested: currentPage_ stays put until pageChanged is called.
bool AthkaarReaderController::handleKey(int key, bool autoRepeat) {
  const int n = itemCount();
  if (autoRepeat || n == 0) return false;
  const int last = n - 1;
  switch (key) {
    case Qt::Key_Left:
      if (currentPage_ <= 0) return false;
      requestMove(currentPage_ - 1, kMoveMs);
      return true;
    case Qt::Key_Right:
      if (currentPage_ >= last) return false;
      requestMove(currentPage_ + 1, kMoveMs);
      return true;
    case Qt::Key_Home:
      if (currentPage_ == 0) return false;
      requestMove(0, kMoveMs);
      return true;
    case Qt::Key_End:
      if (currentPage_ >= last) return false;
      requestMove(last, kMoveMs);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      AthkaarCounter* card = counterAt(currentPage_);
      // A card that counted or reset keeps the page. Otherwise Enter moves on, and on the last
      // page it is still taken though nothing moves.
      if (card && card->countStep()) return true;
      if (currentPage_ < last) requestMove(currentPage_ + 1, kMoveMs);
      return true;
    }
    default:
      return false;
  }
}

void AthkaarReaderController::goToFirst() {
  if (currentPage_ > 0) requestMove(0, kMoveMs);
}

void AthkaarReaderController::animateToItem(int index) {
  const int n = itemCount();
  // An empty list would give the clamp an upper bound of -1, below its lower one. With 10 items,
  // index 25 goes to page 9 and -3 to page 0.
  if (n == 0) return;
  requestMove(std::clamp(index, 0, n - 1), kGuideMoveMs);
}

// Without prefs_ this returns false silently, while a failed save also shows a message. In both
// cases font_ is left as it was and fontChanged is not emitted.
bool AthkaarReaderController::applyFont(const QString& id, double size) {
  if (!prefs_) return false;
  if (!prefs_->saveFont(id, size)) {
    SnackBar::showNotSaved(this, AthkaarReaderController::tr("Could not save the font settings"));
    return false;
  }
  font_ = AthkaarFont{id, size};
  emit fontChanged();
  return true;
}

}  // namespace kaltor
