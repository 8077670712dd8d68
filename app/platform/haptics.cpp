#include "platform/haptics.h"

namespace kaltor {

void DesktopHaptics::pulse(Pulse) {}

}  // namespace kaltor
