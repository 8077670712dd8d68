// The green needle that points at the qibla (up, before the view turns it).
// The view stacks three parts: the needle (turned), the halo round its hub at
// rest size (pulsed by scale in the scene graph) and the hub; `Whole` paints
// all three with the halo at `glowPhase`.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>

namespace kaltor {

class QiblaNeedlePainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double glowPhase MEMBER glowPhase_ WRITE setGlowPhase NOTIFY changed FINAL)
  Q_PROPERTY(bool aligned MEMBER aligned_ WRITE setAligned NOTIFY changed FINAL)
  Q_PROPERTY(Part part MEMBER part_ NOTIFY changed FINAL)
  // The side of the dial the needle is drawn for, centred on the item; 0: the
  // item's own size. A narrow item round the needle keeps its texture small.
  Q_PROPERTY(double dialSize MEMBER dialSize_ NOTIFY changed FINAL)
 public:
  enum class Part { Whole, Needle, Halo, Hub };
  Q_ENUM(Part)
  // The halo part's scale that gives the whole needle's halo at `glowPhase`.
  Q_INVOKABLE double haloScale(double glowPhase) const;
  explicit QiblaNeedlePainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &QiblaNeedlePainter::changed, this, [this] { update(); });
  }
  void paint(QPainter* painter) override;
  void setGlowPhase(double v);
  void setAligned(bool v);
 signals:
  void changed();

 private:
  double glowPhase_ = 0;
  bool aligned_ = false;
  Part part_ = Part::Whole;
  double dialSize_ = 0;
};

}  // namespace kaltor
