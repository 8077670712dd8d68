// The verse paragraph on the page: one justified right-to-left paragraph of
// verses with tappable number markers. It lays out when its text, width,
// fonts or line height change, never on scroll; colours, bookmarks and waqf
// settings only repaint the tiles they show in. It paints only the tiles
// around the visible band (viewportY, viewportHeight), since the whole
// paragraph exceeds any texture size; tiles leave room beside the column
// (and above the first line) for marks drawn past it.
// A layout places the kept shapes of the words (see VerseLayout), all lines
// at once.
// The keyboard reads it verse by verse: `focusedVerse` is the verse the keys
// are on, ringed while `focusRingVisible`. To the accessibility tools the
// paragraph is a list of its verses near the view, each a text of its own
// in Arabic (VerseTextAccessible).
#pragma once

#include "quran/verse_layout.h"

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace kaltor {

class VerseTextItem : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int surahNumber READ surahNumber WRITE setSurahNumber NOTIFY surahNumberChanged FINAL)
  Q_PROPERTY(QStringList verses READ verses WRITE setVerses NOTIFY versesChanged FINAL)
  Q_PROPERTY(
      int verseNumberOffset READ verseNumberOffset WRITE setVerseNumberOffset NOTIFY verseNumberOffsetChanged FINAL)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged FINAL)
  Q_PROPERTY(QStringList fallbackFamilies READ fallbackFamilies WRITE setFallbackFamilies NOTIFY fontChanged FINAL)
  Q_PROPERTY(QFont markerFont READ markerFont WRITE setMarkerFont NOTIFY markerFontChanged FINAL)
  Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY colorsChanged FINAL)
  Q_PROPERTY(QColor markerColor READ markerColor WRITE setMarkerColor NOTIFY colorsChanged FINAL)
  Q_PROPERTY(QColor bookmarkColor READ bookmarkColor WRITE setBookmarkColor NOTIFY colorsChanged FINAL)
  Q_PROPERTY(
      QList<int> bookmarkedVerses READ bookmarkedVerses WRITE setBookmarkedVerses NOTIFY bookmarkedVersesChanged FINAL)
  Q_PROPERTY(bool waqfColorsEnabled READ waqfColorsEnabled WRITE setWaqfColorsEnabled NOTIFY waqfChanged FINAL)
  Q_PROPERTY(QVariantMap waqfSignColors READ waqfSignColors WRITE setWaqfSignColors NOTIFY waqfChanged FINAL)
  Q_PROPERTY(qreal lineHeightFactor READ lineHeightFactor WRITE setLineHeightFactor NOTIFY fontChanged FINAL)
  Q_PROPERTY(qreal viewportY READ viewportY WRITE setViewportY NOTIFY viewportChanged FINAL)
  Q_PROPERTY(qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged FINAL)
  Q_PROPERTY(int verseCount READ verseCount NOTIFY versesChanged FINAL)
  Q_PROPERTY(int layoutCount READ layoutCount NOTIFY laidOut FINAL)
  Q_PROPERTY(int tilePaintCount READ tilePaintCount NOTIFY tilesPainted FINAL)
  // 1-based within `verses`; 0: none.
  Q_PROPERTY(int focusedVerse READ focusedVerse WRITE setFocusedVerse NOTIFY focusedVerseChanged FINAL)
  Q_PROPERTY(bool focusRingVisible READ focusRingVisible WRITE setFocusRingVisible NOTIFY focusRingChanged FINAL)
  Q_PROPERTY(QColor focusRingColor READ focusRingColor WRITE setFocusRingColor NOTIFY focusRingChanged FINAL)
  // What the paragraph is called to the accessibility tools (the surah).
  Q_PROPERTY(QString accessibleName READ accessibleName WRITE setAccessibleName NOTIFY accessibleNameChanged FINAL)

 public:
  static constexpr int kTileHeight = 512;

  explicit VerseTextItem(QQuickItem* parent = nullptr);
  ~VerseTextItem() override;

  int surahNumber() const { return surahNumber_; }
  void setSurahNumber(int n);
  QStringList verses() const { return verses_; }
  void setVerses(const QStringList& verses);
  int verseNumberOffset() const { return verseNumberOffset_; }
  void setVerseNumberOffset(int offset);
  QFont font() const { return style_.font; }
  void setFont(const QFont& font);
  // The faces that stand in for `font`'s where it lacks a mark or a
  // character that joins nothing.
  QStringList fallbackFamilies() const { return style_.fallbackFamilies; }
  void setFallbackFamilies(const QStringList& families);
  QFont markerFont() const { return style_.markerFont; }
  void setMarkerFont(const QFont& font);
  QColor textColor() const { return style_.textColor; }
  void setTextColor(const QColor& c);
  QColor markerColor() const { return style_.markerColor; }
  void setMarkerColor(const QColor& c);
  QColor bookmarkColor() const { return style_.bookmarkColor; }
  void setBookmarkColor(const QColor& c);
  QList<int> bookmarkedVerses() const { return bookmarked_.values(); }
  void setBookmarkedVerses(const QList<int>& verses);
  bool waqfColorsEnabled() const { return waqfEnabled_; }
  void setWaqfColorsEnabled(bool enabled);
  QVariantMap waqfSignColors() const { return waqfColorsVariant_; }
  void setWaqfSignColors(const QVariantMap& colors);
  qreal lineHeightFactor() const { return style_.lineHeightFactor; }
  void setLineHeightFactor(qreal f);
  qreal viewportY() const { return viewportY_; }
  void setViewportY(qreal y);
  qreal viewportHeight() const { return viewportHeight_; }
  void setViewportHeight(qreal h);
  int verseCount() const { return static_cast<int>(verses_.size()); }
  int layoutCount() const { return layoutCount_; }
  bool layoutComplete() const { return !dirty_; }
  // Lays out now when anything changed (as ensureLayout()).
  Q_INVOKABLE void finishLayout();
  bool isReady() const { return isComponentComplete(); }
  int tilePaintCount() const { return tilePaintCount_; }
  // Lays out when needed, makes the lines of the wanted band and paints the
  // wanted tiles that are missing (what a polish before each frame does).
  void updateTiles();

  // Lays out now when anything changed since the last layout.
  Q_INVOKABLE void ensureLayout();
  // The number printed in the marker under the point, or 0.
  Q_INVOKABLE int markerAt(qreal x, qreal y);
  // The top of the line that holds the first character of the verse at
  // `position` (1-based within `verses`).
  Q_INVOKABLE qreal verseTop(int position);
  // The 1-based position within `verses` of the verse at height y.
  Q_INVOKABLE int verseAtY(qreal y);
  // The text position where the line at height y begins, and the top of
  // the line that holds a text position (a reading place that survives a
  // new layout).
  int lineStartAt(qreal y);
  // The same for the first line whose top is at or below y.
  int lineStartAtOrBelow(qreal y);
  qreal lineTopOf(int position);
  // Taps on a marker run this; the page connects it to the bookmark toggle.
  Q_INVOKABLE bool tapAt(qreal x, qreal y);
  // The first verse whose first line's top is at or below y (a line seen
  // whole from there), or 0 when none begins below y.
  Q_INVOKABLE int firstVerseFrom(qreal y);
  // The box around a verse's lines (item coordinates); empty for none.
  Q_INVOKABLE QRectF verseRect(int position);
  // The verse number printed for a position.
  Q_INVOKABLE int verseNumber(int position) const { return verseNumberOffset_ + position; }
  bool isBookmarked(int position) const { return bookmarked_.contains(verseNumber(position)); }
  // Toggles the bookmark of a verse, as a tap on its marker does (false for
  // no verse); the focused verse's with none given.
  Q_INVOKABLE bool toggleBookmark(int position);
  Q_INVOKABLE bool toggleFocusedBookmark() { return toggleBookmark(focusedVerse_); }

  int focusedVerse() const { return focusedVerse_; }
  void setFocusedVerse(int position);
  bool focusRingVisible() const { return focusRingVisible_; }
  void setFocusRingVisible(bool visible);
  QColor focusRingColor() const { return focusRingColor_; }
  void setFocusRingColor(const QColor& c);
  QString accessibleName() const { return accessibleName_; }
  void setAccessibleName(const QString& name);
  // The verses near the view (and the focused one), in order: what the
  // accessibility tools see.
  QList<int> versesNearView();
  // The thin rectangles that draw the ring around the focused verse (item
  // coordinates); none without a focused verse.
  QList<QRectF> focusRingRects();

  const VerseLayout& verseLayout() const { return layout_; }

 signals:
  void surahNumberChanged();
  void versesChanged();
  void verseNumberOffsetChanged();
  void fontChanged();
  void markerFontChanged();
  void colorsChanged();
  void bookmarkedVersesChanged();
  void waqfChanged();
  void viewportChanged();
  void laidOut();
  void tilesPainted();
  void markerTapped(int surahNumber, int verseNumber);
  void focusedVerseChanged();
  void focusRingChanged();
  void accessibleNameChanged();
  // The accessibility tools ask to see a part of the paragraph (item
  // coordinates).
  void revealRequested(const QRectF& rect);

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void invalidate();
  void dropTiles();
  // Repaints the tiles that show these verses' markers.
  void repaintMarkers(const QSet<int>& verseNumbers);
  void recolour();
  void scheduleTiles();
  void linesAdded();
  QPair<int, int> wantedTiles() const;
  // Tells the accessibility tools where the keys are (a verse, or the
  // paragraph when none is focused).
  void announceFocus();
  void accessibleVersesChanged();

  int surahNumber_ = 0;
  QStringList verses_;
  int verseNumberOffset_ = 0;
  VerseStyle style_;
  QSet<int> bookmarked_;
  bool waqfEnabled_ = true;
  WaqfColorMap waqfColors_;
  QVariantMap waqfColorsVariant_;
  qreal viewportY_ = 0;
  qreal viewportHeight_ = -1;  // unknown: paint the first tiles

  VerseLayout layout_;
  bool dirty_ = true;
  bool inPolish_ = false;
  int layoutCount_ = 0;
  int tilePaintCount_ = 0;

  struct Tile {
    QImage image;
    QPointF origin;  // the image's top left in item coordinates
    bool uploaded = false;
  };
  QHash<int, Tile> tiles_;
  qreal tileMargin_ = 0;  // the margins the tiles were painted with
  bool dropAllNodes_ = false;

  int focusedVerse_ = 0;
  bool focusRingVisible_ = false;
  QColor focusRingColor_ = Qt::blue;
  bool ringChanged_ = false;
  QString accessibleName_;
};

}  // namespace kaltor
