// A soft rectangular glow or shadow drawn from one small texture, for items
// that must not pull in a shader-effects module (the splash's first frame).
// It draws what RectangularGlow draws with spread 0: around an item of
// w x h, an area enlarged by glowRadius + cornerRadius on every side whose
// alpha at (u, v), in fractions of that area, is
//   (smoothstep(0, r, 0.5 - |0.5 - u|) * smoothstep(0, r', 0.5 - |0.5 - v|))^2
// with r = (glowRadius + 2 cornerRadius) / width of the area and r' the same
// length over its height.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>

namespace kaltor {

// The corner radius a glow of `glowRadius` around an item of `size` uses:
// at most half the smaller side plus the glow.
qreal softShadowCorner(QSizeF size, qreal glowRadius, qreal cornerRadius);
// The glow's picture (see above) for an item of `size`, in `color`, at
// `scale` device pixels per logical pixel; it covers the item enlarged by
// glowRadius + softShadowCorner() on every side.
QImage softShadowImage(QSizeF size, qreal glowRadius, qreal cornerRadius, const QColor& color, qreal scale);

class SoftShadow : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
  Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowRadiusChanged FINAL)
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged FINAL)
 public:
  explicit SoftShadow(QQuickItem* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);
  qreal glowRadius() const { return glowRadius_; }
  void setGlowRadius(qreal radius);
  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);

  // The corner radius in use: at most half the smaller side plus the glow.
  qreal effectiveCornerRadius() const;
  // The picture for an item of `size`, at `scale` device pixels per logical
  // pixel; it covers the item enlarged by glowRadius + effectiveCornerRadius.
  QImage render(QSizeF size, qreal scale) const;

 signals:
  void colorChanged();
  void glowRadiusChanged();
  void cornerRadiusChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void changed();

  QColor color_ = Qt::white;
  qreal glowRadius_ = 0;
  qreal cornerRadius_ = 0;
  bool dirty_ = true;
};

}  // namespace kaltor
