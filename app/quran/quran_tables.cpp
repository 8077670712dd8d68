/*
 * Turns the reader's constant tables into row objects for QML and answers small questions about
 * speeds, colours and texts. The constructor makes the rows once, with this object as parent, so
 * they live as long as it does. The methods after it change nothing and can be called in any
 * order.
 */
#include "quran/quran_tables.h"

#include "content/surah_catalog.h"
#include "quran/reader_color_presets.h"
#include "quran/reading_time.h"
#include "quran/waqf_signs.h"

#include <algorithm>

namespace kaltor {
namespace {

// Alpha comes first: the leading FF makes a swatch opaque.
constexpr QRgb kPalette[] = {0xFFEF5350, 0xFFFFA726, 0xFFFFEE58, 0xFF66BB6A,
                             0xFF42A5F5, 0xFFAB47BC, 0xFF26C6DA, 0xFF8D6E63};
struct SpeedPreset {
  const char* label;
  double speed;
};
constexpr SpeedPreset kSpeeds[] = {
    {QT_TR_NOOP("Extremely slow"), 2}, {QT_TR_NOOP("Slow"), 6}, {QT_TR_NOOP("Medium"), 15}, {QT_TR_NOOP("Fast"), 35}};

}  // namespace

QuranTables::QuranTables(QObject* parent) : QObject(parent) {
  for (const WaqfSign& s : WaqfSigns::all())
    waqfSigns_.append(new WaqfSignRow(QString(s.sign), s.label, s.meaning, s.color, this));
  for (QRgb argb : kPalette) palette_.append(new PaletteSwatch(argb, this));
  for (const ReaderColorPreset& p : ReaderColorPresets::all()) {
    colorPresets_.append(
        new ColorPresetRow(p.id, p.label, p.textColor, p.backgroundColor, p.accentColor, this));
  }
  // The table only marks its labels for translation; the lookup happens here, once, so these rows
  // keep the language of that moment.
  for (const SpeedPreset& s : kSpeeds) speedPresets_.append(new ChoiceOption(QuranTables::tr(s.label), s.speed, this));
}

QString QuranTables::basmala() const { return basmalaText(); }

QColor QuranTables::waqfColorFor(const QString& sign, const QVariantMap& userColors) const {
  return WaqfSigns::colorFor(sign, waqfColorMapFromVariant(userColors));
}

bool QuranTables::isPresetSpeed(double speed) const {
  // Exact comparison is enough, as doubles hold these whole numbers exactly: 15 is a preset, 15.5
  // is not.
  return std::any_of(std::begin(kSpeeds), std::end(kSpeeds), [&](const SpeedPreset& s) { return s.speed == speed; });
}

double QuranTables::clampSpeed(double speed) const { return std::clamp(speed, 1.0, 50.0); }

QString QuranTables::formatRemaining(int seconds) const { return kaltor::formatRemaining(seconds); }

}  // namespace kaltor
