/*
 * Wraps the engine's C interface in an object that owns one controller. The constructor turns the
 * project into the properties the engine expects, creates the controller and asks it for the
 * engine and view; later calls are forwarded to it. A failed creation throws nothing: the handles
 * stay null and the forwarding methods do nothing.
 */
#include "view_controller.h"

#include <iostream>
#include <string>
#include <vector>

namespace kaltor {

ViewController::ViewController(int width, int height, const EngineProject& project) {
  // Holds pointers into the project's strings, not copies, so those strings must stay alive and
  // unchanged until the create call below.
  std::vector<const char*> arguments;
  arguments.reserve(project.entrypoint_arguments().size());
  for (const std::string& argument : project.entrypoint_arguments()) {
    arguments.push_back(argument.c_str());
  }

  UiEngineProperties properties{};
  properties.struct_size = sizeof(properties);
  properties.assets_path = project.assets_path().c_str();
  properties.icu_data_path = project.icu_data_path().c_str();
  properties.app_library_path = project.app_library_path().c_str();
  properties.entrypoint = project.entrypoint().c_str();
  properties.entrypoint_argc = static_cast<int>(arguments.size());
  properties.entrypoint_argv = arguments.empty() ? nullptr : arguments.data();

  controller_ = UiViewControllerCreate(width, height, &properties);
  if (controller_) {
    engine_ = UiViewControllerGetEngine(controller_);
    view_ = UiViewControllerGetView(controller_);
  }
  // Covers a failed controller as well, since both handles are then still null.
  if (!engine_ || !view_) {
    std::cerr << "Failed to create view controller." << std::endl;
  }
}

ViewController::~ViewController() {
  // The engine and view handles are not released separately; they came from the controller.
  if (controller_) UiViewControllerDestroy(controller_);
}

std::optional<LRESULT> ViewController::HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                                LPARAM lparam) {
  if (!controller_) return std::nullopt;
  intptr_t result = 0;
  // A false return means the engine left the message alone; nullopt keeps that apart from a
  // handled message whose result is 0.
  if (!UiViewControllerHandleTopLevelWindowProc(controller_, window, message, wparam, lparam, &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

void ViewController::ForceRedraw() {
  if (controller_) UiViewControllerForceRedraw(controller_);
}

}  // namespace kaltor
