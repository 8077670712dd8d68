/*
 * Maps the Asr choice to its stored text and its label, and reads the text back through the same
 * key.
 */
#include "prayer/madhab_store.h"

#include "platform/preference_store.h"

namespace kaltor {

AsrMadhab MadhabStore::load() const {
  if (!store_) return AsrMadhab::hanafi;
  const auto text = store_->getString(kKey);
  return text && *text == QLatin1String("shafi") ? AsrMadhab::shafi : AsrMadhab::hanafi;
}

bool MadhabStore::save(AsrMadhab madhab) {
  if (!store_) return false;
  return store_->setString(kKey, keyOf(madhab));
}

// load() looks for this exact "shafi", so renaming it in one place alone makes a saved Shafi read
// back as Hanafi.
QString MadhabStore::keyOf(AsrMadhab madhab) {
  return madhab == AsrMadhab::shafi ? QStringLiteral("shafi") : QStringLiteral("hanafi");
}

QString MadhabStore::labelOf(AsrMadhab madhab) {
  return madhab == AsrMadhab::shafi ? QStringLiteral("Shafi") : QStringLiteral("Hanafi");
}

}  // namespace kaltor
