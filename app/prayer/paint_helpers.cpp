/*
 * Imitates a Gaussian-blurred disc with one radial gradient, whose stops carry the colour's own
 * alpha scaled by how far the disc still covers that distance.
 */
#include "prayer/paint_helpers.h"

#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace kaltor::paint {

QColor withOpacity(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return color;
}

void softCircle(QPainter& painter, QPointF centre, double radius, const QColor& color, double sigma) {
  if (radius <= 0) return;
  // Three sigmas past the edge the coverage is only about 0.001, so ending the gradient there
  // leaves no visible rim. With radius 10 and sigma 2 it ends at 16.
  const double outer = radius + 3.0 * sigma;
  QRadialGradient gradient(centre, outer);
  const double alpha = color.alphaF();
  constexpr int kStops = 12;
  for (int i = 0; i <= kStops; ++i) {
    const double d = outer * i / kStops;
    // Coverage of a disc blurred by a Gaussian, along a line across its edge.
    const double coverage =
        sigma > 0 ? 0.5 * std::erfc((d - radius) / (sigma * std::sqrt(2.0))) : (d <= radius ? 1 : 0);
    gradient.setColorAt(static_cast<double>(i) / kStops, withOpacity(color, alpha * coverage));
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(centre, outer, outer);
  painter.restore();
}

}  // namespace kaltor::paint
