// The text of one verse paragraph: every verse followed by a separator, its
// number marker and a separator again, with the ranges that are drawn in
// their own style. All offsets are UTF-16 indices into `text`.
#pragma once

#include "quran/quran_reader_settings.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace kaltor {

struct VerseMarker {
  int start = 0;
  int length = 0;
  int verseNumber = 0;  // the number printed in the marker
};

struct SignRange {
  int start = 0;
  QColor color;
};

struct VerseParagraph {
  QString text;
  // verseStarts[k] is where verse k + 1 begins; the last entry is the length.
  QList<int> verseStarts;
  QList<VerseMarker> markers;
  QList<SignRange> signs;  // each one unit long

  static VerseParagraph compose(const QStringList& verses, int verseNumberOffset, bool waqfColorsEnabled,
                                const WaqfColorMap& userColors);

  // The signs of the text with their colours; none when colouring is off.
  QList<SignRange> colouredSigns(bool waqfColorsEnabled, const WaqfColorMap& userColors) const;

  // LRM, three spaces, LRM.
  static QString separator();
  // Four spaces, LRM, the number, LRM, four spaces.
  static QString markerText(int number);
  int verseCount() const { return static_cast<int>(markers.size()); }
  // The 1-based verse (position in the paragraph) that holds the offset:
  // the smallest i with offset < verseStarts[i], or count + 1 past the end.
  int verseAt(int offset) const;
};

// Entry 0 is 0; entry k adds the length of verse k, 20 and the digits of
// verseNumberOffset + k.
QList<int> verseCharOffsets(const QStringList& verses, int verseNumberOffset);
// The smallest i in 1..N with position < offsets[i], else N + 1.
int verseForPosition(const QList<int>& offsets, int position);

}  // namespace kaltor
