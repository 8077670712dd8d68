// The compass dial: rings, ticks every 5 degrees and the point labels. The view
// stacks two parts: the glow inside the ring at its strongest (pulsed by
// opacity in the scene graph) and the dial; `Whole` paints both with the glow
// at `glowPhase`.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace kaltor {

class CompassDialPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor accentColor MEMBER accent_ WRITE setAccentColor NOTIFY changed FINAL)
  Q_PROPERTY(QColor tickColor MEMBER tick_ NOTIFY changed FINAL)
  Q_PROPERTY(QColor northColor MEMBER north_ NOTIFY changed FINAL)
  Q_PROPERTY(QColor cardinalLabelColor MEMBER cardinal_ NOTIFY changed FINAL)
  Q_PROPERTY(QColor intercardinalLabelColor MEMBER intercardinal_ NOTIFY changed FINAL)
  Q_PROPERTY(double glowPhase MEMBER glowPhase_ WRITE setGlowPhase NOTIFY changed FINAL)
  Q_PROPERTY(bool aligned MEMBER aligned_ WRITE setAligned NOTIFY changed FINAL)
  Q_PROPERTY(Part part MEMBER part_ NOTIFY changed FINAL)
 public:
  enum class Part { Whole, Glow, Dial };
  Q_ENUM(Part)
  // The glow part's opacity that gives the whole dial's glow at `glowPhase`.
  Q_INVOKABLE double glowOpacity(double glowPhase) const;
  explicit CompassDialPainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &CompassDialPainter::changed, this, [this] { update(); });
  }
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
  Part part_ = Part::Whole;
};

}  // namespace kaltor
