// The next-prayer ring: the share of the span to the next prayer still to come.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kaltor {

class CountdownRingPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
  Q_PROPERTY(double glowPhase READ glowPhase WRITE setGlowPhase NOTIFY changed)
  Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY changed)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
 public:
  explicit CountdownRingPainter(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

  double progress() const { return progress_; }
  void setProgress(double v);
  double glowPhase() const { return glowPhase_; }
  void setGlowPhase(double v);
  QColor accentColor() const { return accent_; }
  void setAccentColor(const QColor& v);
  bool dark() const { return dark_; }
  void setDark(bool v);

 signals:
  void changed();

 private:
  double progress_ = 0;
  double glowPhase_ = 0;
  QColor accent_ = QColor(0x21, 0x96, 0xF3);
  bool dark_ = false;
};

}  // namespace kaltor
