/*
 * Connects the process to its surroundings: a console for its output, its command line as UTF-8
 * and the thread's message queue. The functions share no state; argument reading relies on the
 * text conversion, and the message source is a parameter so that a scripted one can replace it.
 */
#include "utils.h"

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

#include "ui_engine.h"

namespace kaltor {

void OpenOutputConsole() {
  // Fails when the process already has a console; the streams then stay as they are.
  if (!AllocConsole()) return;

  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
    _dup2(_fileno(stdout), 1);
  }
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
    _dup2(_fileno(stdout), 2);
  }
  std::ios::sync_with_stdio();
  UiEngineResyncOutputStreams();
}

std::vector<std::string> ReadCommandLineArguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return {};

  std::vector<std::string> utf8_arguments;
  // Index 0 is the program name.
  for (int i = 1; i < count; ++i) {
    utf8_arguments.push_back(Utf16ToUtf8(arguments[i]));
  }
  LocalFree(arguments);
  return utf8_arguments;
}

std::string Utf16ToUtf8(const wchar_t* utf16) {
  if (!utf16) return std::string();

  // With the terminator; 0 when the text is not valid UTF-16.
  const int target_length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, -1, nullptr, 0, nullptr, nullptr);
  // A length of 1 is the terminator alone, so the text was empty.
  if (target_length <= 1) return std::string();

  const int input_length = static_cast<int>(std::wcslen(utf16));
  std::string utf8(static_cast<size_t>(target_length - 1), '\0');
  // The explicit input length leaves out the terminator, so the output fits target_length - 1
  // bytes exactly.
  const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, input_length, utf8.data(),
                                            target_length - 1, nullptr, nullptr);
  if (converted == 0) return std::string();
  return utf8;
}

void RunMessageLoop(GetMessageFunction get_message) {
  MSG message;
  // GetMessageW gives 0 for the quit message and -1 on failure.
  while (get_message(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace kaltor
