// The reader's appearance and behaviour: font, size, colour preset,
// autoscroll speed, waqf-sign colours and juz mode.
#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace kaltor {

// Sign character -> 32-bit ARGB colour; only the signs the user recoloured.
using WaqfColorMap = QMap<QString, quint32>;

// The map as QML holds it (sign -> number) and back. Values that are not a
// 32-bit ARGB number are dropped.
WaqfColorMap waqfColorMapFromVariant(const QVariantMap& colors);
QVariantMap waqfColorMapToVariant(const WaqfColorMap& colors);

struct QuranReaderSettings {
  static constexpr double kMinFontSize = 16.0;
  static constexpr double kMaxFontSize = 42.0;
  static constexpr double kDefaultFontSize = 26.0;

  QString fontId = QStringLiteral("me_quran");
  double fontSize = kDefaultFontSize;
  QString colorPresetId = QStringLiteral("classic");
  std::optional<double> autoscrollSpeed;  // px/s; above 0 when present
  bool waqfColorsEnabled = true;
  WaqfColorMap waqfSignColors;
  bool juzMode = false;

  // A copy with the given fields replaced (a speed cannot be cleared here).
  QuranReaderSettings copyWith(std::optional<double> speed = std::nullopt,
                               std::optional<bool> waqfEnabled = std::nullopt,
                               std::optional<WaqfColorMap> waqfColors = std::nullopt) const;

  static double clampFontSize(double size);

  bool operator==(const QuranReaderSettings&) const = default;
};

}  // namespace kaltor
