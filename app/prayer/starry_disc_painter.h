// The night-sky disc behind the compass. The view stacks two parts: the green
// glow of alignment at its strongest (pulsed by opacity in the scene graph) and
// the disc with its shadow; `Whole` paints both with the glow at `glowPhase`.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>

namespace kaltor {

class StarryDiscPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool aligned READ aligned WRITE setAligned NOTIFY changed FINAL)
  Q_PROPERTY(double glowPhase READ glowPhase WRITE setGlowPhase NOTIFY changed FINAL)
  Q_PROPERTY(Part part MEMBER part_ NOTIFY changed FINAL)
 public:
  enum class Part { Whole, Glow, Disc };
  Q_ENUM(Part)
  // The glow part's opacity that gives the whole picture's glow at `glowPhase`.
  Q_INVOKABLE double glowOpacity(double glowPhase) const;
  explicit StarryDiscPainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &StarryDiscPainter::changed, this, [this] { update(); });
  }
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
  Part part_ = Part::Whole;
};

}  // namespace kaltor
