/*
 * Appends event lines to a log file and turns raw values into text fit for one. Log opens and
 * closes the file on each call, so no state is kept between calls, and a line is dropped when the
 * file cannot be opened.
 */
#include "stub_log.h"

#include <cstdio>
#include <vector>

namespace kaltor::stub {

void Log(const std::string& line) {
  wchar_t path[MAX_PATH * 2];
  // On success the length leaves out the terminator; when path is too small it is the needed size
  // instead, hence the upper bound.
  const DWORD length = GetEnvironmentVariableW(L"KALTOR_STUB_LOG", path, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return;
  // Append access puts each write at the end of the file, and the share modes let other writers
  // have it open too.
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // Milliseconds since the process started, to see where a slow run waits.
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // FILETIME counts 100 ns units, so a difference of 25000000 is logged as ms=2500.
  const std::string text = line + " ms=" + std::to_string((ticks(now) - ticks(created)) / 10000) + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

std::string Hex(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned type keeps both digit indexes within 0 to 15 for bytes above 0x7f.
  for (unsigned char byte : text) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xF]);
  }
  return hex;
}

std::string HandleText(const void* handle) {
  char text[32];
  std::snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
  return text;
}

std::string Environment(const char* name) {
  const DWORD length = GetEnvironmentVariableA(name, nullptr, 0);
  if (length == 0) return std::string();
  std::vector<char> value(length);
  GetEnvironmentVariableA(name, value.data(), length);
  return std::string(value.data());
}

}  // namespace kaltor::stub
