#include "startup_clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <time.h>
#include <unistd.h>

namespace kaltor_host {
namespace {

std::chrono::steady_clock::time_point mainEntered = std::chrono::steady_clock::now();

// Field 22 of /proc/self/stat: start time in clock ticks after boot. The
// command name (field 2) may hold spaces and parentheses, so count from the
// last ')'.
bool processStartSeconds(double* seconds) {
  FILE* file = std::fopen("/proc/self/stat", "r");
  if (!file) return false;
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  buffer[n] = '\0';
  const char* p = std::strrchr(buffer, ')');
  if (!p) return false;
  ++p;
  // After ')' come fields 3.. separated by spaces; field 22 is the 20th.
  for (int field = 3; field < 22; ++field) {
    p = std::strchr(p + 1, ' ');
    if (!p) return false;
  }
  char* end = nullptr;
  const unsigned long long ticks = std::strtoull(p + 1, &end, 10);
  const long perSecond = sysconf(_SC_CLK_TCK);
  if (end == p + 1 || perSecond <= 0) return false;
  *seconds = static_cast<double>(ticks) / static_cast<double>(perSecond);
  return true;
}

}  // namespace

void markMainEntered() { mainEntered = std::chrono::steady_clock::now(); }

double millisecondsSinceProcessStart() {
  double started = 0;
  timespec now{};
  if (processStartSeconds(&started) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    const double elapsed = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
    if (elapsed >= 0) return elapsed * 1000.0;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainEntered).count();
}

}  // namespace kaltor_host
