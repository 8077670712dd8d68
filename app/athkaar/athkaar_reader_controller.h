// The athkaar reader of one category: the pager position, one counter per
// page, the keyboard table, the Arabic font of the cards and the surah entries.
// QML lays the pager out and reports page changes; this object decides what
// they mean and what is stored.
#pragma once

#include "athkaar/athkaar_content.h"
#include "athkaar/athkaar_models.h"
#include "athkaar/athkaar_preferences.h"
#include "platform/haptics.h"

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>

namespace kaltor {

class AthkaarCounter;

class AthkaarReaderController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The athkaar section owns its reader.")
  Q_PROPERTY(int type READ typeValue NOTIFY contentChanged FINAL)
  Q_PROPERTY(QString label READ label NOTIFY contentChanged FINAL)
  // One row per page: the item and its card's counter.
  Q_PROPERTY(kaltor::AthkaarItemModel* items READ items CONSTANT FINAL)
  Q_PROPERTY(int itemCount READ itemCount NOTIFY contentChanged FINAL)
  Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged FINAL)
  Q_PROPERTY(QString positionText READ positionText NOTIFY positionTextChanged FINAL)
  Q_PROPERTY(bool hasSurahs READ hasSurahs NOTIFY contentChanged FINAL)
  Q_PROPERTY(kaltor::AthkaarSurahEntryModel* surahEntries READ surahEntries CONSTANT FINAL)
  Q_PROPERTY(QString fontId READ fontId NOTIFY fontChanged FINAL)
  Q_PROPERTY(double fontSize READ fontSize NOTIFY fontChanged FINAL)
 public:
  static constexpr int kMoveMs = 300;
  static constexpr int kGuideMoveMs = 400;

  // Either pointer may be none (no store: nothing kept; no haptics: no pulses).
  AthkaarReaderController(AthkaarPreferences* prefs, Haptics* haptics, QObject* parent = nullptr);

  // The reader starts showing a category: page 0, fresh counters, then the
  // page saved for that category and the stored font are restored.
  void start(AthkaarType type, AthkaarContentPtr content);
  // The section shows another category (or other content): page 0, fresh
  // counters. The saved page is not read and nothing is saved. The same type
  // with the same content (the same object) changes nothing.
  void update(AthkaarType type, AthkaarContentPtr content);
  // The service that the counters made from now on pulse through.
  void setHaptics(Haptics* haptics) { haptics_ = haptics; }

  AthkaarType type() const { return type_; }
  int typeValue() const { return static_cast<int>(type_); }
  QString label() const { return athkaarTypeLabel(type_); }
  AthkaarItemModel* items() const { return items_; }
  int itemCount() const { return static_cast<int>(content_->items.size()); }
  AthkaarCounter* counterAt(int page) const;
  int currentPage() const { return currentPage_; }
  QString positionText() const;
  bool hasSurahs() const { return !content_->surahs.isEmpty(); }
  // The entries that name a known surah.
  AthkaarSurahEntryModel* surahEntries() const { return surahEntries_; }
  QString fontId() const { return font_.id; }
  double fontSize() const { return font_.size; }

  // The pager reports its current index (swipe, animated move, jump, model
  // reset). A new valid page gives the page that was left a fresh counter and
  // is saved under the shown category; a report of the shown page is no
  // change and saves nothing.
  Q_INVOKABLE void pageChanged(int page);

  // A key-down event; true when handled. Auto-repeats are never handled.
  Q_INVOKABLE bool handleKey(int key, bool autoRepeat);

  // The position pill: back to the first page (animated) when not on it.
  Q_INVOKABLE void goToFirst();
  // For the guide: an animated move to the index clamped into the items.
  Q_INVOKABLE void animateToItem(int index);

  // The font sheet applied a choice: stores it and, when stored, shows it.
  // Returns false when the store write failed (the reader is unchanged).
  Q_INVOKABLE bool applyFont(const QString& id, double size);

  // "1 of 3", "3 of 3, done", "Reset, 0 of 3": the count of a card as said.
  static QString spokenCount(const AthkaarCounter& counter);
  // The item of `page` as said when it comes on screen: its place, its
  // Arabic text, its translation, how often it is said and its count.
  QString spokenItem(int page) const;

 signals:
  void contentChanged();
  void currentPageChanged();
  void positionTextChanged();
  void fontChanged();
  // The pager should move to `page`: animated over `durationMs`, or at once
  // when it is 0.
  void moveRequested(int page, int durationMs);
  // What a screen reader should say of a change the user made: the count
  // after a count, a reset, the item shown after a move.
  void announcement(const QString& text);

 private:
  void setContent(AthkaarType type, AthkaarContentPtr content);
  void restorePageIndex();
  void restoreFont();
  void setCurrentPage(int page);
  void requestMove(int page, int durationMs);
  AthkaarCounter* makeCounter(qint64 repeat);
  void counterChanged(AthkaarCounter* counter);

  AthkaarPreferences* prefs_;
  QPointer<Haptics> haptics_;
  AthkaarType type_ = AthkaarType::morning;
  AthkaarContentPtr content_ = emptyAthkaarContent();
  QList<AthkaarCounter*> counters_;
  AthkaarItemModel* items_;
  AthkaarSurahEntryModel* surahEntries_;
  int currentPage_ = 0;
  AthkaarFont font_{QString::fromLatin1(AthkaarPreferences::kDefaultFontId), AthkaarPreferences::kDefaultFontSize};
};

}  // namespace kaltor
