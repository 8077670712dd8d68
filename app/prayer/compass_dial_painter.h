// The compass dial: rings, ticks every 5 degrees and the point labels.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kaltor {

class CompassDialPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor accentColor MEMBER accent_ WRITE setAccentColor NOTIFY changed)
  Q_PROPERTY(QColor tickColor MEMBER tick_ NOTIFY changed)
  Q_PROPERTY(QColor northColor MEMBER north_ NOTIFY changed)
  Q_PROPERTY(QColor cardinalLabelColor MEMBER cardinal_ NOTIFY changed)
  Q_PROPERTY(QColor intercardinalLabelColor MEMBER intercardinal_ NOTIFY changed)
  Q_PROPERTY(double glowPhase MEMBER glowPhase_ WRITE setGlowPhase NOTIFY changed)
  Q_PROPERTY(bool aligned MEMBER aligned_ WRITE setAligned NOTIFY changed)
 public:
  explicit CompassDialPainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) { setAntialiasing(true); }
  void paint(QPainter* painter) override;
  void setAccentColor(const QColor& v);
  void setGlowPhase(double v);
  void setAligned(bool v);
 signals:
  void changed();

 private:
  QColor accent_ = QColor(0x64, 0xB5, 0xF6);
  QColor tick_ = QColor(0xBD, 0xBD, 0xBD);
  QColor north_ = QColor(0xFF, 0xCC, 0x80);
  QColor cardinal_ = QColor(255, 255, 255, 204);
  QColor intercardinal_ = QColor(255, 255, 255, 115);
  double glowPhase_ = 0;
  bool aligned_ = false;
};

}  // namespace kaltor
