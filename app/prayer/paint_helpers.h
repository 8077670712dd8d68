// Drawing helpers for the painted items: QPainter has no blur, so blurred
// discs are radial gradients that follow a Gaussian edge.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace kaltor::paint {

// `color` with its alpha replaced by `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);
// A filled circle whose edge is blurred with standard deviation `sigma`.
void softCircle(QPainter& painter, QPointF centre, double radius, const QColor& color, double sigma);

}  // namespace kaltor::paint
