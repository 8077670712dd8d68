/*
 * Ties a native top-level window to a C++ object and keeps one child window filling its client
 * area. Create passes the object's address to Windows, WindowProcedure stores it in the window
 * during WM_NCCREATE, and later messages find it there and go to HandleMessage. Closing can start
 * from Destroy or from Windows through WM_DESTROY, and both paths meet in Destroy. The window
 * class is shared by the objects of the process through two plain globals without locking, so
 * windows belong on one thread.
 */
#include "win32_window.h"

#include "resources/resource.h"
#include "title_bar_theme.h"
#include "ui_engine.h"

namespace kaltor {
namespace {

constexpr wchar_t kWindowClassName[] = L"KALTOR_HOST_WINDOW";

// Window objects alive in this process; the class is unregistered when the
// last one goes.
int live_window_count = 0;
bool window_class_registered = false;

using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);

// Drops the fraction: 25 at a scale of 1.5 is 37.5 and gives 37.
int Scale(int logical, double scale) { return static_cast<int>(logical * scale); }

// Lets Windows scale the title bar and borders with the monitor's DPI where the
// system offers it (Windows 10 1607 and later).
void EnableFullDpiSupportIfAvailable(HWND window) {
  // Looked up at run time, because a direct import would keep the program from starting on systems
  // without this function.
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (!user32) return;
  auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(window);
  FreeLibrary(user32);
}

}  // namespace

Win32Window::Win32Window() { ++live_window_count; }

Win32Window::~Win32Window() {
  // Counted down first, because Destroy compares the count with 0 to see whether the last object
  // is going.
  --live_window_count;
  Destroy();
}

bool Win32Window::Create(const std::wstring& title, const Point& origin, const Size& size) {
  // Lets go of a window from an earlier Create, so the object never holds two.
  Destroy();

  if (!window_class_registered) {
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &Win32Window::WindowProcedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    window_class.lpszClassName = kWindowClassName;
    RegisterClassW(&window_class);
    window_class_registered = true;
  }

  const POINT target{origin.x, origin.y};
  HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
  const unsigned int dpi = UiEngineGetDpiForMonitor(monitor);
  // 96 DPI is a scale of 1: at 144 DPI the scale is 1.5 and a width of 800 becomes 1200 pixels.
  const double scale = dpi / 96.0;

  // The last argument hands this object to WindowProcedure, which sets window_handle_ before the
  // call returns.
  HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                                Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale), nullptr,
                                nullptr, GetModuleHandleW(nullptr), this);
  if (!window) return false;

  ApplyTitleBarTheme(window);
  return OnWindowCreated();
}

bool Win32Window::Show() { return ShowWindow(window_handle_, SW_SHOWNORMAL) != 0; }

void Win32Window::Destroy() {
  OnWindowDestroyed();
  if (window_handle_) {
    HWND window = window_handle_;
    // Cleared before DestroyWindow, which sends WM_DESTROY at once; the handler calls Destroy
    // again, and that nested call must find no window to destroy.
    window_handle_ = nullptr;
    DestroyWindow(window);
  }
  if (live_window_count == 0 && window_class_registered) {
    UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    window_class_registered = false;
  }
}

void Win32Window::SetChildWindow(HWND content) {
  child_content_ = content;
  // The child has to be inside this window before it is moved, since its position is then counted
  // from the client area.
  SetParent(content, window_handle_);
  const RECT frame = ClientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
  SetFocus(child_content_);
}

RECT Win32Window::ClientArea() const {
  RECT frame{};
  GetClientRect(window_handle_, &frame);
  return frame;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  // Messages that arrive before this one find no stored object and get default handling. This one
  // also goes on to DefWindowProcW, whose result lets the creation continue.
  if (message == WM_NCCREATE) {
    auto* create_struct = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* that = static_cast<Win32Window*>(create_struct->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
    EnableFullDpiSupportIfAvailable(window);
    that->window_handle_ = window;
  } else if (Win32Window* that = GetThisFromHandle(window)) {
    return that->HandleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window* Win32Window::GetThisFromHandle(HWND window) noexcept {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      // Windows is already destroying the window, so Destroy must skip DestroyWindow and just do
      // the rest.
      window_handle_ = nullptr;
      Destroy();
      // Makes GetMessageW return 0, which ends RunMessageLoop.
      if (quit_when_closed_) PostQuitMessage(0);
      return 0;

    case WM_DPICHANGED: {
      // A synthetic message may come without the suggested rectangle.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      if (!suggested) return 0;
      // Taking over the suggested rectangle keeps the window's apparent size on the new monitor;
      // the flags leave stacking order and activation alone.
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_SIZE: {
      // A child window does not follow its parent's size by itself. No child is set yet when the
      // first size message arrives during creation.
      if (child_content_) {
        const RECT frame = ClientArea();
        MoveWindow(child_content_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
      }
      return 0;
    }

    case WM_ACTIVATE:
      if (child_content_) SetFocus(child_content_);
      return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      // Reads the theme again, so the title bar can change while the window is open.
      ApplyTitleBarTheme(window);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Create returns this result as its own, so false would report a failure although the window
// already exists.
bool Win32Window::OnWindowCreated() { return true; }

// Destroy calls this on each run, even without a window and again from WM_DESTROY, so work done
// here must bear repetition.
void Win32Window::OnWindowDestroyed() {}

}  // namespace kaltor
