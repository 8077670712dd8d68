// Brings one verse of a paragraph into view once: its first line ends up
// 16 px below the top of the view. The attempt runs two event-loop turns
// after it is scheduled, so the paragraph has been laid out and the page's
// content height has followed; while the paragraph is not there yet it is
// retried up to five times. `done` is emitted once per target.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "quran/verse_text_item.h"

#include <optional>

namespace kaltor {

class ScrollToVerse : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // 1-based position within the paragraph's verses; 0 or below: none.
  Q_PROPERTY(int targetVerse READ targetVerse WRITE setTargetVerse NOTIFY targetVerseChanged FINAL)
  // A target is only tried once the page has verses (or is known empty).
  Q_PROPERTY(int verseCount READ verseCount WRITE setVerseCount NOTIFY verseCountChanged FINAL)
  Q_PROPERTY(bool hasTarget READ hasTarget WRITE setHasTarget NOTIFY targetVerseChanged FINAL)
  Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged FINAL)
  Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged FINAL)
  Q_PROPERTY(kaltor::VerseTextItem* paragraph READ paragraph WRITE setParagraph NOTIFY paragraphChanged FINAL)
  Q_PROPERTY(int attempts READ attempts NOTIFY attemptsChanged FINAL)

 public:
  static constexpr int kMaxRetries = 5;
  static constexpr qreal kTopGap = 16;

  explicit ScrollToVerse(QObject* parent = nullptr);

  int targetVerse() const { return targetVerse_; }
  void setTargetVerse(int v);
  bool hasTarget() const { return hasTarget_; }
  void setHasTarget(bool has);
  int verseCount() const { return verseCount_; }
  void setVerseCount(int n);
  bool ready() const { return ready_; }
  void setReady(bool ready);
  QQuickItem* flickable() const { return flickable_; }
  void setFlickable(QQuickItem* f);
  VerseTextItem* paragraph() const { return paragraph_; }
  void setParagraph(VerseTextItem* p);
  int attempts() const { return attempts_; }

  // Starts over with a new target (a new page was loaded).
  Q_INVOKABLE void reset();
  // Schedules the attempt unless one is scheduled or done.
  Q_INVOKABLE void schedule();

  // The clamped offset that puts a line at `lineContentY` 16 px below the
  // top of the view.
  static qreal targetOffset(qreal lineContentY, qreal maxExtent);

 signals:
  void targetVerseChanged();
  void verseCountChanged();
  void readyChanged();
  void flickableChanged();
  void paragraphChanged();
  void attemptsChanged();
  void done();

 protected:
  // The page's seams; the tests replace them.
  virtual bool hasPosition() const;
  virtual bool paragraphPresent() const;
  // The verse's first line in the page's content coordinates.
  virtual std::optional<qreal> verseContentY(int position) const;
  virtual qreal maxExtent() const;
  virtual void jumpTo(qreal offset);

 private:
  void attempt();

  int targetVerse_ = 0;
  bool hasTarget_ = false;
  int verseCount_ = 0;
  bool ready_ = false;
  bool scheduled_ = false;
  int attempts_ = 0;
  quint64 generation_ = 0;
  QPointer<QQuickItem> flickable_;
  QPointer<VerseTextItem> paragraph_;
};

}  // namespace kaltor
