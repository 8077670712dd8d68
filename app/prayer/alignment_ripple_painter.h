// Three rings that spread from the dial while the device points at the qibla.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>

namespace kaltor {

class AlignmentRipplePainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double phase MEMBER phase_ WRITE setPhase NOTIFY changed FINAL)
  Q_PROPERTY(double baseRadius MEMBER baseRadius_ NOTIFY changed FINAL)
 public:
  explicit AlignmentRipplePainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &AlignmentRipplePainter::changed, this, [this] { update(); });
  }
  void paint(QPainter* painter) override;
  void setPhase(double v);
 signals:
  void changed();

 private:
  double phase_ = 0;
  double baseRadius_ = 100;
};

}  // namespace kaltor
