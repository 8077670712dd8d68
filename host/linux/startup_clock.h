// Milliseconds since the process started, for start-up measurements.
#pragma once

namespace kaltor_host {

// Takes the fallback reference point; call it first thing in main.
void markMainEntered();

// Time since the kernel started the process (from /proc/self/stat), or since
// markMainEntered when that cannot be read.
double millisecondsSinceProcessStart();

}  // namespace kaltor_host
