/*
 * Shows a verse paragraph in Qt Quick as a column of painted tiles with a focus ring above them.
 * Setters that affect the lines mark the layout dirty, while colour setters keep the lines; both
 * drop the tiles and ask for a polish. The polish lays out if needed and paints the tiles near the
 * view into images, and updatePaintNode() then turns these into textures. Queries about positions
 * call ensureLayout() first, so they can be made before the next frame. Positions count verses
 * from 1 within the paragraph, while bookmarks and taps use the printed numbers.
 */
#include "quran/verse_text_item.h"

#include "quran/verse_text_accessible.h"

#include <QAccessible>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGSimpleTextureNode>
#include <QSGTransformNode>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace kaltor {
namespace {

// The root of the tile nodes; remembers which node shows which tile, and
// holds the focus ring above them.
class TileRootNode : public QSGTransformNode {
 public:
  // Keyed by tile index. The nodes are children of this root; the hash only finds them.
  QHash<int, QSGSimpleTextureNode*> nodes;
  QSGNode* ring = nullptr;
};

// How far above and below the view tiles are painted ahead, so that a short scroll finds them
// ready.
constexpr qreal kPrefetch = 256;
constexpr qreal kRingWidth = 2;
constexpr qreal kRingPad = 3;

}  // namespace

VerseTextItem::VerseTextItem(QQuickItem* parent) : QQuickItem(parent) {
  VerseTextAccessible::installFactory();
  // Without this flag Qt Quick does not call updatePaintNode().
  setFlag(ItemHasContents, true);
  style_.font.setPixelSize(26);
  style_.markerFont.setPixelSize(12);
  style_.markerFont.setWeight(QFont::Bold);
}

VerseTextItem::~VerseTextItem() = default;

// Only marks the layout as stale, so several setters in a row cost one layout, made at the next
// polish or query.
void VerseTextItem::invalidate() {
  dirty_ = true;
  dropTiles();
}

void VerseTextItem::dropTiles() {
  tiles_.clear();
  // Tiles made later reuse the same indices, so the old nodes have to be marked for removal
  // separately.
  dropAllNodes_ = true;
  polish();
  // Asked for here as well because updateTiles() does so only when a tile changed; a paragraph
  // that became empty paints none, yet its old nodes must go.
  update();
}

void VerseTextItem::recolour() {
  // The layout holds its own copy of the colours. When it is dirty there is nothing to update, as
  // the coming layout takes the current ones.
  if (!dirty_) {
    layout_.setColors(style_.textColor, style_.markerColor, style_.bookmarkColor);
    layout_.setSigns(layout_.paragraph().colouredSigns(waqfEnabled_, waqfColors_));
  }
  dropTiles();
}

void VerseTextItem::repaintMarkers(const QSet<int>& verseNumbers) {
  // A dirty layout will have its tiles painted afresh, with the new bookmarks.
  if (dirty_) return;
  const auto& markers = layout_.paragraph().markers;
  bool changed = false;
  for (int verse : verseNumbers) {
    // From printed number to marker index: with an offset of 10, verse 13 is marker 2. Bookmarks
    // outside this paragraph are skipped.
    const int index = verse - verseNumberOffset_ - 1;
    if (index < 0 || index >= markers.size()) continue;
    const QRectF pill = layout_.markerPill(markers[index]);
    if (pill.isEmpty()) continue;  // its line is not made yet: painted when it is
    const int firstTile = static_cast<int>(std::floor(pill.top() / kTileHeight));
    const int lastTile = static_cast<int>(std::floor(pill.bottom() / kTileHeight));
    // The removal stands before the "or" on purpose: the other way round, the first success would
    // skip removing the remaining tiles. A pill across a tile boundary needs both of its tiles
    // repainted.
    for (int tile = firstTile; tile <= lastTile; ++tile) changed = tiles_.remove(tile) || changed;
  }
  if (changed) polish();
}

void VerseTextItem::setSurahNumber(int n) {
  if (surahNumber_ == n) return;
  surahNumber_ = n;
  emit surahNumberChanged();
}

void VerseTextItem::setVerses(const QStringList& verses) {
  if (verses_ == verses) return;
  verses_ = verses;
  invalidate();
  // Runs after verses_ is replaced, so a position past the new end is dropped rather than left
  // pointing at no verse.
  if (focusedVerse_ > verses_.size()) setFocusedVerse(0);
  accessibleVersesChanged();
  emit versesChanged();
}

void VerseTextItem::setVerseNumberOffset(int offset) {
  if (verseNumberOffset_ == offset) return;
  verseNumberOffset_ = offset;
  // The numbers are part of the laid-out text and their digits take room, so new numbers need new
  // lines.
  invalidate();
  emit verseNumberOffsetChanged();
}

void VerseTextItem::setFont(const QFont& font) {
  if (style_.font == font) return;
  style_.font = font;
  invalidate();
  emit fontChanged();
}

void VerseTextItem::setFallbackFamilies(const QStringList& families) {
  if (style_.fallbackFamilies == families) return;
  style_.fallbackFamilies = families;
  invalidate();
  emit fontChanged();
}

void VerseTextItem::setMarkerFont(const QFont& font) {
  if (style_.markerFont == font) return;
  style_.markerFont = font;
  invalidate();
  emit markerFontChanged();
}

void VerseTextItem::setTextColor(const QColor& c) {
  if (style_.textColor == c) return;
  style_.textColor = c;
  recolour();
  emit colorsChanged();
}

void VerseTextItem::setMarkerColor(const QColor& c) {
  if (style_.markerColor == c) return;
  style_.markerColor = c;
  recolour();
  emit colorsChanged();
}

void VerseTextItem::setBookmarkColor(const QColor& c) {
  if (style_.bookmarkColor == c) return;
  style_.bookmarkColor = c;
  recolour();
  emit colorsChanged();
}

void VerseTextItem::setBookmarkedVerses(const QList<int>& verses) {
  const QSet<int> set(verses.begin(), verses.end());
  if (set == bookmarked_) return;
  // Only verses whose mark differs are repainted: going from 3, 5 to 5, 7 gives 3 and 7.
  const QSet<int> changed = (set - bookmarked_) | (bookmarked_ - set);
  bookmarked_ = set;
  // The layout must know the new set before the affected tiles are painted again.
  layout_.setBookmarkedVerses(bookmarked_);
  repaintMarkers(changed);
  // A verse's name says whether it is bookmarked: told for the verse the
  // keys are on (the others are read afresh when reached).
  const int focused = verseNumber(focusedVerse_);
  if (focusedVerse_ > 0 && changed.contains(focused) && QAccessible::isActive()) {
    // The cast relies on the installed factory, which makes this type for a VerseTextItem.
    if (auto* iface = static_cast<VerseTextAccessible*>(QAccessible::queryAccessibleInterface(this))) {
      QAccessibleEvent event(iface->verse(focusedVerse_), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
  emit bookmarkedVersesChanged();
}

void VerseTextItem::setWaqfColorsEnabled(bool enabled) {
  if (waqfEnabled_ == enabled) return;
  waqfEnabled_ = enabled;
  recolour();
  emit waqfChanged();
}

void VerseTextItem::setWaqfSignColors(const QVariantMap& colors) {
  const WaqfColorMap map = waqfColorMapFromVariant(colors);
  // Kept as given even when it maps to the same colours and nothing is repainted.
  waqfColorsVariant_ = colors;
  if (map == waqfColors_) return;
  waqfColors_ = map;
  recolour();
  emit waqfChanged();
}

void VerseTextItem::setLineHeightFactor(qreal f) {
  if (qFuzzyCompare(style_.lineHeightFactor, f)) return;
  style_.lineHeightFactor = f;
  invalidate();
  emit fontChanged();
}

void VerseTextItem::setViewportY(qreal y) {
  // qFuzzyCompare() is relative and of no use near zero, so both sides are shifted by 1; a view at
  // 0 is an ordinary case.
  if (qFuzzyCompare(viewportY_ + 1, y + 1)) return;
  const auto before = wantedTiles();
  viewportY_ = y;
  emit viewportChanged();
  // Scrolling within the same range of tiles asks for no polish.
  if (wantedTiles() != before) scheduleTiles();
}

void VerseTextItem::setViewportHeight(qreal h) {
  if (qFuzzyCompare(viewportHeight_ + 1, h + 1)) return;
  const auto before = wantedTiles();
  viewportHeight_ = h;
  emit viewportChanged();
  if (wantedTiles() != before) scheduleTiles();
}

void VerseTextItem::scheduleTiles() { polish(); }

void VerseTextItem::componentComplete() {
  // The base call comes first: until it has run, isComponentComplete() is false and ensureLayout()
  // would refuse.
  QQuickItem::componentComplete();
  ensureLayout();
}

void VerseTextItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // Only the width decides the line breaks. The height must not count, since linesAdded() sets the
  // implicit height and can thereby change it.
  if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width())) invalidate();
}

void VerseTextItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // Textures belong to a window, and another window may have another pixel ratio, so the tiles are
  // made anew.
  if (change == ItemSceneChange) dropTiles();
  // Qt Quick tells of the paragraph taking the keys; the verse they are on
  // is told after it.
  if (change == ItemActiveFocusHasChanged && value.boolValue && QAccessible::isActive())
    QMetaObject::invokeMethod(this, &VerseTextItem::announceFocus, Qt::QueuedConnection);
}

void VerseTextItem::ensureLayout() {
  // Nothing to lay out before the item has its width.
  if (!dirty_ || !isComponentComplete() || width() <= 0) return;
  // Cleared before the work, because setting the implicit height or emitting laidOut() can lead
  // back here, and such a call must return at once. When the check above refuses, the flag stays
  // set for a later try.
  dirty_ = false;
  const VerseParagraph paragraph = VerseParagraph::compose(verses_, verseNumberOffset_, waqfEnabled_, waqfColors_);
  layout_.layout(paragraph, style_, bookmarked_, width());
  ++layoutCount_;
  linesAdded();
  emit laidOut();
}

void VerseTextItem::finishLayout() { ensureLayout(); }

void VerseTextItem::linesAdded() {
  // The item's height follows from the lines; without verses it takes no room.
  setImplicitHeight(verses_.isEmpty() ? 0 : layout_.height());
  if (!inPolish_) polish();  // the visible band holds new lines
}

// Returns the printed number, or 0 when no marker lies under the point.
int VerseTextItem::markerAt(qreal x, qreal y) {
  ensureLayout();
  return layout_.markerAt(x, y).value_or(0);
}

qreal VerseTextItem::verseTop(int position) {
  ensureLayout();
  const auto& starts = layout_.paragraph().verseStarts;
  // The starts hold one entry more than there are verses: with 3 verses there are 4 entries, so
  // position 3 passes and 4 is refused. Before the first layout the list is empty and the answer
  // is 0.
  if (position < 1 || position >= starts.size()) return 0;
  return layout_.lineTopOf(starts[position - 1]);
}

int VerseTextItem::verseAtY(qreal y) {
  ensureLayout();
  return layout_.verseAtY(y);
}

int VerseTextItem::lineStartAt(qreal y) {
  ensureLayout();
  return layout_.lineStartPosition(layout_.lineAt(y));
}

int VerseTextItem::lineStartAtOrBelow(qreal y) {
  ensureLayout();
  const int line = layout_.lineAt(y);
  if (line < 0) return -1;
  const bool above = line * layout_.linePitch() < y - 0.5 && line + 1 < layout_.lineCount();
  return layout_.lineStartPosition(above ? line + 1 : line);
}

qreal VerseTextItem::lineTopOf(int position) {
  ensureLayout();
  return layout_.lineTopOf(position);
}

bool VerseTextItem::tapAt(qreal x, qreal y) {
  const int verse = markerAt(x, y);
  if (verse <= 0) return false;
  // Only tells of the tap; the bookmark set does not change here.
  emit markerTapped(surahNumber_, verse);
  return true;
}

// Returns the 1-based position of the first verse that starts on a line at or below y, or 0 when
// there is none.
int VerseTextItem::firstVerseFrom(qreal y) {
  ensureLayout();
  const QList<int>& starts = layout_.paragraph().verseStarts;
  // Verse starts go down the lines in order: the first one at or below y.
  const int count = layout_.lineCount() > 0 ? static_cast<int>(starts.size()) - 1 : 0;
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    // Halves the range, with the same half pixel of slack. For starts on lines at 0, 0, 50 and 150
    // and y = 50, the search ends at index 2, which is verse 3.
    if (layout_.lineTopOf(starts[mid]) < y - 0.5) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < count ? lo + 1 : 0;
}

QRectF VerseTextItem::verseRect(int position) {
  ensureLayout();
  QRectF box;
  // The box joins the verse's stretches at full line height, so on its first and last lines it may
  // also cover parts of neighbouring verses.
  for (const VerseLayout::LineSpan& span : layout_.verseSpans(position)) {
    box |= QRectF(span.left, span.line * layout_.linePitch(), span.right - span.left, layout_.linePitch());
  }
  return box;
}

bool VerseTextItem::toggleBookmark(int position) {
  if (position < 1 || position > verseCount()) return false;
  // Sends the same signal as a tap on the verse's number. The mark itself changes once
  // setBookmarkedVerses() is called with the new set.
  emit markerTapped(surahNumber_, verseNumber(position));
  return true;
}

void VerseTextItem::setFocusedVerse(int position) {
  // Position 0 stands for no verse, and a position out of range is treated the same way.
  if (position < 0 || position > verseCount()) position = 0;
  if (focusedVerse_ == position) return;
  focusedVerse_ = position;
  // The ring consists of nodes of its own, so moving it repaints no tile.
  ringChanged_ = true;
  update();
  // Without the focus nothing is announced now; itemChange() does it when the focus arrives.
  if (hasActiveFocus()) announceFocus();
  emit focusedVerseChanged();
}

void VerseTextItem::setFocusRingVisible(bool visible) {
  if (focusRingVisible_ == visible) return;
  focusRingVisible_ = visible;
  ringChanged_ = true;
  update();
  emit focusRingChanged();
}

void VerseTextItem::setFocusRingColor(const QColor& c) {
  if (focusRingColor_ == c) return;
  focusRingColor_ = c;
  ringChanged_ = true;
  update();
  emit focusRingChanged();
}

void VerseTextItem::setAccessibleName(const QString& name) {
  if (accessibleName_ == name) return;
  accessibleName_ = name;
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
  emit accessibleNameChanged();
}

void VerseTextItem::announceFocus() {
  // (Without an assistive technology there is nobody to tell.)
  if (!hasActiveFocus() || !QAccessible::isActive()) return;
  auto* iface = static_cast<VerseTextAccessible*>(QAccessible::queryAccessibleInterface(this));
  if (!iface) return;
  // With no verse focused, the paragraph's own interface is announced.
  QAccessibleInterface* target = focusedVerse_ > 0 ? iface->verse(focusedVerse_) : iface;
  if (!target) return;
  QAccessibleEvent event(target, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

void VerseTextItem::accessibleVersesChanged() {
  if (!QAccessible::isActive()) return;
  if (auto* iface = static_cast<VerseTextAccessible*>(QAccessible::queryAccessibleInterface(this))) {
    // The interfaces stand for verses of the old text; new ones are made when a tool asks.
    iface->forgetVerses();
  }
}

// Lists, in ascending order, the verses that accessibility tools get as children. The focused
// verse is included even when it is far from the view, so that the focus has a child to rest on.
QList<int> VerseTextItem::versesNearView() {
  QList<int> out;
  ensureLayout();
  const int count = verseCount();
  if (count == 0 || layout_.lineCount() == 0) return out;
  // With no view height known, the first eight verses at most.
  int first = 1, last = std::min(count, 8);
  if (viewportHeight_ >= 0) {
    // The view and half a view on either side.
    const qreal top = viewportY_ - viewportHeight_ / 2;
    // A view of 600 at 1000 takes in 700 to 1900.
    const qreal bottom = viewportY_ + viewportHeight_ * 1.5;
    if (bottom < 0 || top > height()) {
      first = 1;
      // An empty range: the loop adds nothing, and a focused verse is still added by the last
      // check, being above 0.
      last = 0;
    } else {
      first = layout_.verseAtY(std::max<qreal>(top, 0));
      // Held just inside the text, because verseAtY() answers one past the count below it.
      last = layout_.verseAtY(std::min(bottom, layout_.height() - 0.5));
    }
  }
  if (focusedVerse_ > 0 && focusedVerse_ < first) out.append(focusedVerse_);
  for (int v = first; v <= last; ++v) out.append(v);
  if (focusedVerse_ > 0 && focusedVerse_ > last) out.append(focusedVerse_);
  return out;
}

// Returns the focus ring as thin filled strips in item coordinates. The verse's lines become
// bands, and the strips trace the outline around their union, with steps where the first or last
// line is shorter.
QList<QRectF> VerseTextItem::focusRingRects() {
  QList<QRectF> rects;
  if (focusedVerse_ <= 0) return rects;
  ensureLayout();
  const QList<VerseLayout::LineSpan> spans = layout_.verseSpans(focusedVerse_);
  if (spans.isEmpty()) return rects;
  const qreal pitch = layout_.linePitch();
  const qreal w = kRingWidth;
  // Each line's stretch widened by the pad; lines of equal stretch (the
  // justified ones) are one band.
  struct Band {
    qreal left, right, top, bottom;
  };
  QList<Band> bands;
  for (const VerseLayout::LineSpan& span : spans) {
    // The pad widens the band sideways only, so that bands of successive lines still meet at the
    // same height.
    const Band b{span.left - kRingPad, span.right + kRingPad, span.line * pitch, (span.line + 1) * pitch};
    if (!bands.isEmpty() && std::abs(bands.last().left - b.left) < 1 && std::abs(bands.last().right - b.right) < 1 &&
        std::abs(bands.last().bottom - b.top) < 0.5) {
      bands.last().bottom = b.bottom;
    } else {
      bands.append(b);
    }
  }
  // The outline of the bands' union: each band's sides, its top and bottom
  // where the band beside it does not cover them.
  const auto horizontal = [&](qreal y, qreal from, qreal to) {
    // Where two bands share an edge there is no step, and a strip of half a pixel or less is left
    // out.
    if (to - from > 0.5) rects.append(QRectF(from, y - w / 2, to - from, w));
  };
  for (int i = 0; i < bands.size(); ++i) {
    const Band& b = bands[i];
    rects.append(QRectF(b.left - w / 2, b.top, w, b.bottom - b.top));
    rects.append(QRectF(b.right - w / 2, b.top, w, b.bottom - b.top));
    // Its top edge, less what the band above covers (and the reverse for
    // the band above's bottom edge).
    if (i == 0 || bands[i - 1].bottom < b.top - 0.5) {
      horizontal(b.top, b.left - w / 2, b.right + w / 2);
    } else {
      const Band& a = bands[i - 1];
      // The stretch both bands cover, which gets no line. With a = -3..183 above b = -3..303 it is
      // -3..183: a stub from -4 to -2 closes the left corner and a strip from 182 to 304 draws the
      // step.
      const qreal lo = std::max(a.left, b.left), hi = std::min(a.right, b.right);
      // The two stretches do not overlap, as when a verse starts near the left end of one line and
      // ends near the right end of the next, so both full edges are drawn.
      if (hi <= lo) {
        horizontal(b.top, b.left - w / 2, b.right + w / 2);
        horizontal(b.top, a.left - w / 2, a.right + w / 2);
      } else {
        horizontal(b.top, std::min(a.left, b.left) - w / 2, lo + w / 2);
        horizontal(b.top, hi - w / 2, std::max(a.right, b.right) + w / 2);
      }
    }
    // When a band follows directly, that band's own pass has drawn or will draw the shared edge,
    // so only a free bottom is closed here.
    if (i == bands.size() - 1 || bands[i + 1].top > b.bottom + 0.5)
      horizontal(b.bottom, b.left - w / 2, b.right + w / 2);
  }
  return rects;
}

QPair<int, int> VerseTextItem::wantedTiles() const {
  const qreal total = layout_.height();
  // First 0 and last -1 make an empty range, over which the painting loop does not run.
  if (total <= 0) return {0, -1};
  // Until the view is known, the first two tiles are wanted.
  qreal top = 0, bottom = 2 * kTileHeight;
  if (viewportHeight_ >= 0) {
    top = viewportY_ - kPrefetch;
    bottom = viewportY_ + viewportHeight_ + kPrefetch;
  }
  top = std::max<qreal>(top, 0);
  bottom = std::min(bottom, total);
  if (bottom <= top) return {0, -1};
  // Both ends are inclusive. A bottom at exactly two tile heights gives 2 - 1 = 1, so a tile that
  // is merely touched is not painted.
  return {static_cast<int>(top / kTileHeight), static_cast<int>(std::ceil(bottom / kTileHeight)) - 1};
}

void VerseTextItem::updatePolish() { updateTiles(); }

void VerseTextItem::updateTiles() {
  inPolish_ = true;
  // While the flag is set, linesAdded() asks for no further polish: the tiles are painted from the
  // new lines further down in this same call.
  const auto done = qScopeGuard([this] { inPolish_ = false; });
  // Comes before wantedTiles(), which depends on the layout's height.
  ensureLayout();
  const auto [first, last] = wantedTiles();
  bool changed = false;
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    // One tile beyond either end is kept, so scrolling to and fro across a boundary does not paint
    // it again and again.
    if (it.key() < first - 1 || it.key() > last + 1) {
      it = tiles_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const qreal w = std::ceil(width());
  const qreal margin = layout_.inkMarginX();
  const qreal marginY = layout_.inkMarginY();
  // The tiles' areas include the margins, so tiles made with other margins no longer fit and are
  // replaced together with their nodes.
  if (!qFuzzyCompare(margin + marginY + 1, tileMargin_ + 1)) {
    tiles_.clear();
    tileMargin_ = margin + marginY;
    dropAllNodes_ = true;
  }
  for (int index = first; index <= last && w > 0; ++index) {
    if (tiles_.contains(index)) continue;
    // Tiles meet edge to edge; only the first one reaches above the text.
    const qreal top = index == 0 ? -marginY : index * kTileHeight;
    qreal bottom = std::min<qreal>((index + 1) * kTileHeight, layout_.height());
    // Nothing of the text reaches into this tile.
    if (bottom <= index * kTileHeight) continue;
    if (bottom >= layout_.height()) bottom += marginY;  // and the last one below it
    const QRectF area(-margin, top, w + 2 * margin, bottom - top);
    // Sized in device pixels and rounded up: a width of 300.5 at a ratio of 1.5 gives 450.75,
    // hence 451.
    QImage image(
        QSize(static_cast<int>(std::ceil(area.width() * dpr)), static_cast<int>(std::ceil(area.height() * dpr))),
        QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so that the painter works in item units at the screen's full sharpness.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
      // The painter lives in a block of its own so that it has finished before the image is
      // stored; copying an image still being painted would duplicate its pixels.
      QPainter painter(&image);
      // Moves the paragraph's origin so that this tile's area falls on the image.
      painter.translate(-area.topLeft());
      layout_.paint(&painter, area);
    }
    tiles_.insert(index, Tile{image, area.topLeft(), false});
    ++tilePaintCount_;
    changed = true;
  }
  if (changed) {
    emit tilesPainted();
    update();
  }
}

// With the threaded render loop this runs on the render thread while the GUI thread waits, which
// is why the item's members can be read and written here.
QSGNode* VerseTextItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
  auto* root = static_cast<TileRootNode*>(oldNode);
  if (!root) root = new TileRootNode;
  if (dropAllNodes_) {
    for (QSGSimpleTextureNode* node : std::as_const(root->nodes)) {
      // Taken out of the tree before deletion; the texture goes with its node, which owns it.
      root->removeChildNode(node);
      delete node;
    }
    root->nodes.clear();
    dropAllNodes_ = false;
  }
  for (auto it = root->nodes.begin(); it != root->nodes.end();) {
    // The tile has been let go, so its node goes too.
    if (!tiles_.contains(it.key())) {
      root->removeChildNode(it.value());
      delete it.value();
      it = root->nodes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
    Tile& tile = it.value();
    // Already shown. A repainted tile arrives with the flag unset and passes on to get a new
    // texture on its existing node.
    if (tile.uploaded && root->nodes.contains(it.key())) continue;
    ringChanged_ = true;  // it stays above the tiles
    if (tile.image.isNull() || !window()) continue;
    QSGTexture* texture = window()->createTextureFromImage(tile.image);
    const QSizeF logical = tile.image.deviceIndependentSize();
    QSGSimpleTextureNode* node = root->nodes.value(it.key());
    const bool added = !node;
    if (added) {
      node = new QSGSimpleTextureNode;
      // The node deletes its texture when it is given another or is itself deleted.
      node->setOwnsTexture(true);
      node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(texture);
    // The size is taken from the image, not from the tile's area, so the rounded-up pixels map one
    // to one and are not stretched.
    node->setRect(QRectF(tile.origin, logical));
    if (added) {
      root->appendChildNode(node);
      root->nodes.insert(it.key(), node);
    }
    tile.uploaded = true;
    // The pixels are now in the texture's care, so the tile stops holding them and keeps only its
    // place and the flag.
    tile.image = QImage();
  }
  // The ring is built again rather than moved: appended last, it is drawn above the tile nodes
  // added before it.
  if (ringChanged_) {
    ringChanged_ = false;
    if (root->ring) {
      root->removeChildNode(root->ring);
      delete root->ring;
      root->ring = nullptr;
    }
    if (focusRingVisible_ && window()) {
      const QList<QRectF> rects = focusRingRects();
      if (!rects.isEmpty()) {
        root->ring = new QSGNode;
        // Lets the ring go with the root when the scene graph deletes the tree.
        root->ring->setFlag(QSGNode::OwnedByParent, true);
        for (const QRectF& r : rects) {
          QSGRectangleNode* edge = window()->createRectangleNode();
          edge->setRect(r);
          edge->setColor(focusRingColor_);
          root->ring->appendChildNode(edge);
        }
        root->appendChildNode(root->ring);
      }
    }
  }
  return root;
}

}  // namespace kaltor
