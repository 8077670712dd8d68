// The call log shared by the stub engine, the stub plug-ins and the recording
// DWM library: one line per event, appended to the file named by
// KALTOR_STUB_LOG (nothing is written when it is unset).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace kaltor::stub {

void Log(const std::string& line);

// Lower-case hex of the bytes of text (so any byte sequence logs safely).
std::string Hex(const std::string& text);
std::string HandleText(const void* handle);

// An environment variable as UTF-8; empty when unset.
std::string Environment(const char* name);

}  // namespace kaltor::stub
