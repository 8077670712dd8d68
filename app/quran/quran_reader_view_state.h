// The reader view's scroll-driven state: the reading start of the time
// estimate, the throttled refresh of progress, time left, current verse and
// juz (at most one refresh per 84 ms while scrolling, plus one trailing
// refresh after a burst), and the hiding of the top bar on narrow windows.
// A change of the page's height (paragraphs laid out, the window resized)
// refreshes at once, so the current verse is the one on screen before any
// scrolling.
// The reading place (see reading_place.h): the verse read at the top of the
// view and where its start stands, noted at each scroll the user makes.
// When the paragraphs are laid out again (another size, face or width) the
// view is moved so that this verse starts where it did; the place is kept
// through any number of such changes until the user scrolls.
#pragma once

#include "quran/reading_place.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <functional>
#include <optional>

namespace kaltor {

class VerseTextItem;

class QuranReaderViewState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Inputs bound by the page.
  Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged FINAL)
  Q_PROPERTY(int surahNumber READ surahNumber WRITE setSurahNumber NOTIFY surahNumberChanged FINAL)
  Q_PROPERTY(bool juzPage READ juzPage WRITE setJuzPage NOTIFY inputsChanged FINAL)
  Q_PROPERTY(int verseCount READ verseCount WRITE setVerseCount NOTIFY inputsChanged FINAL)
  Q_PROPERTY(bool narrow READ narrow WRITE setNarrow NOTIFY inputsChanged FINAL)
  // Outputs.
  Q_PROPERTY(bool chromeHidden READ chromeHidden NOTIFY chromeHiddenChanged FINAL)
  Q_PROPERTY(double progress READ progress NOTIFY refreshed FINAL)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY refreshed FINAL)
  Q_PROPERTY(int currentSurah READ currentSurah NOTIFY refreshed FINAL)
  Q_PROPERTY(int currentVerse READ currentVerse NOTIFY refreshed FINAL)
  Q_PROPERTY(int currentJuz READ currentJuz NOTIFY refreshed FINAL)
  Q_PROPERTY(bool readingTracked READ readingTracked NOTIFY refreshed FINAL)
  Q_PROPERTY(int refreshCount READ refreshCount NOTIFY refreshed FINAL)

 public:
  static constexpr int kThrottleMs = 84;
  using Clock = std::function<qint64()>;  // monotonic milliseconds

  explicit QuranReaderViewState(QObject* parent = nullptr);

  QQuickItem* flickable() const { return flickable_; }
  void setFlickable(QQuickItem* f);
  int surahNumber() const { return surahNumber_; }
  void setSurahNumber(int n);
  bool juzPage() const { return juzPage_; }
  void setJuzPage(bool juz);
  int verseCount() const { return verseCount_; }
  void setVerseCount(int n);
  bool narrow() const { return narrow_; }
  void setNarrow(bool narrow);

  bool chromeHidden() const { return chromeHidden_; }
  double progress() const { return progress_; }
  QString remainingText() const { return remainingText_; }
  int currentSurah() const { return currentSurah_; }
  int currentVerse() const { return currentVerse_; }
  int currentJuz() const { return currentJuz_; }
  bool readingTracked() const { return readingTracked_; }
  int refreshCount() const { return refreshCount_; }
  bool trailingPending() const { return trailing_.isActive(); }

  void setClock(Clock clock) { clock_ = std::move(clock); }

  // Every change of the page's offset.
  Q_INVOKABLE void onScroll();
  // A scroll update on a narrow window with the new offset.
  Q_INVOKABLE void onScrollNotification(double pixels);
  Q_INVOKABLE void showChrome();
  // Recomputes every output now (a rebuild).
  Q_INVOKABLE void refresh();
  // The trailing refresh after a throttled burst (public for the tests).
  Q_INVOKABLE void trailingRefresh();
  // Starts the juz line over for a new surah.
  Q_INVOKABLE void resetJuz();
  // A new page: no reading place until it is scrolled.
  Q_INVOKABLE void forgetReadingPlace();
  // A new page: the time estimate starts over with its first scroll.
  Q_INVOKABLE void restartReadingTime();

  // The page's scroll facts; the tests replace them.
  struct Scroll {
    bool hasPosition = false;
    double offset = 0;
    double maxExtent = 0;
    double viewportHeight = 0;
  };
  // A paragraph on the page, in content coordinates.
  struct Paragraph {
    double top = 0;
    double height = 0;
    int surahNumber = 0;
    int verseNumberOffset = 0;
    int verseCount = 0;
    std::function<int(double)> verseAtY;  // 1-based position within it
  };
  struct VersePosition {
    int surah = 0;
    int verse = 1;
  };
  // The verse at the middle of the view. Without paragraphs the position
  // comes from the scroll ratio.
  static VersePosition currentVerseOf(const Scroll& scroll, int surahNumber, int verseCount,
                                      const QList<Paragraph>& paragraphs);

 public slots:
  // The page's content or viewport height changed.
  void onLayoutChanged();

 signals:
  void flickableChanged();
  void inputsChanged();
  void surahNumberChanged();
  void chromeHiddenChanged();
  void refreshed();

 protected:
  virtual Scroll scroll() const;
  virtual QList<Paragraph> paragraphs() const;

 private:
  qint64 now() const;
  void setChromeHidden(bool hidden);
  void compute();
  // The paragraphs' layouts so far (changes with every new layout).
  QList<int> layoutGeneration(const QList<VerseTextItem*>& items) const;
  void noteReadingPlace();
  void restoreReadingPlace();

  QPointer<QQuickItem> flickable_;
  int surahNumber_ = 0;
  bool juzPage_ = false;
  int verseCount_ = 0;
  bool narrow_ = false;

  bool chromeHidden_ = false;
  double lastPixels_ = 0;
  bool haveLastUpdate_ = false;
  qint64 lastUpdateMs_ = 0;
  bool readingTracked_ = false;
  qint64 readingStartMs_ = 0;
  double readingStartPixels_ = 0;

  double progress_ = 0;
  QString remainingText_;
  int currentSurah_ = 0;
  int currentVerse_ = 1;
  int currentJuz_ = 0;
  int refreshCount_ = 0;

  Clock clock_;
  QTimer trailing_;
  bool refreshing_ = false;
  bool refreshAgain_ = false;
  struct KeptPlace {
    ReadingPlace place;
    // The page as the place was taken: its paragraphs' layouts and height.
    QList<int> layouts;
    double contentHeight = 0;
  };
  // Whether the page was laid out again since the place was taken.
  bool pageChangedSincePlace() const;
  std::optional<KeptPlace> place_;
  bool restoring_ = false;
  std::optional<double> restoredOffset_;  // the offset the last restore set
  QMetaObject::Connection contentHeightConnection_;
  QMetaObject::Connection heightConnection_;
};

}  // namespace kaltor
