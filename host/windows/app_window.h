// The program's window: hosts the engine's view and hands it every message
// first.
#pragma once

#include <memory>

#include "engine_project.h"
#include "view_controller.h"
#include "win32_window.h"

namespace kaltor {

class AppWindow : public Win32Window {
 public:
  explicit AppWindow(const EngineProject& project);
  ~AppWindow() override;

 protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
  bool OnWindowCreated() override;
  void OnWindowDestroyed() override;

 private:
  // The engine's next-frame callback: shows the window once the engine has
  // drawn its first frame.
  static void ShowOnFirstFrame(void* user_data);

  EngineProject project_;
  std::unique_ptr<ViewController> view_controller_;
};

}  // namespace kaltor
