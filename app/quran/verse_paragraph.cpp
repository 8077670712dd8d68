/*
 * Joins verses into one text and notes where the verses, number markers and coloured signs lie in
 * it. compose() builds the text and its offsets together, while verseCharOffsets() works the
 * offsets out from the verse lengths alone. verseForPosition() turns an offset back into a verse,
 * so both calculations must agree to the character.
 */
#include "quran/verse_paragraph.h"

#include "quran/waqf_signs.h"

#include <QHash>

#include <algorithm>

namespace kaltor {
namespace {

constexpr QChar kLrm(0x200E);

int digitCount(int n) { return static_cast<int>(QString::number(n).size()); }

}  // namespace

QString VerseParagraph::separator() { return QString(kLrm) + QStringLiteral("   ") + QString(kLrm); }

QString VerseParagraph::markerText(int number) {
  return QStringLiteral("    ") + QString(kLrm) + QString::number(number) + QString(kLrm) + QStringLiteral("    ");
}

VerseParagraph VerseParagraph::compose(const QStringList& verses, int verseNumberOffset, bool waqfColorsEnabled,
                                       const WaqfColorMap& userColors) {
  VerseParagraph p;
  const QString sep = separator();
  qsizetype total = 0;
  for (const QString& v : verses) total += v.size() + 30;
  p.text.reserve(total);
  p.verseStarts.reserve(verses.size() + 1);
  p.verseStarts.append(0);
  for (qsizetype i = 0; i < verses.size(); ++i) {
    const QString& verse = verses[i];
    const int n = verseNumberOffset + static_cast<int>(i) + 1;
    p.text += verse;
    p.text += sep;
    const QString marker = markerText(n);
    // Must come before the marker is appended: the text's size is then the marker's start. The
    // range takes in the spaces and LRMs around the number.
    p.markers.append({static_cast<int>(p.text.size()), static_cast<int>(marker.size()), n});
    p.text += marker;
    p.text += sep;
    p.verseStarts.append(static_cast<int>(p.text.size()));
  }
  p.signs = p.colouredSigns(waqfColorsEnabled, userColors);
  return p;
}

QList<SignRange> VerseParagraph::colouredSigns(bool waqfColorsEnabled, const WaqfColorMap& userColors) const {
  QList<SignRange> out;
  if (!waqfColorsEnabled) return out;
  // Separators and markers hold no signs, so the whole text can be walked.
  QHash<QChar, QColor> colours;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (!WaqfSigns::isSign(c)) continue;
    auto it = colours.constFind(c);
    // The colour is looked up once per distinct sign and reused for its later occurrences.
    if (it == colours.constEnd()) it = colours.insert(c, WaqfSigns::colorFor(QString(c), userColors));
    out.append({i, *it});
  }
  return out;
}

int VerseParagraph::verseAt(int offset) const { return verseForPosition(verseStarts, offset); }

QList<int> verseCharOffsets(const QStringList& verses, int verseNumberOffset) {
  QList<int> offsets;
  offsets.reserve(verses.size() + 1);
  offsets.append(0);
  for (qsizetype k = 1; k <= verses.size(); ++k) {
    // The 20 is two separators of 5 and the 10 characters around a marker's number, so it must
    // change with separator() and markerText(). A verse of 9 characters numbered 7 takes 9 + 20 +
    // 1 = 30.
    offsets.append(offsets.last() + static_cast<int>(verses[k - 1].size()) + 20 +
                   digitCount(verseNumberOffset + static_cast<int>(k)));
  }
  return offsets;
}

int verseForPosition(const QList<int>& offsets, int position) {
  // offsets is ascending; find the first entry (from index 1) above position.
  if (offsets.size() < 2) return 1;
  // With offsets 0, 30, 50, position 29 gives 1, 30 gives 2 and 50 gives 3, one past the last
  // verse.
  const auto it = std::upper_bound(offsets.begin() + 1, offsets.end(), position);
  return static_cast<int>(it - offsets.begin());
}

}  // namespace kaltor
