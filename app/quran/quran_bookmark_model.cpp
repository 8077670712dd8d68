/*
 * Mirrors the stored bookmarks as list rows and passes changes on to the store. A change is
 * written first; only when that succeeds does reload() read the list back, and take() works out
 * which rows differ and emits bookmarksChanged. A failed write leaves the rows as they were;
 * toggle() and remove() then emit notSaved, while toggleCurrentVerse() returns the text instead.
 * QuranBookmarkMarks listens to bookmarksChanged and derives its verses and its mark from the
 * model again each time.
 */
#include "quran/quran_bookmark_model.h"

#include "content/surah_catalog.h"
#include "platform/haptics.h"

#include <algorithm>

#include <QCoreApplication>

namespace kaltor {
namespace {

std::optional<QString> catalogName(int surah) {
  if (const auto info = SurahCatalog::byNumber(surah)) return info->displayName;
  return std::nullopt;
}

// The name is compared too because the title role shows it: a verse stored under another name
// counts as a changed row.
bool sameEntry(const QuranBookmark& a, const QuranBookmark& b) {
  return a.sameVerse(b.surahNumber, b.verseNumber) && a.surahDisplayName == b.surahDisplayName;
}

// What the user is told when a bookmark change could not be stored.
QString failureText(bool removing, int verse) {
  return removing ? QCoreApplication::translate("QuranBookmarkModel", "Could not remove bookmark (v.%1)").arg(verse)
                  : QCoreApplication::translate("QuranBookmarkModel", "Could not bookmark verse %1").arg(verse);
}

}  // namespace

QuranBookmarkModel::QuranBookmarkModel(QObject* parent)
    : CountedListModel(parent),
      bookmarks_(*this,
                 {memberRole(SurahNumberRole, "surahNumber", &QuranBookmark::surahNumber),
                  memberRole(VerseNumberRole, "verseNumber", &QuranBookmark::verseNumber),
                  {TitleRole, "title",
                   [](const QuranBookmark& b, int) {
                     if (b.surahDisplayName) return QVariant(*b.surahDisplayName);
                     if (const auto surah = SurahCatalog::byNumber(b.surahNumber)) return QVariant(surah->displayName);
                     return QVariant(QCoreApplication::translate("QuranBookmarkModel", "Surah %1").arg(b.surahNumber));
                   }},
                  {ArabicNameRole, "arabicName",
                   [](const QuranBookmark& b, int) {
                     const auto surah = SurahCatalog::byNumber(b.surahNumber);
                     return QVariant(surah ? surah->arabicName : QString());
                   }},
                  {InCatalogRole, "inCatalog", [](const QuranBookmark& b, int) {
                     return QVariant(SurahCatalog::byNumber(b.surahNumber).has_value());
                   }}}) {}

QuranBookmarkModel::~QuranBookmarkModel() = default;

// The store holds a reference to *prefs, so prefs must outlive it or be replaced through another
// call first.
void QuranBookmarkModel::setStore(PreferenceStore* prefs, PreferenceUploadHook* upload, Haptics* haptics) {
  store_.reset();
  haptics_ = haptics;
  if (prefs) store_ = std::make_unique<QuranBookmarkStore>(*prefs, upload);
  reload();
}

void QuranBookmarkModel::reload() {
  if (!store_) return;
  take(store_->load());
}

void QuranBookmarkModel::take(QList<QuranBookmark> next) {
  const QList<QuranBookmark>& now = bookmarks_.rows();
  const qsizetype oldSize = now.size();
  const qsizetype newSize = next.size();
  // The common head and tail; what lies between is the change.
  qsizetype head = 0;
  while (head < oldSize && head < newSize && sameEntry(now.at(head), next.at(head))) ++head;
  qsizetype tail = 0;
  // The bounds keep the tail off rows the head has taken. From [A, A] to [A] the head is 1 and the
  // tail stays 0, so one row is removed; an unbounded tail would count the same row twice.
  while (tail < oldSize - head && tail < newSize - head &&
         sameEntry(now.at(oldSize - 1 - tail), next.at(newSize - 1 - tail))) {
    ++tail;
  }
  const qsizetype removed = oldSize - head - tail;
  const qsizetype inserted = newSize - head - tail;
  if (removed == 0 && inserted == 0) return;
  // From [A, B, C] to [A, C], head and tail are 1 each, so row 1 goes; from [A, B] to [A, B, C],
  // row 2 comes in.
  if (inserted == 0) {
    bookmarks_.remove(std::move(next), static_cast<int>(head), static_cast<int>(head + removed - 1));
  } else if (removed == 0) {
    bookmarks_.insert(std::move(next), static_cast<int>(head), static_cast<int>(head + inserted - 1));
  } else {
    // A gap with both old and new rows, such as one renamed bookmark, cannot be told as a single
    // insert or removal.
    bookmarks_.reset(std::move(next));
  }
  emit bookmarksChanged();
}

bool QuranBookmarkModel::isBookmarked(int surah, int verse) const {
  return std::any_of(bookmarks_.rows().begin(), bookmarks_.rows().end(),
                     [&](const QuranBookmark& b) { return b.sameVerse(surah, verse); });
}

// Verses come in the order they were stored, not sorted by number.
QList<int> QuranBookmarkModel::versesOf(int surah) const {
  QList<int> verses;
  for (const QuranBookmark& b : bookmarks_.rows()) {
    if (b.surahNumber == surah) verses.append(b.verseNumber);
  }
  return verses;
}

std::optional<bool> QuranBookmarkModel::toggleStored(int surah, int verse) {
  if (!store_) return std::nullopt;
  const std::optional<bool> added = store_->toggle(surah, verse, catalogName(surah));
  if (added) reload();
  return added;
}

void QuranBookmarkModel::toggle(int surah, int verse) {
  // Taken before the toggle, since a reload changes the rows this looks at.
  const bool wasBookmarked = isBookmarked(surah, verse);
  // toggleStored() is empty only on failure; a removal is a present false, which passes here as
  // success. Without a store nothing is reported.
  if (!toggleStored(surah, verse) && store_) emit notSaved(failureText(wasBookmarked, verse));
}

QString QuranBookmarkModel::toggleCurrentVerse(int surah, int verse) {
  const bool wasBookmarked = isBookmarked(surah, verse);
  const std::optional<bool> added = toggleStored(surah, verse);
  if (haptics_) haptics_->tapPulse();
  // The text follows what the store did, never the state before the tap.
  if (!added) return failureText(wasBookmarked, verse);
  return *added ? QCoreApplication::translate("QuranBookmarkModel", "Bookmarked verse %1").arg(verse)
                : QCoreApplication::translate("QuranBookmarkModel", "Removed bookmark (v.%1)").arg(verse);
}

void QuranBookmarkModel::remove(int surah, int verse) {
  if (!store_) return;
  if (store_->remove(surah, verse))
    reload();
  else
    emit notSaved(failureText(true, verse));
}

void QuranBookmarkModel::addIfAbsent(int surah, int verse) {
  if (!store_) return;
  if (store_->addIfAbsent({surah, verse, catalogName(surah)})) reload();
}

// QuranBookmarkMarks

void QuranBookmarkMarks::setModel(QuranBookmarkModel* model) {
  if (model_ == model) return;
  // Without this the former model would keep triggering update().
  disconnect(connection_);
  model_ = model;
  if (model_) {
    connection_ = connect(model_, &QuranBookmarkModel::bookmarksChanged, this, &QuranBookmarkMarks::update);
  }
  emit modelChanged();
  update();
}

void QuranBookmarkMarks::setSurahNumber(int surah) {
  if (surahNumber_ == surah) return;
  surahNumber_ = surah;
  emit surahNumberChanged();
  update();
}

void QuranBookmarkMarks::setVerse(int verse) {
  if (verse_ == verse) return;
  verse_ = verse;
  emit verseChanged();
  update();
}

void QuranBookmarkMarks::update() {
  const QList<int> verses = model_ ? model_->versesOf(surahNumber_) : QList<int>();
  const bool marked = verses.contains(verse_);
  // Each signal is sent only when its own value changed, so a bookmark on another verse of the
  // surah updates verses but not marked.
  if (verses != verses_) {
    verses_ = verses;
    emit versesChanged();
  }
  if (marked != marked_) {
    marked_ = marked;
    emit markedChanged();
  }
}

}  // namespace kaltor
