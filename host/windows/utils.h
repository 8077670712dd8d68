// Process-level helpers of the host: console output, command-line arguments,
// text conversion and the message loop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kaltor {

// Opens a new console and points standard output and error at it.
void OpenOutputConsole();

// The program's arguments after the program name, as UTF-8 texts in order. An
// argument that cannot be converted becomes the empty text.
std::vector<std::string> ReadCommandLineArguments();

// The UTF-8 form of a UTF-16 text; empty for a null text or one that is not
// valid UTF-16 (for example an unpaired surrogate).
std::string Utf16ToUtf8(const wchar_t* utf16);

using GetMessageFunction = BOOL(WINAPI*)(LPMSG message, HWND window, UINT first, UINT last);

// Gets, translates and dispatches the thread's messages until the quit message
// arrives or getting a message fails.
void RunMessageLoop(GetMessageFunction get_message = &GetMessageW);

}  // namespace kaltor
