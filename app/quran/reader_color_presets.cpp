/*
 * Keeps the reader's colour schemes in one shared list and finds a scheme by its stored id. byId
 * first passes the id through canonicalId and then searches the list, so a retired id still finds
 * its successor. The list is built at the first call and never changed, which keeps the references
 * handed out valid.
 */
#include "quran/reader_color_presets.h"

#include <QCoreApplication>

namespace kaltor {

const QList<ReaderColorPreset>& ReaderColorPresets::all() {
  // Colours follow the field order: text, background, accent, marker, bookmark. Labels are
  // translated only at the first call, so a translator has to be installed before it.
  static const QList<ReaderColorPreset> presets{
      {QStringLiteral("classic"), QCoreApplication::translate("ReaderColorPresets", "Classic"), QColor(0x1A1A1A),
       QColor(0xF5F0E6), QColor(0x5C5C5C), QColor(0x1B5E20), QColor(0x0D47A1)},
      {QStringLiteral("dark"), QCoreApplication::translate("ReaderColorPresets", "Dark"), QColor(0xE8E8E8),
       QColor(0x1E1E1E), QColor(0xB0B0B0), QColor(0xA5D6A7), QColor(0x64B5F6)},
      {QStringLiteral("sepia"), QCoreApplication::translate("ReaderColorPresets", "Sepia"), QColor(0x3E2723),
       QColor(0xF4ECD8), QColor(0x5D4037), QColor(0x4E342E), QColor(0x1565C0)},
      {QStringLiteral("night"), QCoreApplication::translate("ReaderColorPresets", "Night"), QColor(0xE0E0E0),
       QColor(0x0D1117), QColor(0x8B949E), QColor(0x90CAF9), QColor(0x64B5F6)},
      {QStringLiteral("forest"), QCoreApplication::translate("ReaderColorPresets", "Forest"), QColor(0x1B2E1B),
       QColor(0xE8F5E9), QColor(0x2E7D32), QColor(0x1B5E20), QColor(0x0D47A1)},
      {QStringLiteral("ocean"), QCoreApplication::translate("ReaderColorPresets", "Ocean"), QColor(0x0D1B2A),
       QColor(0xE3F2FD), QColor(0x1565C0), QColor(0x0D47A1), QColor(0x00695C)},
  };
  return presets;
}

QString ReaderColorPresets::canonicalId(const QString& id) {
  return id == QLatin1String("cream") ? QStringLiteral("ocean") : id;
}

const ReaderColorPreset& ReaderColorPresets::byId(const QString& id) {
  const QString wanted = canonicalId(id);
  for (const ReaderColorPreset& preset : all()) {
    if (preset.id == wanted) return preset;
  }
  // The fallback goes by position: "classic" has to stay the first entry.
  return all().first();
}

}  // namespace kaltor
