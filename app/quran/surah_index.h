// The surah index: the search filter and the list with juz headers.
#pragma once

#include "content/surah_catalog.h"

#include <QList>
#include <QString>

namespace kaltor {

struct SurahIndexItem {
  bool isHeader = false;
  int juz = 0;      // headers: the juz of the surahs below
  SurahInfo surah;  // surah rows
};

class SurahIndex {
 public:
  // The query is the text trimmed and lower-cased; empty gives all. Else the
  // surahs, in order, whose display name (lower case) or number contains it.
  static QList<SurahInfo> filteredSurahs(const QList<SurahInfo>& surahs, const QString& searchText);
  static bool isSearching(const QString& searchText) { return !searchText.trimmed().isEmpty(); }
  // While searching the surahs alone; otherwise a header before every surah
  // whose verse 1 lies in another juz than the previous surah's.
  static QList<SurahIndexItem> withJuzHeaders(const QList<SurahInfo>& surahs, bool searching);
};

}  // namespace kaltor
