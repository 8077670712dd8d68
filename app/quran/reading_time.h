// The estimate of the reading time left on a page, from the pace since the
// first scroll, and its short text ("1h 2m", "2m 5s", "45s").
#pragma once

#include <QString>

#include <optional>

namespace kaltor {

struct ReadingProgress {
  bool tracked = false;      // a reading start was taken
  bool hasPosition = false;  // the page has a scroll offset
  double offset = 0;
  double maxExtent = 0;
  qint64 elapsedMs = 0;    // since the reading start
  double startOffset = 0;  // offset at the reading start
};

// Whole seconds left, or none (not tracked, under a pixel or half a second
// left, under 3 s or 1 px of reading, or over 10 hours).
std::optional<qint64> estimateTimeRemaining(const ReadingProgress& progress);
QString formatRemaining(qint64 seconds);
// offset / maxExtent clamped to 0..1; 0 without a positive extent.
double readingProgress(bool hasPosition, double offset, double maxExtent);

}  // namespace kaltor
