/*
 * Splits a verse into plain runs and single pause signs, and picks a colour for each sign.
 * buildVerseSpans walks the text once, asks isSign about each character and takes the colour from
 * colorFor, which falls back on the table in all(). isSign tests code points directly, so a sign
 * added to the table must be added there too.
 */
#include "quran/waqf_signs.h"

#include <QCoreApplication>

namespace kaltor {

const QList<WaqfSign>& WaqfSigns::all() {
  // Built on the first call and kept, so the labels stay in the language whose translator was
  // installed then.
  static const QList<WaqfSign> signs{
      {QChar(0x06D6), QCoreApplication::translate("WaqfSigns", "Salla (صلى)"),
       QCoreApplication::translate("WaqfSigns", "Continue reading — do not stop here"), QColor(0x42A5F5)},
      {QChar(0x06D7), QCoreApplication::translate("WaqfSigns", "Qala (قلى)"),
       QCoreApplication::translate("WaqfSigns", "Stop preferred — better to pause here"), QColor(0xEF5350)},
      {QChar(0x06D8), QCoreApplication::translate("WaqfSigns", "Meem (مـ)"),
       QCoreApplication::translate("WaqfSigns", "Compulsory stop — you must stop here"), QColor(0xE53935)},
      {QChar(0x06D9), QCoreApplication::translate("WaqfSigns", "Laa (لا)"),
       QCoreApplication::translate("WaqfSigns", "Do not stop — keep reading"), QColor(0x66BB6A)},
      {QChar(0x06DA), QCoreApplication::translate("WaqfSigns", "Jeem (ج)"),
       QCoreApplication::translate("WaqfSigns", "Permissible stop — you may pause here"), QColor(0xFFA726)},
      {QChar(0x06DB), QCoreApplication::translate("WaqfSigns", "Three dots (∴)"),
       QCoreApplication::translate("WaqfSigns", "Embracing stop — stop at one of two places"), QColor(0x26C6DA)},
      {QChar(0x06DE), QCoreApplication::translate("WaqfSigns", "Rub El Hizb (۞)"),
       QCoreApplication::translate("WaqfSigns", "Section / Juz marker"), QColor(0xAB47BC)},
  };
  return signs;
}

bool WaqfSigns::isSign(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x06D6 && u <= 0x06DB) || u == 0x06DE;
}

QColor WaqfSigns::colorFor(const QString& sign, const WaqfColorMap& userColors) {
  const auto it = userColors.constFind(sign);
  if (it != userColors.constEnd()) return QColor::fromRgba(it.value());
  for (const WaqfSign& row : all()) {
    // The size test comes first because at(0) needs a non-empty string; a longer key matches no
    // row and gets the grey.
    if (sign.size() == 1 && row.sign == sign.at(0)) return row.color;
  }
  return fallbackColor();
}

QList<VerseSpan> buildVerseSpans(const QString& verse, bool waqfColorsEnabled, const WaqfColorMap& userColors) {
  QList<VerseSpan> spans;
  const int length = static_cast<int>(verse.size());
  if (length == 0) return spans;
  if (!waqfColorsEnabled) {
    spans.append({0, length, false, {}});
    return spans;
  }
  int runStart = 0;
  for (int i = 0; i < length; ++i) {
    const QChar c = verse.at(i);
    if (!WaqfSigns::isSign(c)) continue;
    // Skipped when a sign opens the verse or follows another sign, so no empty span arises. Two
    // letters, a sign and two letters give {0, 2}, {2, 1} and {3, 2}.
    if (i > runStart) spans.append({runStart, i - runStart, false, {}});
    spans.append({i, 1, true, WaqfSigns::colorFor(QString(c), userColors)});
    runStart = i + 1;
  }
  if (length > runStart) spans.append({runStart, length - runStart, false, {}});
  return spans;
}

}  // namespace kaltor
