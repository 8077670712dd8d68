// The surah entries of an athkaar category resolved against the surah
// catalogue: entries that name no known surah are left out.
#pragma once

#include "content/surah_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kaltor {

struct AthkaarSurahEntry {
  QString entry;  // the entry text exactly as stored
  SurahInfo surah;
  std::optional<int> verse;

  // The display name, followed by " (v.N)" when the entry names a verse.
  QString label() const;
};

QList<AthkaarSurahEntry> resolveAthkaarSurahEntries(const QStringList& entries);

}  // namespace kaltor
