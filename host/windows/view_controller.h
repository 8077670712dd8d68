// Owns the engine's view controller: the engine and its view (a child window)
// live exactly as long as this object.
#pragma once

#include <windows.h>

#include <optional>

#include "engine_project.h"
#include "ui_engine.h"

namespace kaltor {

class ViewController {
 public:
  // Starts an engine for project with a view of width x height pixels. Writes
  // "Failed to create view controller." to stderr when the controller, its
  // engine or its view cannot be created.
  ViewController(int width, int height, const EngineProject& project);
  ~ViewController();

  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // Null when the controller could not be created.
  UiEngineRef engine() const { return engine_; }
  UiViewRef view() const { return view_; }

  // Offers a top-level window message to the engine: its result when the
  // engine handled the message, nothing otherwise.
  std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  void ForceRedraw();

 private:
  UiViewControllerRef controller_ = nullptr;
  UiEngineRef engine_ = nullptr;
  UiViewRef view_ = nullptr;
};

}  // namespace kaltor
