/*
 * Reads the system's local time afresh at each call.
 */
#include "platform/clock.h"

namespace kaltor {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

}  // namespace kaltor
