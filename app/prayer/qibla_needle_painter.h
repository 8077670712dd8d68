// The green needle that points at the qibla (up, before the view turns it).
#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kaltor {

class QiblaNeedlePainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double glowPhase MEMBER glowPhase_ WRITE setGlowPhase NOTIFY changed)
  Q_PROPERTY(bool aligned MEMBER aligned_ WRITE setAligned NOTIFY changed)
 public:
  explicit QiblaNeedlePainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) { setAntialiasing(true); }
  void paint(QPainter* painter) override;
  void setGlowPhase(double v);
  void setAligned(bool v);
 signals:
  void changed();

 private:
  double glowPhase_ = 0;
  bool aligned_ = false;
};

}  // namespace kaltor
