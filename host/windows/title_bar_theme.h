// Follows the user's Windows app theme (light or dark) in a window's title bar.
#pragma once

#include <windows.h>

namespace kaltor {

// Reads AppsUseLightTheme and switches the window's title bar to dark when the
// user prefers dark apps, to light otherwise. Changes nothing when the value
// cannot be read as a 32-bit number.
void ApplyTitleBarTheme(HWND window);

}  // namespace kaltor
