/*
 * Draws a card's face and shadow with QPainter into an image, uploads it as a texture and shows
 * that through one image node. Setters and size changes only set dirty_ and ask for an update; the
 * work happens in updatePaintNode, which describes the wanted picture as a PictureKey and looks it
 * up in a map shared by all faces. The map holds weak pointers and the nodes hold the strong ones,
 * so render runs only when no node still shows an equal picture.
 */
#include "shell/glass_face.h"

#include "shell/soft_shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace kaltor {

namespace {

// The pictures in use, by window and by what they show; a picture lives as
// long as a node shows it and is deleted with the last one, on the render
// thread that deletes nodes.
struct PictureKey {
  // A texture belongs to one window's scene graph, so equal faces in two windows need a picture
  // each.
  const QQuickWindow* window;
  // Device pixels of the whole picture, shadow included, rounded up: a width of 172.4 at scale 1.5
  // is 258.6 and is stored as 259.
  int width;
  int height;
  qreal scale;
  qreal radius;
  QRgb fillStart, fillEnd, tint, border, shadow;
  qreal glow, offset;
  bool operator==(const PictureKey& o) const {
    return std::tie(window, width, height, scale, radius, fillStart, fillEnd, tint, border, shadow, glow, offset) ==
           std::tie(o.window, o.width, o.height, o.scale, o.radius, o.fillStart, o.fillEnd, o.tint, o.border, o.shadow,
                    o.glow, o.offset);
  }
};

// Mixes the same fields as operator==, so that equal keys hash alike. A new look field belongs in
// both; left out of operator==, two different looks would share one picture.
size_t qHash(const PictureKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.window, k.width, k.height, k.scale, k.radius, k.fillStart, k.fillEnd, k.tint, k.border,
                    k.shadow, k.glow, k.offset);
}

using Picture = std::shared_ptr<QSGTexture>;

// Under Qt's threaded render loop each window has its own render thread, and several can reach the
// map at once.
QMutex& picturesLock() {
  static QMutex lock;
  return lock;
}

QHash<PictureKey, std::weak_ptr<QSGTexture>>& pictures() {
  static QHash<PictureKey, std::weak_ptr<QSGTexture>> map;
  return map;
}

// The face's node: the picture, kept alive while the node shows it.
class FaceNode : public QSGNode {
 public:
  QSGImageNode* image = nullptr;
  Picture picture;
  // What picture was made for. Comparing it catches changes that do not set dirty_, such as
  // another pixel ratio or window.
  PictureKey key{};
};

}  // namespace

GlassFace::GlassFace(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

// All look setters end here. An equal value returns early, so a binding that yields the same
// colour again costs no signal and no new lookup.
template <typename T>
void GlassFace::set(T& field, const T& value) {
  if (field == value) return;
  field = value;
  dirty_ = true;
  emit lookChanged();
  update();
}

void GlassFace::setRadius(qreal r) { set(radius_, r); }
void GlassFace::setFillStart(const QColor& c) { set(fillStart_, c); }
void GlassFace::setFillEnd(const QColor& c) { set(fillEnd_, c); }
void GlassFace::setTint(const QColor& c) { set(tint_, c); }
void GlassFace::setBorderColor(const QColor& c) { set(borderColor_, c); }
void GlassFace::setShadowColor(const QColor& c) { set(shadowColor_, c); }
void GlassFace::setShadowGlow(qreal glow) { set(shadowGlow_, glow); }
void GlassFace::setShadowOffset(qreal offset) { set(shadowOffset_, offset); }

void GlassFace::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    dirty_ = true;
    update();
  }
}

// The shadow's corner: the face's own radius rounded further by the glow.
qreal GlassFace::shadowCorner(QSizeF size) const {
  return softShadowCorner(size, shadowGlow_, radius_ + shadowGlow_);
}

QRectF GlassFace::pictureRect() const {
  // Should the shadow corner come out as 26 with glow 10 and offset 10, reach is 36, and a 100 by
  // 50 item gets a rectangle at (-36, -26) of 172 by 122.
  const qreal reach = shadowGlow_ + shadowCorner(size());
  return QRectF(-reach, shadowOffset_ - reach, width() + 2 * reach, height() + 2 * reach);
}

QImage GlassFace::render(QSizeF size, qreal scale) const {
  // The shadow's picture is the whole picture: the face lies inside it.
  QImage image = softShadowImage(size, shadowGlow_, radius_ + shadowGlow_, shadowColor_, scale);
  const qreal reach = shadowGlow_ + shadowCorner(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Moves the origin to the face's top-left corner, the negative of pictureRect's own: for a
  // rectangle starting at (-36, -26) that is (36, 26). Both must use the same reach and offset, or
  // the face would sit displaced on the screen.
  painter.translate(reach, reach - shadowOffset_);
  // At most half the shorter side: a radius of 40 on a 100 by 50 face becomes 25.
  const qreal r = std::clamp<qreal>(radius_, 0, std::min(size.width(), size.height()) / 2);
  QPainterPath face;
  face.addRoundedRect(QRectF(QPointF(0, 0), size), r, r);
  QLinearGradient fill(QPointF(0, 0), QPointF(size.width(), size.height()));
  fill.setColorAt(0, fillStart_);
  fill.setColorAt(1, fillEnd_);
  painter.fillPath(face, fill);
  // The tint inside the border, then the border (1 px, inside the face).
  constexpr qreal kBorder = 1;
  // The inner corner is rounded by one less than the outer, 15 inside 16, which keeps the border
  // equally thick around the corners.
  QPainterPath inside;
  inside.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(kBorder, kBorder, -kBorder, -kBorder),
                        std::max<qreal>(0, r - kBorder), std::max<qreal>(0, r - kBorder));
  painter.fillPath(inside, tint_);
  // Only the ring between the two outlines is filled, so a translucent border lies over the
  // gradient and not over the tint as well.
  painter.fillPath(face.subtracted(inside), borderColor_);
  return image;
}

void GlassFace::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // Shown again: the picture is looked for (or drawn) again.
  if (change == ItemVisibleHasChanged) update();
}

// With the threaded render loop this runs on the render thread while the GUI thread is blocked, so
// the item's fields can be read, and dirty_ and paintCount_ written, without a lock.
QSGNode* GlassFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<FaceNode*>(old);
  // Hidden, the face lets go of its picture.
  if (width() <= 0 || height() <= 0 || !window() || !isVisible()) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = new FaceNode;
    node->image = window()->createImageNode();
    // The shared pointer owns the texture. A node that deleted it would take it from the other
    // faces showing it.
    node->image->setOwnsTexture(false);
    node->image->setFiltering(QSGTexture::Linear);
    node->appendChildNode(node->image);
  }
  const qreal scale = window()->effectiveDevicePixelRatio();
  const QRectF rect = pictureRect();
  const PictureKey key{window(),
                       static_cast<int>(std::ceil(rect.width() * scale)),
                       static_cast<int>(std::ceil(rect.height() * scale)),
                       scale,
                       radius_,
                       fillStart_.rgba(),
                       fillEnd_.rgba(),
                       tint_.rgba(),
                       borderColor_.rgba(),
                       shadowColor_.rgba(),
                       shadowGlow_,
                       shadowOffset_};
  if (!node->picture || dirty_ || !(node->key == key)) {
    Picture picture;
    {
      // Held during the drawing too, because slot is a reference into the hash, and an insertion
      // or removal from another thread could move the entry it refers to.
      QMutexLocker locker(&picturesLock());
      auto& slot = pictures()[key];
      picture = slot.lock();
      if (!picture) {
        picture = Picture(window()->createTextureFromImage(render(size(), scale)));
        slot = picture;
        ++paintCount_;
        // Queued, so that painted is emitted later on the item's own thread and not from the
        // render thread in the middle of this update.
        QMetaObject::invokeMethod(this, &GlassFace::painted, Qt::QueuedConnection);
      }
      // Pictures no node shows any more are forgotten.
      for (auto it = pictures().begin(); it != pictures().end();) it = it->expired() ? pictures().erase(it) : ++it;
    }
    node->picture = std::move(picture);
    node->key = key;
    node->image->setTexture(node->picture.get());
    dirty_ = false;
  }
  node->image->setRect(rect);
  return node;
}

}  // namespace kaltor
