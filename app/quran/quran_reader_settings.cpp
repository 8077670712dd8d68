/*
 * Converts the waqf colour map to and from the form QML holds, copies settings with chosen fields
 * replaced, and bounds the font size.
 */
#include "quran/quran_reader_settings.h"

#include <algorithm>
#include <cmath>

namespace kaltor {

WaqfColorMap waqfColorMapFromVariant(const QVariantMap& colors) {
  WaqfColorMap map;
  for (auto it = colors.constBegin(); it != colors.constEnd(); ++it) {
    bool ok = false;
    const qint64 v = it.value().toLongLong(&ok);
    // A value outside the range would wrap in the cast: 0x100000000 would become 0. Such an entry
    // is skipped and the usable ones are kept.
    if (ok && v >= 0 && v <= 0xFFFFFFFFLL) map.insert(it.key(), static_cast<quint32>(v));
  }
  return map;
}

QVariantMap waqfColorMapToVariant(const WaqfColorMap& colors) {
  QVariantMap map;
  for (auto it = colors.constBegin(); it != colors.constEnd(); ++it)
    map.insert(it.key(), static_cast<qint64>(it.value()));
  return map;
}

QuranReaderSettings QuranReaderSettings::copyWith(std::optional<double> speed, std::optional<bool> waqfEnabled,
                                                  std::optional<WaqfColorMap> waqfColors) const {
  QuranReaderSettings copy = *this;
  if (speed) copy.autoscrollSpeed = speed;
  if (waqfEnabled) copy.waqfColorsEnabled = *waqfEnabled;
  if (waqfColors) copy.waqfSignColors = *waqfColors;
  return copy;
}

double QuranReaderSettings::clampFontSize(double size) {
  // Both comparisons in std::clamp are false for NaN, so it would come back unchanged.
  if (std::isnan(size)) return kDefaultFontSize;
  return std::clamp(size, kMinFontSize, kMaxFontSize);
}

}  // namespace kaltor
