/*
 * Reads the user's app theme from the registry and passes it to the window manager as a title bar
 * attribute.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

namespace kaltor {
namespace {

constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kUseImmersiveDarkMode = 20;

}  // namespace

void ApplyTitleBarTheme(HWND window) {
  DWORD light_mode = 0;
  DWORD size = sizeof(light_mode);
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &light_mode, &size);
  if (status != ERROR_SUCCESS) return;
  // Just the stored value 0 means dark; any other number gives a light title bar.
  const BOOL dark = light_mode == 0 ? TRUE : FALSE;
  // The result is ignored, so a system that rejects the attribute keeps its usual title bar.
  DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

}  // namespace kaltor
