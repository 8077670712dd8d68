/*
 * Paints the glow into an image on the CPU and shows it as a scene graph texture. Changes of
 * colour, radius or size go through changed(), which marks the picture stale and schedules an
 * update; updatePaintNode() then renders it again, while a mere move keeps the texture. The shape
 * is the product of two one-dimensional profiles, so one value per column and one per row are
 * enough.
 */
#include "shell/soft_shadow.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace kaltor {

namespace {

double smoothstep(double edge0, double edge1, double x) {
  // With no glow and no corner the ramp has zero width; a plain step avoids dividing by zero.
  if (edge1 <= edge0) return x < edge0 ? 0.0 : 1.0;
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// The glow's profile along one axis of `pixels`, sampled at pixel centres.
std::vector<double> profile(int pixels, double relativeSize) {
  std::vector<double> values(static_cast<size_t>(pixels));
  for (int i = 0; i < pixels; ++i) {
    const double u = (i + 0.5) / pixels;
    // The third argument is the distance to the nearer edge: four pixels give 0.125, 0.375, 0.375
    // and 0.125, so the profile is symmetric.
    values[static_cast<size_t>(i)] = smoothstep(0.0, relativeSize, 0.5 - std::abs(0.5 - u));
  }
  return values;
}

}  // namespace

qreal softShadowCorner(QSizeF size, qreal glowRadius, qreal cornerRadius) {
  // A 100 x 40 item with glow 10 and corner 50 gets min(50, 20 + 10) = 30. A negative result
  // becomes 0.
  return std::max<qreal>(0, std::min(cornerRadius, std::min(size.width(), size.height()) / 2 + glowRadius));
}

QImage softShadowImage(QSizeF size, qreal glowRadius, qreal cornerRadius, const QColor& color, qreal scale) {
  const qreal corner = softShadowCorner(size, glowRadius, cornerRadius);
  const qreal areaW = size.width() + 2 * (glowRadius + corner);
  const qreal areaH = size.height() + 2 * (glowRadius + corner);
  const int pw = std::max(1, static_cast<int>(std::ceil(areaW * scale)));
  const int ph = std::max(1, static_cast<int>(std::ceil(areaH * scale)));
  QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
  // Returns before the divisions below; the image still has at least one pixel each way.
  if (areaW <= 0 || areaH <= 0) {
    image.fill(Qt::transparent);
    return image;
  }
  const double relX = (glowRadius + 2 * corner) / areaW;
  // The same length as a fraction of the height: for the 100 x 40 item the area is 180 x 120, so
  // relX is 70 / 180 and relY is 70 / 120.
  const double relY = relX * (areaW / areaH);
  const std::vector<double> px = profile(pw, relX);
  const std::vector<double> py = profile(ph, relY);
  // The premultiplied pixel of each alpha: the picture is one colour.
  const QRgb rgb = color.rgba();
  std::array<QRgb, 256> pixelOf{};
  for (int alpha = 0; alpha < 256; ++alpha)
    pixelOf[static_cast<size_t>(alpha)] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
  const double most = qAlpha(rgb);
  const size_t lineBytes = static_cast<size_t>(pw) * sizeof(QRgb);
  for (int y = 0; y < ph; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // A line is the one above it again wherever the profile is flat (the
    // middle of the picture).
    if (y > 0 && py[static_cast<size_t>(y)] == py[static_cast<size_t>(y - 1)]) {
      std::memcpy(line, image.constScanLine(y - 1), lineBytes);
      continue;
    }
    const double wy = py[static_cast<size_t>(y)];
    for (int x = 0; x < pw; ++x) {
      const double a = px[static_cast<size_t>(x)] * wy;
      // The product of the profiles is squared and scaled by the colour's own alpha, then rounded:
      // 0.5 at alpha 255 gives 63.75, stored as 64.
      const auto alpha = static_cast<int>(most * a * a + 0.5);
      line[x] = pixelOf[static_cast<size_t>(std::clamp(alpha, 0, 255))];
    }
  }
  image.setDevicePixelRatio(scale);
  return image;
}

QImage SoftShadow::render(QSizeF size, qreal scale) const {
  return softShadowImage(size, glowRadius_, cornerRadius_, color_, scale);
}

// Without this flag Qt Quick does not call updatePaintNode().
SoftShadow::SoftShadow(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void SoftShadow::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  emit colorChanged();
  changed();
}

void SoftShadow::setGlowRadius(qreal radius) {
  if (qFuzzyCompare(radius, glowRadius_)) return;
  glowRadius_ = radius;
  emit glowRadiusChanged();
  changed();
}

void SoftShadow::setCornerRadius(qreal radius) {
  if (qFuzzyCompare(radius, cornerRadius_)) return;
  cornerRadius_ = radius;
  emit cornerRadiusChanged();
  changed();
}

qreal SoftShadow::effectiveCornerRadius() const { return softShadowCorner(size(), glowRadius_, cornerRadius_); }

void SoftShadow::changed() {
  dirty_ = true;
  update();
}

void SoftShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) changed();
}

QSGNode* SoftShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<QSGImageNode*>(old);
  if (width() <= 0 || height() <= 0 || !window()) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = window()->createImageNode();
    // The node deletes its texture, so replacing the picture or deleting the node does not leak
    // one.
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    // A new node has no texture yet, so the picture is made even if no property changed.
    dirty_ = true;
  }
  const qreal extent = glowRadius_ + effectiveCornerRadius();
  if (dirty_) {
    const QImage image = render(size(), window()->effectiveDevicePixelRatio());
    node->setTexture(window()->createTextureFromImage(image));
    dirty_ = false;
  }
  // The glow reaches beyond the item by the extent on every side, matching the area
  // softShadowImage() painted.
  node->setRect(QRectF(-extent, -extent, width() + 2 * extent, height() + 2 * extent));
  return node;
}

}  // namespace kaltor
