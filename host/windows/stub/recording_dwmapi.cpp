// A stand-in for the system's dwmapi.dll that records the title-bar calls the
// host makes (wine accepts them without effect). The wine tests load it in
// place of the built-in library.
#include <windows.h>

#include "stub_log.h"

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  std::string line = "dwm window=" + kaltor::stub::HandleText(window) + " attribute=" + std::to_string(attribute) +
                     " size=" + std::to_string(size);
  if (value && size == sizeof(BOOL)) {
    line += " value=" + std::to_string(*static_cast<const BOOL*>(value));
  }
  kaltor::stub::Log(line);
  return S_OK;
}
