#include "quran/quran_reader_settings.h"

#include <algorithm>
#include <cmath>

namespace kaltor {

QuranReaderSettings QuranReaderSettings::copyWith(std::optional<double> speed, std::optional<bool> waqfEnabled,
                                                  std::optional<WaqfColorMap> waqfColors) const {
  QuranReaderSettings copy = *this;
  if (speed) copy.autoscrollSpeed = speed;
  if (waqfEnabled) copy.waqfColorsEnabled = *waqfEnabled;
  if (waqfColors) copy.waqfSignColors = *waqfColors;
  return copy;
}

double QuranReaderSettings::clampFontSize(double size) {
  if (std::isnan(size)) return kDefaultFontSize;
  return std::clamp(size, kMinFontSize, kMaxFontSize);
}

}  // namespace kaltor
