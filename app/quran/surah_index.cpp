/*
 * Narrows the surahs to those matching a query and turns a list of them into rows, with a header
 * wherever the juz of verse 1 changes.
 */
#include "quran/surah_index.h"

namespace kaltor {

QList<SurahInfo> SurahIndex::filteredSurahs(const QList<SurahInfo>& surahs, const QString& searchText) {
  const QString query = searchText.trimmed().toLower();
  if (query.isEmpty()) return surahs;
  QList<SurahInfo> result;
  for (const SurahInfo& s : surahs) {
    // A number matches on any part of it: "14" finds 14 and 114.
    if (s.displayName.toLower().contains(query) || QString::number(s.number).contains(query)) result.append(s);
  }
  return result;
}

QList<SurahIndexItem> SurahIndex::withJuzHeaders(const QList<SurahInfo>& surahs, bool searching) {
  QList<SurahIndexItem> items;
  // Juz count from 1, so 0 gives the first surah a header.
  int previousJuz = 0;
  for (const SurahInfo& s : surahs) {
    if (!searching) {
      const int juz = SurahCatalog::juzOf(s.number, 1);
      if (juz != previousJuz) items.append({true, juz, {}});
      previousJuz = juz;
    }
    items.append({false, 0, s});
  }
  return items;
}

}  // namespace kaltor
