// The prayer screen's icon and colour tables and its entrance curve, for QML.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

namespace kaltor {

class PrayerStyle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The same in both themes.
  Q_PROPERTY(QColor nextPrayerColor READ nextPrayerColor CONSTANT FINAL)
  Q_PROPERTY(QColor alignedColor READ alignedColor CONSTANT FINAL)
 public:
  using QObject::QObject;
  Q_INVOKABLE int prayerIcon(const QString& name) const;
  Q_INVOKABLE QColor prayerColor(const QString& name) const;
  QColor nextPrayerColor() const;
  QColor alignedColor() const;
  Q_INVOKABLE double staggeredEntrance(double value, int index, bool overshoot) const;
  // The compass's entrance at controller value 0..1: scale 0.85 -> 1 with
  // overshoot, and the fade 0 -> 1 easing out.
  Q_INVOKABLE double qiblaEntranceScale(double value) const;
  Q_INVOKABLE double qiblaEntranceFade(double value) const;
};

}  // namespace kaltor
