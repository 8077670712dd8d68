#include "quran/quran_tables.h"

#include "content/surah_catalog.h"
#include "quran/reader_color_presets.h"
#include "quran/reading_time.h"
#include "quran/waqf_signs.h"

#include <algorithm>

namespace kaltor {
namespace {

constexpr QRgb kPalette[] = {0xFFEF5350, 0xFFFFA726, 0xFFFFEE58, 0xFF66BB6A,
                             0xFF42A5F5, 0xFFAB47BC, 0xFF26C6DA, 0xFF8D6E63};
struct SpeedPreset {
  const char* label;
  double speed;
};
constexpr SpeedPreset kSpeeds[] = {
    {QT_TR_NOOP("Extremely slow"), 2}, {QT_TR_NOOP("Slow"), 6}, {QT_TR_NOOP("Medium"), 15}, {QT_TR_NOOP("Fast"), 35}};

}  // namespace

QuranTables::QuranTables(QObject* parent) : QObject(parent) {}

QVariantList QuranTables::waqfSigns() const {
  QVariantList list;
  for (const WaqfSign& s : WaqfSigns::all()) {
    list.append(QVariantMap{{QStringLiteral("sign"), QString(s.sign)},
                            {QStringLiteral("label"), s.label},
                            {QStringLiteral("meaning"), s.meaning},
                            {QStringLiteral("color"), s.color}});
  }
  return list;
}

QVariantList QuranTables::palette() const {
  QVariantList list;
  for (QRgb argb : kPalette) {
    list.append(QVariantMap{{QStringLiteral("color"), QColor::fromRgba(argb)},
                            {QStringLiteral("argb"), static_cast<qint64>(argb)}});
  }
  return list;
}

QVariantList QuranTables::colorPresets() const {
  QVariantList list;
  for (const ReaderColorPreset& p : ReaderColorPresets::all()) {
    list.append(QVariantMap{{QStringLiteral("id"), p.id},
                            {QStringLiteral("label"), p.label},
                            {QStringLiteral("textColor"), p.textColor},
                            {QStringLiteral("backgroundColor"), p.backgroundColor},
                            {QStringLiteral("accentColor"), p.accentColor}});
  }
  return list;
}

QVariantList QuranTables::speedPresets() const {
  QVariantList list;
  for (const SpeedPreset& s : kSpeeds) {
    list.append(QVariantMap{{QStringLiteral("label"), QuranTables::tr(s.label)}, {QStringLiteral("speed"), s.speed}});
  }
  return list;
}

QString QuranTables::basmala() const { return basmalaText(); }

QColor QuranTables::waqfColorFor(const QString& sign, const QVariantMap& userColors) const {
  return WaqfSigns::colorFor(sign, waqfColorMapFromVariant(userColors));
}

bool QuranTables::isPresetSpeed(double speed) const {
  return std::any_of(std::begin(kSpeeds), std::end(kSpeeds), [&](const SpeedPreset& s) { return s.speed == speed; });
}

double QuranTables::clampSpeed(double speed) const { return std::clamp(speed, 1.0, 50.0); }

QString QuranTables::formatRemaining(int seconds) const { return kaltor::formatRemaining(seconds); }

}  // namespace kaltor
