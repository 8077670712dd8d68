// Entry point of the Windows program: the window with the engine's view and
// the message loop.
#include <objbase.h>
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "app_window.h"
#include "engine_project.h"
#include "utils.h"

int APIENTRY wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, wchar_t* /*command_line*/, int /*show_command*/) {
  // Write to the console of the program that started us, if any; open one
  // when running under a debugger.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    kaltor::OpenOutputConsole();
  }

  // The engine and plug-ins may use COM on this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  kaltor::EngineProject project("data");
  project.set_entrypoint_arguments(kaltor::ReadCommandLineArguments());

  auto window = std::make_unique<kaltor::AppWindow>(project);
  if (!window->Create(L"Kaltor", {10, 10}, {1280, 800})) {
    window.reset();
    return EXIT_FAILURE;
  }
  window->SetQuitWhenClosed(true);

  kaltor::RunMessageLoop();

  CoUninitialize();
  window.reset();
  return EXIT_SUCCESS;
}
