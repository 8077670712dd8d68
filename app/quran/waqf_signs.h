// The seven waqf (pause) signs, their colours, and the split of a verse into
// runs of plain text and single coloured signs.
#pragma once

#include "quran/quran_reader_settings.h"

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>

namespace kaltor {

struct WaqfSign {
  QChar sign;
  QString label;
  QString meaning;
  QColor color;
};

// A piece of one verse: [start, start + length) in UTF-16 units. A sign piece
// holds exactly one sign and carries its colour.
struct VerseSpan {
  int start = 0;
  int length = 0;
  bool isSign = false;
  QColor color;
  bool operator==(const VerseSpan&) const = default;
};

class WaqfSigns {
 public:
  static const QList<WaqfSign>& all();
  static bool isSign(QChar c);
  static QColor fallbackColor() { return QColor(0x9E9E9E); }
  // The user's colour for the sign when set (alpha included), else the
  // table's, else the fallback grey.
  static QColor colorFor(const QString& sign, const WaqfColorMap& userColors);
};

// Colours off: one span of the whole verse. On: runs of non-sign units and
// one span per sign. The spans always join to the verse; an empty verse
// gives no span.
QList<VerseSpan> buildVerseSpans(const QString& verse, bool waqfColorsEnabled, const WaqfColorMap& userColors);

}  // namespace kaltor
