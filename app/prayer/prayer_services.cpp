/*
 * Keeps one process-wide copy of the service pointers; until install is called, they are all null.
 */
#include "prayer/prayer_services.h"

namespace kaltor {

namespace {
PrayerServices& current() {
  static PrayerServices services;
  return services;
}
}  // namespace

void PrayerServices::install(const PrayerServices& services) { current() = services; }
const PrayerServices& PrayerServices::installed() { return current(); }

}  // namespace kaltor
