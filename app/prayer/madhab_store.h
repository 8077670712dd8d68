// The Asr madhab choice, kept in the preference store under
// `prayer_times_madhab` as "hanafi" or "shafi".
#pragma once

#include <QString>

#include <optional>

#include "prayer/prayer_calculator.h"

namespace kaltor {

class PreferenceStore;

class MadhabStore {
 public:
  static inline const QString kKey = QStringLiteral("prayer_times_madhab");

  // `store` may be none: then nothing is read and every save fails.
  explicit MadhabStore(PreferenceStore* store) : store_(store) {}

  // Shafi only when the stored text is exactly "shafi"; anything else, or
  // nothing stored, is Hanafi.
  AsrMadhab load() const;
  // Writes "shafi" or "hanafi"; false when the write failed.
  bool save(AsrMadhab madhab);

  static QString keyOf(AsrMadhab madhab);
  static QString labelOf(AsrMadhab madhab);  // "Hanafi" / "Shafi"

 private:
  PreferenceStore* store_;
};

}  // namespace kaltor
