// The night-sky disc behind the compass.
#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kaltor {

class StarryDiscPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool aligned READ aligned WRITE setAligned NOTIFY changed)
  Q_PROPERTY(double glowPhase READ glowPhase WRITE setGlowPhase NOTIFY changed)
 public:
  explicit StarryDiscPainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) { setAntialiasing(true); }
  void paint(QPainter* painter) override;
  bool aligned() const { return aligned_; }
  void setAligned(bool v);
  double glowPhase() const { return glowPhase_; }
  void setGlowPhase(double v);
 signals:
  void changed();

 private:
  bool aligned_ = false;
  double glowPhase_ = 0;
};

}  // namespace kaltor
