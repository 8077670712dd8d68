// The reader's page by keyboard: the verse the keys are on moves verse by
// verse across the page's paragraphs (Up, Down), a page at a time (PageUp,
// PageDown) and to either end (Home, End); the page scrolls so that the
// focused verse, or whatever else takes the keys on the page, stays in view
// above the floating controls. One paragraph is the page's Tab stop: the
// one the keys were on, or the one of the reading place.
#pragma once

#include "quran/verse_text_item.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

namespace kaltor {

class ReaderNavigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged FINAL)
  // The height at the bottom of the view that floating controls cover.
  Q_PROPERTY(qreal bottomClearance READ bottomClearance WRITE setBottomClearance NOTIFY bottomClearanceChanged FINAL)
  Q_PROPERTY(kaltor::VerseTextItem* tabParagraph READ tabParagraph NOTIFY tabParagraphChanged FINAL)
  Q_PROPERTY(kaltor::VerseTextItem* focusedParagraph READ focusedParagraph NOTIFY tabParagraphChanged FINAL)

 public:
  static constexpr qreal kMargin = 8;

  explicit ReaderNavigator(QObject* parent = nullptr);

  QQuickItem* flickable() const { return flickable_; }
  void setFlickable(QQuickItem* f);
  qreal bottomClearance() const { return bottomClearance_; }
  void setBottomClearance(qreal h);
  VerseTextItem* tabParagraph() const { return tab_; }
  // The paragraph whose verse the keys are on (it may have lost the keys
  // to a button since).
  VerseTextItem* focusedParagraph() const { return focused_; }

  // Gives the keys to the verse of the reading place.
  Q_INVOKABLE bool focusReadingPlace();
  // Gives the keys to a verse (1-based within the paragraph) and brings it
  // into view.
  Q_INVOKABLE bool focusVerse(kaltor::VerseTextItem* paragraph, int verse);
  // The next (delta 1) or previous (-1) verse, across paragraphs; from a
  // paragraph without the keys, the verse of the reading place.
  Q_INVOKABLE bool moveFocus(int delta);
  // Scrolls a view down (1) or up (-1), less a line, and gives the keys to
  // the verse of the new reading place.
  Q_INVOKABLE void scrollPage(int direction);
  // To the page's top (false) or end (true), the keys on its first or last
  // verse.
  Q_INVOKABLE void scrollToEnd(bool end);
  // Scrolls as little as needed to show a rectangle of an item (its own
  // coordinates) whole, or its top when it is taller than the view.
  Q_INVOKABLE void reveal(QQuickItem* item, const QRectF& rect);
  Q_INVOKABLE void revealItem(QQuickItem* item);
  // A paragraph took or gave up the keys; the page scrolled (the Tab stop
  // follows the reading place).
  Q_INVOKABLE void paragraphFocusChanged(kaltor::VerseTextItem* paragraph);
  Q_INVOKABLE void update();

 signals:
  void flickableChanged();
  void bottomClearanceChanged();
  void tabParagraphChanged();

 private:
  void setTab(VerseTextItem* tab);
  // Puts the keys on a verse, bringing it into view when `show`.
  bool giveKeys(VerseTextItem* paragraph, int verse, bool show);
  void jumpTo(double offset);
  double maxOffset() const;

  QPointer<QQuickItem> flickable_;
  qreal bottomClearance_ = 0;
  QPointer<VerseTextItem> tab_;
  QPointer<VerseTextItem> focused_;
};

}  // namespace kaltor
