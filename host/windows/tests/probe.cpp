// Windows-side helper of the wine tests.
//   probe launch [--dpi N] [--theme V|absent|text] -- PROGRAM [ARG...]
//       sets the display DPI and the app theme for the current user, starts
//       PROGRAM with the arguments (\uXXXX in an argument is one UTF-16 code
//       unit, so unpaired surrogates can be passed) and exits with its exit code.
//   probe resources FILE
//       prints the version strings, the icon group 101 and the manifest of FILE.
//   probe loop
//       checks when the host's message loop stops; non-zero exit on a failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "utils.h"

namespace {

constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::string Utf8(const std::wstring& text) {
  // WideCharToMultiByte fails on a length of 0, so the empty text is answered before the measuring
  // call and the filling call.
  if (text.empty()) return std::string();
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// Decodes \uXXXX escapes; everything else is taken as it is.
std::wstring Unescape(const std::wstring& text) {
  std::wstring result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 5 < text.size() && text[i + 1] == L'u') {
      result.push_back(static_cast<wchar_t>(std::wcstoul(text.substr(i + 2, 4).c_str(), nullptr, 16)));
      i += 5;
    } else {
      result.push_back(text[i]);
    }
  }
  return result;
}

// Quotes an argument so that CommandLineToArgvW gives it back unchanged.
std::wstring Quote(const std::wstring& argument) {
  // Backslashes are literal unless a quote follows, so a text like C:\dir needs no quoting. The
  // empty argument does, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  // Length of the current run of backslashes. They are held back because their number in the
  // output depends on the character that follows.
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote the run is doubled and one more backslash escapes the quote, so one backslash
    // and a quote become three backslashes and a quote. Before other characters the run is copied
    // as it is.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // A run at the end stands before the closing quote and is doubled, or it would escape that quote
  // and join the next argument to this one.
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

bool SetDword(const wchar_t* key_name, const wchar_t* value_name, DWORD value) {
  HKEY key = nullptr;
  // Opens the key or creates it when absent, so the setting also works in a fresh user profile.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_name, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const bool ok = RegSetValueExW(key, value_name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
                  ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// Puts AppsUseLightTheme into one of three states: removed, stored with the wrong type, or stored
// as a number. The first two let a test cover what ApplyTitleBarTheme does when its read as a
// 32-bit number fails.
bool SetTheme(const std::wstring& value) {
  if (value == L"absent") {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
      return true;
    }
    RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
    return true;
  }
  if (value == L"text") {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      return false;
    }
    const wchar_t text[] = L"0";
    // The size counts the terminator, which a REG_SZ value is expected to include.
    const bool ok = RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                   sizeof(text)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
  }
  return SetDword(kThemeKey, L"AppsUseLightTheme", std::wcstoul(value.c_str(), nullptr, 10));
}

// Settings are written to the registry before the program starts, so it sees them from its first
// read. The exit code is the program's own, except 64 for bad usage or a setting that failed, 65
// when the program cannot start and 67 when it is ended after the time limit.
int Launch(int argc, wchar_t** argv) {
  int i = 2;
  for (; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (option == L"--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return 64;
    const std::wstring value = argv[++i];
    // Stays false for an unknown option, which therefore ends in the same error as a setting that
    // could not be written.
    bool ok = false;
    if (option == L"--dpi") {
      ok = SetDword(L"Control Panel\\Desktop", L"LogPixels", std::wcstoul(value.c_str(), nullptr, 10));
    } else if (option == L"--theme") {
      ok = SetTheme(value);
    }
    if (!ok) {
      std::fprintf(stderr, "probe: cannot apply %ls %ls\n", option.c_str(), value.c_str());
      return 64;
    }
  }
  if (i >= argc) return 64;

  std::wstring command_line = Quote(argv[i]);
  for (++i; i < argc; ++i) command_line += L" " + Quote(Unescape(argv[i]));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // Together with the TRUE for handle inheritance below, this sends the program's output to the
  // probe's own streams, where the caller can capture it.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "probe: cannot start the program (error %lu)\n", GetLastError());
    return 65;
  }
  // Reported if the exit code cannot be read.
  DWORD exit_code = 66;
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "probe: the program did not end\n");
    TerminateProcess(process.hProcess, 67);
    // TerminateProcess returns before the process is gone; without this wait the exit code could
    // still read as that of a running process.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exit_code);
}

#pragma pack(push, 2)
// The structs mirror the bytes of an icon group resource. With 2-byte packing an entry takes 14
// bytes; default alignment would pad it to 16 and every entry after the first would be read from
// the wrong offset.
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct IconGroupEntry {
  // One byte cannot hold 256, so icon files store 0 for that size; the PNG header printed by
  // Resources shows the real one.
  BYTE width;
  BYTE height;
  BYTE colors;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// The pointer leads into the loaded module, so it must not be freed and is valid until
// FreeLibrary. When the resource is not found, size is left untouched, which is why callers start
// it at 0.
const void* Resource(HMODULE module, const wchar_t* name, const wchar_t* type, DWORD* size) {
  HRSRC info = FindResourceW(module, name, type);
  if (!info) return nullptr;
  *size = SizeofResource(module, info);
  HGLOBAL data = LoadResource(module, info);
  return data ? LockResource(data) : nullptr;
}

// PNG stores numbers with the high byte first: 00 00 01 00 gives 256. Building the value by shifts
// also avoids an unaligned read.
unsigned ReadBigEndian(const unsigned char* bytes) {
  return (unsigned(bytes[0]) << 24) | (unsigned(bytes[1]) << 16) | (unsigned(bytes[2]) << 8) | unsigned(bytes[3]);
}

int Resources(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  std::vector<BYTE> version(size);
  // Missing version information is printed but does not end the run, so the icons and the manifest
  // are still listed.
  if (size == 0 || !GetFileVersionInfoW(file, 0, size, version.data())) {
    std::printf("version-info missing\n");
  } else {
    for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                               L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
      void* value = nullptr;
      UINT length = 0;
      // Strings are looked up in this one language and code page block; a key that is not found
      // there prints no line.
      const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + key;
      if (VerQueryValueW(version.data(), path.c_str(), &value, &length) && length > 0) {
        std::printf("version %s=%s\n", Utf8(key).c_str(), Utf8(static_cast<const wchar_t*>(value)).c_str());
      }
    }
  }

  // Loading as a data file runs none of the file's code, so programs can be inspected as well as
  // libraries.
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("module missing\n");
    return 1;
  }
  DWORD group_size = 0;
  const auto* group = static_cast<const BYTE*>(
      Resource(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, &group_size));
  if (group && group_size >= sizeof(IconGroupHeader)) {
    IconGroupHeader header;
    std::memcpy(&header, group, sizeof(header));
    std::printf("icon-group count=%u\n", header.count);
    for (WORD i = 0; i < header.count; ++i) {
      IconGroupEntry entry;
      // Copied out rather than cast, as the bytes need not be aligned for the struct. Entry 1
      // starts at 6 + 14 = 20.
      std::memcpy(&entry, group + sizeof(header) + i * sizeof(entry), sizeof(entry));
      DWORD image_size = 0;
      const auto* image = static_cast<const unsigned char*>(
          Resource(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3) /* RT_ICON */, &image_size));
      // Beyond the 8-byte signature, the fields printed below reach up to offset 25, so the size
      // check keeps those reads inside the image.
      const bool png = image && image_size > 26 && std::memcmp(image, "\x89PNG\r\n\x1a\n", 8) == 0;
      std::printf("icon width=%u height=%u bits=%u png=%d", entry.width, entry.height, entry.bit_count, png ? 1 : 0);
      if (png) {
        // IHDR: width, height, bit depth, colour type (6: RGBA).
        std::printf(" png-width=%u png-height=%u png-depth=%u png-colour=%u", ReadBigEndian(image + 16),
                    ReadBigEndian(image + 20), image[24], image[25]);
      }
      std::printf("\n");
    }
  }
  DWORD manifest_size = 0;
  const auto* manifest = static_cast<const char*>(
      Resource(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */, &manifest_size));
  if (manifest) {
    // The resource has no terminator to rely on, so its size sets the length.
    std::string text(manifest, manifest_size);
    // Line breaks become spaces to keep the manifest on one output line.
    for (char& c : text) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    std::printf("manifest %s\n", text.c_str());
  }
  FreeLibrary(module);
  return 0;
}

// A stand-in for GetMessageW that returns scripted results, then 0.
const std::vector<BOOL>* scripted_results = nullptr;
// The callback type has no context parameter, so the script and the call count are globals that
// Loop sets anew before each case.
size_t get_message_calls = 0;

// The zeroed message names no window, so translating and dispatching it reaches no window
// procedure. Calls past the end of the script give 0, so even a loop that ignores a failure comes
// to an end.
BOOL WINAPI ScriptedGetMessage(LPMSG message, HWND, UINT, UINT) {
  *message = MSG{};
  const size_t call = get_message_calls++;
  return call < scripted_results->size() ? (*scripted_results)[call] : 0;
}

int Loop() {
  struct Case {
    const char* name;
    std::vector<BOOL> results;
    // Counts the call that stops the loop too. For {-1, 1, 1} a loop that took -1 for a message
    // would make 4 calls instead of 1.
    size_t expected_calls;
  };
  const Case cases[] = {
      {"quit at once", {0}, 1},
      {"messages then quit", {1, 1, 1, 0}, 4},
      {"failure stops the loop", {-1, 1, 1}, 1},
      {"failure after messages", {1, 1, -1, 1}, 3},
  };
  int failures = 0;
  for (const Case& test : cases) {
    scripted_results = &test.results;
    get_message_calls = 0;
    kaltor::RunMessageLoop(&ScriptedGetMessage);
    const bool ok = get_message_calls == test.expected_calls;
    std::printf("loop %s: calls=%zu expected=%zu %s\n", test.name, get_message_calls, test.expected_calls,
                ok ? "ok" : "FAILED");
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"launch") return Launch(argc, argv);
  if (command == L"resources" && argc == 3) return Resources(argv[2]);
  if (command == L"loop") return Loop();
  std::fprintf(stderr, "usage: probe launch|resources FILE|loop\n");
  return 64;
}
