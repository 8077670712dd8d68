/*
 * Strokes a faint figure-eight path and places a dot with a soft halo where
 * geometry::figureEightDot() puts it for the current progress. Path and dot are computed from the
 * same item size, which keeps the dot on the curve when resized.
 */
#include "prayer/figure_eight_painter.h"

#include <QPainter>

#include "prayer/paint_helpers.h"
#include "prayer/painter_geometry.h"

namespace kaltor {

void FigureEightPainter::setProgress(double v) {
  if (v == progress_) return;
  progress_ = v;
  emit changed();
  update();
}

void FigureEightPainter::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing);
  const QSizeF size(width(), height());
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(paint::withOpacity(color_, 0.25), 1.5));
  p->drawPath(geometry::figureEightPath(size));
  const QPointF dot = geometry::figureEightDot(progress_, size);
  paint::softCircle(*p, dot, 6, paint::withOpacity(color_, 0.3), 3);
  p->setPen(Qt::NoPen);
  p->setBrush(color_);
  p->drawEllipse(dot, 3.5, 3.5);
}

}  // namespace kaltor
