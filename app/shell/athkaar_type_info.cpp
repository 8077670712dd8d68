/*
 * Translates between AthkaarType and the plain ints and strings that QML handles. Each int from
 * QML first goes through athkaarTypeFromIndex, and a value that names no type yields an empty
 * string, 0 or false instead of reaching the icon table.
 */
#include "shell/athkaar_type_info.h"

#include "content/athkaar_type.h"
#include "shell/icons.h"

namespace kaltor {

char32_t athkaarTypeIcon(AthkaarType t) {
  // Indexed by the enum's numeric value, so the rows must keep the order of AthkaarType. A row too
  // many fails to compile, but a missing one leaves a zero entry at the end.
  static constexpr std::array<Icons::Name, kAllAthkaarTypes.size()> icons = {
      Icons::SelfImprovement,    // athkaar
      Icons::WbSunny,            // morning
      Icons::NightsStay,         // evening
      Icons::MenuBook,           // read Quran
      Icons::Schedule,           // after Zohr
      Icons::Schedule,           // after Asr
      Icons::Bedtime,            // after Esha
      Icons::VolunteerActivism,  // duas
      Icons::Explore,            // kibla
      Icons::Mosque,             // prayer times
  };
  return static_cast<char32_t>(icons[static_cast<size_t>(t)]);
}

QString AthkaarTypeInfo::key(int value) const {
  auto t = athkaarTypeFromIndex(value);
  return t ? athkaarTypeKey(*t) : QString();
}

QString AthkaarTypeInfo::label(int value) const {
  auto t = athkaarTypeFromIndex(value);
  return t ? athkaarTypeLabel(*t) : QString();
}

int AthkaarTypeInfo::icon(int value) const {
  auto t = athkaarTypeFromIndex(value);
  return t ? static_cast<int>(athkaarTypeIcon(*t)) : 0;
}

int AthkaarTypeInfo::fromKey(const QString& key) const {
  auto t = athkaarTypeFromKey(key);
  // The key's enum number, the same int that key(), label() and icon() take.
  return t ? static_cast<int>(*t) : -1;
}

bool AthkaarTypeInfo::isDestination(int value) const {
  auto t = athkaarTypeFromIndex(value);
  return t && isHomeDestination(*t);
}

QList<int> AthkaarTypeInfo::destinations() const {
  QList<int> out;
  for (AthkaarType t : kHomeDestinations) out << static_cast<int>(t);
  return out;
}

QList<int> AthkaarTypeInfo::categories() const { return {Morning, Evening, AfterZohr, AfterAsr, AfterEsha}; }

}  // namespace kaltor
