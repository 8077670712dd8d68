// The top-level window: creation at the monitor's scale, the window class, the
// window procedure and the handling every window of this program shares.
#pragma once

#include <windows.h>

#include <string>

namespace kaltor {

class Win32Window {
 public:
  struct Point {
    int x;
    int y;
  };
  struct Size {
    int width;
    int height;
  };

  Win32Window();
  virtual ~Win32Window();

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window hidden at origin with size, both in logical pixels
  // scaled by the DPI of the monitor nearest to the origin. True on success.
  bool Create(const std::wstring& title, const Point& origin, const Size& size);

  // Shows the window normally; returns whether it was visible before.
  bool Show();

  // Runs OnWindowDestroyed, destroys the window and, when no window object is
  // left, unregisters the window class.
  void Destroy();

  // Makes content a child of this window, sized to the client area and focused.
  void SetChildWindow(HWND content);

  HWND GetHandle() const { return window_handle_; }

  // Posts the quit message when the window is destroyed.
  void SetQuitWhenClosed(bool quit_when_closed) { quit_when_closed_ = quit_when_closed; }

  RECT ClientArea() const;

 protected:
  // Handles a message of this window; returns the message result.
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

  // Runs at the end of Create; its result is Create's.
  virtual bool OnWindowCreated();

  // Runs when the window is being destroyed.
  virtual void OnWindowDestroyed();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  static Win32Window* GetThisFromHandle(HWND window) noexcept;

  bool quit_when_closed_ = false;
  HWND window_handle_ = nullptr;
  HWND child_content_ = nullptr;
};

}  // namespace kaltor
