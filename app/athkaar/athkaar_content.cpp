/*
 * Builds one shared empty content on first use and fills every slot of a new map with it, so a
 * lookup never yields null.
 */
#include "athkaar/athkaar_content.h"

namespace kaltor {

AthkaarContentPtr emptyAthkaarContent() {
  static const AthkaarContentPtr empty = std::make_shared<const AthkaarContent>();
  return empty;
}

AthkaarContentMap::AthkaarContentMap() { slots_.fill(emptyAthkaarContent()); }

void AthkaarContentMap::set(AthkaarType type, AthkaarContentPtr content) {
  slots_[static_cast<size_t>(type)] = content ? std::move(content) : emptyAthkaarContent();
}

}  // namespace kaltor
