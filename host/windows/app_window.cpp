/*
 * Ties the engine's view controller to the life of the top-level window. Creation builds the
 * controller at the size of the client area and makes its view a child; destruction drops it
 * again. In between, messages are offered to the controller first, and the base class gets those
 * it leaves.
 */
#include "app_window.h"

#include "native_plugins.h"

namespace kaltor {

AppWindow::AppWindow(const EngineProject& project) : project_(project) {}

AppWindow::~AppWindow() { view_controller_.reset(); }

bool AppWindow::OnWindowCreated() {
  if (!Win32Window::OnWindowCreated()) return false;

  const RECT frame = ClientArea();
  view_controller_ = std::make_unique<ViewController>(frame.right - frame.left, frame.bottom - frame.top, project_);
  if (!view_controller_->engine() || !view_controller_->view()) return false;

  UiEngineRef engine = view_controller_->engine();
  RegisterNativePlugins(engine);
  SetChildWindow(static_cast<HWND>(UiViewGetNativeWindow(view_controller_->view())));
  UiEngineSetNextFrameCallback(engine, &AppWindow::ShowOnFirstFrame, this);
  view_controller_->ForceRedraw();
  return true;
}

void AppWindow::OnWindowDestroyed() {
  // reset() empties the pointer before it deletes the controller, so messages that arrive during
  // the deletion skip the engine and go to the base class.
  if (view_controller_) view_controller_.reset();
  Win32Window::OnWindowDestroyed();
}

LRESULT AppWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (view_controller_) {
    if (const std::optional<LRESULT> result =
            view_controller_->HandleTopLevelWindowProc(window, message, wparam, lparam)) {
      return *result;
    }
  }

  if (message == WM_FONTCHANGE && view_controller_) {
    UiEngineReloadSystemFonts(view_controller_->engine());
  }

  return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void AppWindow::ShowOnFirstFrame(void* user_data) { static_cast<AppWindow*>(user_data)->Show(); }

}  // namespace kaltor
