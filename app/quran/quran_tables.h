// The reader's fixed tables for the screens: waqf signs and their colours,
// the waqf sheet's palette, colour presets, speed presets, surah and juz
// lookups, and the remaining-time text.
#pragma once

#include "quran/quran_table_rows.h"
#include "shell/choice_option.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QVariant>

namespace kaltor {

class QuranTables : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QQmlListProperty<kaltor::WaqfSignRow> waqfSigns READ waqfSigns CONSTANT FINAL)
  Q_PROPERTY(QQmlListProperty<kaltor::PaletteSwatch> palette READ palette CONSTANT FINAL)
  Q_PROPERTY(QQmlListProperty<kaltor::ColorPresetRow> colorPresets READ colorPresets CONSTANT FINAL)
  Q_PROPERTY(QQmlListProperty<kaltor::ChoiceOption> speedPresets READ speedPresets CONSTANT FINAL)
  Q_PROPERTY(QString basmala READ basmala CONSTANT FINAL)

 public:
  explicit QuranTables(QObject* parent = nullptr);

  // The rows are made once, with this object as their parent.
  QQmlListProperty<WaqfSignRow> waqfSigns() const { return constantListProperty(this, waqfSigns_); }
  QQmlListProperty<PaletteSwatch> palette() const { return constantListProperty(this, palette_); }
  QQmlListProperty<ColorPresetRow> colorPresets() const { return constantListProperty(this, colorPresets_); }
  QQmlListProperty<ChoiceOption> speedPresets() const { return constantListProperty(this, speedPresets_); }  // keyed by the speed
  QString basmala() const;

  // The current colour of a sign with the user's map (sign -> ARGB number).
  Q_INVOKABLE QColor waqfColorFor(const QString& sign, const QVariantMap& userColors) const;
  Q_INVOKABLE double argbOf(const QColor& color) const { return color.rgba(); }
  // A speed other than the four presets is a custom one.
  Q_INVOKABLE bool isPresetSpeed(double speed) const;
  Q_INVOKABLE double clampSpeed(double speed) const;
  Q_INVOKABLE QString formatRemaining(int seconds) const;

 private:
  QList<WaqfSignRow*> waqfSigns_;
  QList<PaletteSwatch*> palette_;
  QList<ColorPresetRow*> colorPresets_;
  QList<ChoiceOption*> speedPresets_;
};

}  // namespace kaltor
