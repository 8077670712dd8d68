// The calibration hint: a figure eight with a dot running along it.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace kaltor {

// Exposes progress and colour to QML and repaints when either changes. The colour has no setter of
// its own, so its repaint depends on the constructor's connection from changed() to update(),
// while setProgress() also calls update() itself.
class FigureEightPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double progress MEMBER progress_ WRITE setProgress NOTIFY changed FINAL)
  Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed FINAL)
 public:
  explicit FigureEightPainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &FigureEightPainter::changed, this, [this] { update(); });
  }
  void paint(QPainter* painter) override;
  void setProgress(double v);
 signals:
  void changed();

 private:
  double progress_ = 0;
  QColor color_ = QColor(0xFF, 0xA0, 0x00);
};

}  // namespace kaltor
