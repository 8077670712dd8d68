// The next-prayer ring: the share of the span to the next prayer still to come.
// The view stacks three parts (track, glow, arc) so that the glow's pulse is an
// opacity in the scene graph and the ring repaints only when its values change;
// `Whole` paints all three with the glow at `glowPhase`.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace kaltor {

class CountdownRingPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed FINAL)
  Q_PROPERTY(double glowPhase READ glowPhase WRITE setGlowPhase NOTIFY changed FINAL)
  Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY changed FINAL)
  // The faint circle (drawn at a tenth of its opacity) and the hour marks.
  Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed FINAL)
  Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY changed FINAL)
  Q_PROPERTY(Part part READ part WRITE setPart NOTIFY changed FINAL)
 public:
  // track: the faint circle and hour marks; glow: the halo of the arc at its
  // strongest; arc: the arc and its end dot.
  enum class Part { Whole, Track, Glow, Arc };
  Q_ENUM(Part)

  explicit CountdownRingPainter(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

  double progress() const { return progress_; }
  void setProgress(double v);
  double glowPhase() const { return glowPhase_; }
  void setGlowPhase(double v);
  QColor accentColor() const { return accent_; }
  void setAccentColor(const QColor& v);
  QColor trackColor() const { return track_; }
  void setTrackColor(const QColor& v);
  QColor markColor() const { return mark_; }
  void setMarkColor(const QColor& v);
  Part part() const { return part_; }
  void setPart(Part v);
  // The glow part's opacity that gives the whole ring's glow at `glowPhase`.
  Q_INVOKABLE double glowOpacity(double glowPhase) const;

 signals:
  void changed();

 private:
  double progress_ = 0;
  double glowPhase_ = 0;
  QColor accent_ = QColor(0x21, 0x96, 0xF3);
  QColor track_ = QColor(0x90, 0xCA, 0xF9);
  QColor mark_ = QColor(0xE0, 0xE0, 0xE0);
  Part part_ = Part::Whole;
};

}  // namespace kaltor
