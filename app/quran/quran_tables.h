// The reader's fixed tables for the screens: waqf signs and their colours,
// the waqf sheet's palette, colour presets, speed presets, surah and juz
// lookups, and the remaining-time text.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariant>

namespace kaltor {

class QuranTables : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QVariantList waqfSigns READ waqfSigns CONSTANT FINAL)
  Q_PROPERTY(QVariantList palette READ palette CONSTANT FINAL)
  Q_PROPERTY(QVariantList colorPresets READ colorPresets CONSTANT FINAL)
  Q_PROPERTY(QVariantList speedPresets READ speedPresets CONSTANT FINAL)
  Q_PROPERTY(QString basmala READ basmala CONSTANT FINAL)

 public:
  explicit QuranTables(QObject* parent = nullptr);

  QVariantList waqfSigns() const;     // {sign, label, meaning, color, argb}
  QVariantList palette() const;       // {color, argb}
  QVariantList colorPresets() const;  // {id, label, textColor, backgroundColor, ...}
  QVariantList speedPresets() const;  // {label, speed}
  QString basmala() const;

  // The current colour of a sign with the user's map (sign -> ARGB number).
  Q_INVOKABLE QColor waqfColorFor(const QString& sign, const QVariantMap& userColors) const;
  Q_INVOKABLE qint64 argbOf(const QColor& color) const { return static_cast<qint64>(color.rgba()); }
  // A speed other than the four presets is a custom one.
  Q_INVOKABLE bool isPresetSpeed(double speed) const;
  Q_INVOKABLE double clampSpeed(double speed) const;
  Q_INVOKABLE QString formatRemaining(int seconds) const;
};

}  // namespace kaltor
