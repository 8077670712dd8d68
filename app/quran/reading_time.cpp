#include "quran/reading_time.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

namespace kaltor {

std::optional<qint64> estimateTimeRemaining(const ReadingProgress& p) {
  if (!p.tracked || !p.hasPosition || p.maxExtent <= 0) return std::nullopt;
  // Less than a pixel left is the end: the offset is fractional and the
  // view may stop a fraction short of its extent.
  const double remaining = p.maxExtent - p.offset;
  if (remaining < 1) return std::nullopt;
  const double elapsed = static_cast<double>(p.elapsedMs) / 1000.0;
  if (elapsed < 3) return std::nullopt;
  const double scrolled = p.offset - p.startOffset;
  if (scrolled < 1) return std::nullopt;
  const double seconds = elapsed / scrolled * remaining;
  if (!std::isfinite(seconds) || seconds > 36000) return std::nullopt;
  // Nothing left to show once it rounds to no time at all ("0s").
  const qint64 whole = std::llround(seconds);
  if (whole < 1) return std::nullopt;
  return whole;
}

QString formatRemaining(qint64 seconds) {
  const qint64 h = seconds / 3600;
  const qint64 m = seconds / 60;
  if (h > 0) return QCoreApplication::translate("ReadingTime", "%1h %2m").arg(h).arg(m % 60);
  if (m < 1) return QCoreApplication::translate("ReadingTime", "%1s").arg(seconds);
  return QCoreApplication::translate("ReadingTime", "%1m %2s").arg(m).arg(seconds % 60);
}

double readingProgress(bool hasPosition, double offset, double maxExtent) {
  if (!hasPosition || maxExtent <= 0) return 0;
  return std::clamp(offset / maxExtent, 0.0, 1.0);
}

}  // namespace kaltor
