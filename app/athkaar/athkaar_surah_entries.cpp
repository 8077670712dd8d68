/*
 * Turns stored entry texts into catalogue surahs with an optional verse, keeping their order and
 * any duplicates. For example, "018_al_kahf;10" resolves to surah 18 and is labelled "Al Kahf
 * (v.10)".
 */
#include "athkaar/athkaar_surah_entries.h"

namespace kaltor {

QString AthkaarSurahEntry::label() const {
  if (!verse) return surah.displayName;
  return QStringLiteral("%1 (v.%2)").arg(surah.displayName).arg(*verse);
}

QList<AthkaarSurahEntry> resolveAthkaarSurahEntries(const QStringList& entries) {
  QList<AthkaarSurahEntry> resolved;
  for (const QString& entry : entries) {
    const SurahRequest request = parseSurahRequest(entry);
    std::optional<SurahInfo> surah = SurahCatalog::byFileName(request.fileName);
    if (!surah) continue;
    resolved.append(AthkaarSurahEntry{entry, std::move(*surah), request.verse});
  }
  return resolved;
}

}  // namespace kaltor
