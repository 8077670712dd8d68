// A stand-in for the UI engine library, for testing the host under wine. Every
// call is logged with its arguments (see stub_log.h). Environment switches:
//   KALTOR_STUB_FAIL=create|engine|view  the controller, its engine or its view
//                                        cannot be created
//   KALTOR_STUB_FRAME_MS=N|never         the next-frame callback fires N ms
//                                        after it is set (default 100)
//   KALTOR_STUB_CLAIM=MSG                the engine handles message MSG itself
//   KALTOR_STUB_CLAIM_RESULT=N           ... with result N (default 0)
//   KALTOR_STUB_NO_REGISTRAR=NAME        no registrar for plug-in NAME
//   KALTOR_STUB_SCRIPT=STEP;STEP;...     run after the first frame (or 300 ms
//                                        after the callback was set, when no
//                                        frame comes), one step per timer tick
//                                        on the host's thread:
//     state              log the host window, its client area and the view
//     send:MSG[,W[,L]]   SendMessageW to the host window, log the result
//     size:W,H           resize the host window
//     dpi:L,T,R,B        send WM_DPICHANGED with that suggested rectangle
//     theme:V|absent|text  set AppsUseLightTheme (DWORD V, deleted, or a text)
//     focus:none         take the keyboard focus away from the view
//     close              post WM_CLOSE to the host window
//     destroy            destroy the host window
// Numbers may be decimal or 0x-prefixed hex.
#include <shellscalingapi.h>
#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "stub_engine_extras.h"
#include "stub_log.h"
#include "ui_engine.h"

using kaltor::stub::Environment;
using kaltor::stub::HandleText;
using kaltor::stub::Hex;
using kaltor::stub::Log;

struct UiPluginRegistrar_ {
  std::string name;
};

// The callback is one-shot: FireNextFrame clears it before calling it. Registrars are held by
// pointer and live as long as the engine, so a reference handed to a plug-in stays valid while
// others are added.
struct UiEngine_ {
  UiNextFrameCallback next_frame = nullptr;
  void* next_frame_data = nullptr;
  std::map<std::string, std::unique_ptr<UiPluginRegistrar_>> registrars;
};

struct UiView_ {
  HWND window = nullptr;
};

// Engine and view are members, so the references handed out point into this object and end with
// it. The two flags make the getters return null although the members exist.
struct UiViewController_ {
  UiEngine_ engine;
  UiView_ view;
  bool has_engine = true;
  bool has_view = true;
};

namespace {

constexpr wchar_t kViewClassName[] = L"KALTOR_STUB_VIEW";
constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr UINT kScriptTickMs = 20;
constexpr UINT kNoFrameScriptDelayMs = 300;

// The timer callbacks have no user-data parameter, so they reach the engine and view through this
// pointer. It names the controller created last, and is null once that one is destroyed.
UiViewController_* current_controller = nullptr;
UINT_PTR frame_timer = 0;
// Nonzero while a script is running, which is how StartScript avoids starting it twice.
UINT_PTR script_timer = 0;
std::vector<std::string> script_steps;
size_t next_script_step = 0;

// Base 0 lets the prefix choose the number base: "0x1D" gives 29, while a leading zero means
// octal, so "010" gives 8. Text that is no number gives 0.
long long Number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 0); }

// Empty parts are dropped, so a trailing ';' adds no step. It also means "5,,7" yields two parts,
// 5 and 7: an unused middle argument has to be written as 0.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// Found through the view's parent, so it names the host once the host has adopted the view. Null
// without a controller or a view window.
HWND HostWindow() {
  if (!current_controller || !current_controller->view.window) return nullptr;
  return GetAncestor(current_controller->view.window, GA_PARENT);
}

// Position, then size: left 10, top 20, right 110, bottom 70 gives "10,20,100,50".
std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right - rect.left) +
         "," + std::to_string(rect.bottom - rect.top);
}

void LogState() {
  HWND host = HostWindow();
  HWND view = current_controller ? current_controller->view.window : nullptr;
  RECT window_rect{}, client{}, view_rect{};
  GetWindowRect(host, &window_rect);
  GetClientRect(host, &client);
  // The view's rectangle in the host's client coordinates.
  GetWindowRect(view, &view_rect);
  // A RECT is laid out as two POINTs, so both corners are converted from screen coordinates in one
  // call.
  MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&view_rect), 2);
  wchar_t title[256] = {};
  GetWindowTextW(host, title, 256);
  // The title holds at most 255 UTF-16 units, and a unit needs at most 3 bytes in UTF-8: 765 bytes
  // and the terminator fit.
  char utf8_title[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8_title, sizeof(utf8_title), nullptr, nullptr);
  // GetFocus sees the focus of the calling thread's own message queue, so the answer depends on
  // the timer running on the host's thread.
  HWND focus = GetFocus();
  const char* focus_text = focus == view ? "view" : focus == host ? "host" : "other";
  Log("state host=" + HandleText(host) + " window=" + RectText(window_rect) + " client=" + RectText(client) +
      " view=" + RectText(view_rect) + " visible=" + std::to_string(IsWindowVisible(host) ? 1 : 0) +
      " focus=" + focus_text + " class_style=" + std::to_string(GetClassLongPtrW(host, GCL_STYLE)) +
      " class_icon=" + std::to_string(GetClassLongPtrW(host, GCLP_HICON) != 0 ? 1 : 0) + " title=" + Hex(utf8_title));
}

// The "text" form stores a string where a number is usual, so a reader that checks the value's
// type can be tested as well as one that finds the value missing.
void SetTheme(const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    Log("theme failed");
    return;
  }
  if (value == "absent") {
    RegDeleteValueW(key, L"AppsUseLightTheme");
  } else if (value == "text") {
    const wchar_t text[] = L"0";
    // sizeof counts the terminating null, which REG_SZ data should include.
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
  } else {
    const DWORD number = static_cast<DWORD>(Number(value));
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
  }
  RegCloseKey(key);
}

// The name ends at the first colon and the rest is split at commas. "send:0x1D,1" becomes name
// "send" with arguments 29 and 1; the third, being absent, reads as 0.
void RunStep(const std::string& step) {
  Log("step " + step);
  HWND host = HostWindow();
  const size_t colon = step.find(':');
  const std::string name = step.substr(0, colon);
  const std::vector<std::string> arguments =
      colon == std::string::npos ? std::vector<std::string>() : Split(step.substr(colon + 1), ',');
  auto argument = [&](size_t index) { return index < arguments.size() ? Number(arguments[index]) : 0; };

  if (name == "state") {
    LogState();
  } else if (name == "send") {
    // SendMessageW returns after the host has handled the message, so log lines written during the
    // handling come before the "sent" line.
    const LRESULT result = SendMessageW(host, static_cast<UINT>(argument(0)), static_cast<WPARAM>(argument(1)),
                                        static_cast<LPARAM>(argument(2)));
    Log("sent message=" + std::to_string(argument(0)) + " result=" + std::to_string(result));
  } else if (name == "size") {
    SetWindowPos(host, nullptr, 0, 0, static_cast<int>(argument(0)), static_cast<int>(argument(1)),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (name == "dpi") {
    RECT suggested{static_cast<LONG>(argument(0)), static_cast<LONG>(argument(1)), static_cast<LONG>(argument(2)),
                   static_cast<LONG>(argument(3))};
    // The message carries the new DPI for both axes in wparam; 144 is 150 % of 96. The rectangle
    // may live on the stack because the call waits for the host.
    SendMessageW(host, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  } else if (name == "theme") {
    SetTheme(arguments.empty() ? std::string() : arguments[0]);
  } else if (name == "focus") {
    SetFocus(nullptr);
  } else if (name == "close") {
    // Posted, not sent: the host's message loop picks it up after this step has returned.
    PostMessageW(host, WM_CLOSE, 0, 0);
  } else if (name == "destroy") {
    DestroyWindow(host);
  } else {
    Log("unknown step " + step);
  }
}

// The tick after the last step finds nothing left and ends the timer. Clearing script_timer lets a
// later StartScript run the script again from its first step.
void CALLBACK ScriptTick(HWND, UINT, UINT_PTR id, DWORD) {
  if (next_script_step >= script_steps.size()) {
    KillTimer(nullptr, id);
    script_timer = 0;
    return;
  }
  // The first step waits for the start delay, every later one one tick.
  SetTimer(nullptr, id, kScriptTickMs, &ScriptTick);
  // Runs after the timer is re-armed, because a step may destroy the host and with it the
  // controller: StopTimers then cancels the new tick too. The index moves on before the step runs,
  // so a tick that arrives during it takes the next step.
  RunStep(script_steps[next_script_step++]);
}

void StartScript(UINT delay_ms) {
  if (script_timer) return;
  script_steps = Split(Environment("KALTOR_STUB_SCRIPT"), ';');
  next_script_step = 0;
  if (script_steps.empty()) return;
  // Without a window, SetTimer ignores the id passed and returns a new one, which must be kept for
  // KillTimer.
  script_timer = SetTimer(nullptr, 0, delay_ms, &ScriptTick);
}

// A Windows timer repeats until killed, so it is stopped first to make this a single shot. If no
// callback is set by then, the script is not started from here either.
void CALLBACK FireNextFrame(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  frame_timer = 0;
  if (!current_controller || !current_controller->engine.next_frame) return;
  UiEngine_& engine = current_controller->engine;
  const UiNextFrameCallback callback = engine.next_frame;
  void* data = engine.next_frame_data;
  // Cleared before the call, so a callback that sets the next one does not have it wiped
  // afterwards.
  engine.next_frame = nullptr;
  Log("frame before visible=" + std::to_string(IsWindowVisible(HostWindow()) ? 1 : 0));
  callback(data);
  // Together with the line before the call this shows whether the callback revealed the window: 0,
  // then 1. The host is looked up afresh, since the callback may have changed it.
  Log("frame after visible=" + std::to_string(IsWindowVisible(HostWindow()) ? 1 : 0));
  StartScript(kScriptTickMs);
}

void StopTimers() {
  if (frame_timer) KillTimer(nullptr, frame_timer);
  if (script_timer) KillTimer(nullptr, script_timer);
  frame_timer = 0;
  script_timer = 0;
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) {
    // WM_SIZE packs the client width into the low word of lparam and the height into the high
    // word.
    Log("view size=" + std::to_string(LOWORD(lparam)) + "," + std::to_string(HIWORD(lparam)));
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The class is registered on the first call and reused later, as a class name can be registered
// once per module.
HWND CreateViewWindow(int width, int height) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW view_class{};
    view_class.lpfnWndProc = &ViewProcedure;
    view_class.hInstance = GetModuleHandleW(nullptr);
    view_class.lpszClassName = kViewClassName;
    RegisterClassW(&view_class);
    registered = true;
  }
  // Parked as a message-only window until the host makes it its child.
  return CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The quotes keep a null pointer, logged as (null), apart from an empty string, logged as "".
std::string Text(const char* text) {
  if (!text) return "(null)";
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

}  // namespace

extern "C" {

UiViewControllerRef UiViewControllerCreate(int width, int height, const UiEngineProperties* properties) {
  std::string line = "UiViewControllerCreate width=" + std::to_string(width) + " height=" + std::to_string(height);
  if (properties) {
    line += " struct_size=" + std::to_string(properties->struct_size) + " assets=" + Text(properties->assets_path) +
            " icu=" + Text(properties->icu_data_path) + " app=" + Text(properties->app_library_path) +
            " entrypoint=" + Text(properties->entrypoint) + " argc=" + std::to_string(properties->entrypoint_argc);
  }
  // Logged before the failure switch is read, so a refused creation still leaves its arguments in
  // the log.
  Log(line);
  if (properties) {
    for (int i = 0; i < properties->entrypoint_argc; ++i) {
      Log("argument index=" + std::to_string(i) + " utf8=" + Hex(properties->entrypoint_argv[i]));
    }
  }

  const std::string fail = Environment("KALTOR_STUB_FAIL");
  if (fail == "create") {
    std::cerr << "The engine could not start." << std::endl;
    return nullptr;
  }
  auto* controller = new UiViewController_();
  // These two failures still return a controller; the host meets them later, when a getter gives
  // null.
  controller->has_engine = fail != "engine";
  controller->has_view = fail != "view";
  if (controller->has_view) controller->view.window = CreateViewWindow(width, height);
  current_controller = controller;
  return controller;
}

void UiViewControllerDestroy(UiViewControllerRef controller) {
  Log("UiViewControllerDestroy controller=" + HandleText(controller));
  if (!controller) return;
  // The timers are shared by the whole library and their callbacks read the controller, so they
  // stop before it is freed.
  StopTimers();
  // Destroying a host window destroys its child windows too, so the view may already be gone here.
  if (controller->view.window && IsWindow(controller->view.window)) {
    DestroyWindow(controller->view.window);
  }
  if (current_controller == controller) current_controller = nullptr;
  delete controller;
}

UiEngineRef UiViewControllerGetEngine(UiViewControllerRef controller) {
  UiEngineRef engine = controller && controller->has_engine ? &controller->engine : nullptr;
  Log("UiViewControllerGetEngine -> " + HandleText(engine));
  return engine;
}

UiViewRef UiViewControllerGetView(UiViewControllerRef controller) {
  UiViewRef view = controller && controller->has_view ? &controller->view : nullptr;
  Log("UiViewControllerGetView -> " + HandleText(view));
  return view;
}

void UiViewControllerForceRedraw(UiViewControllerRef controller) {
  Log("UiViewControllerForceRedraw visible=" + std::to_string(IsWindowVisible(HostWindow()) ? 1 : 0));
  (void)controller;
}

bool UiViewControllerHandleTopLevelWindowProc(UiViewControllerRef controller, UiNativeWindow window,
                                              unsigned int message, uintptr_t wparam, intptr_t lparam,
                                              intptr_t* result) {
  const std::string claim = Environment("KALTOR_STUB_CLAIM");
  // Compared as numbers, so a claim of "0x1D" matches message 29. Unclaimed offers are logged as
  // well, and leave *result untouched.
  const bool claimed = controller && !claim.empty() && Number(claim) == message;
  Log("offer window=" + HandleText(window) + " message=" + std::to_string(message) +
      " wparam=" + std::to_string(wparam) + " lparam=" + std::to_string(lparam) + " claimed=" + (claimed ? "1" : "0"));
  if (!claimed) return false;
  if (result) *result = static_cast<intptr_t>(Number(Environment("KALTOR_STUB_CLAIM_RESULT")));
  return true;
}

UiNativeWindow UiViewGetNativeWindow(UiViewRef view) {
  UiNativeWindow window = view ? view->window : nullptr;
  Log("UiViewGetNativeWindow -> " + HandleText(window));
  return window;
}

void UiEngineSetNextFrameCallback(UiEngineRef engine, UiNextFrameCallback callback, void* user_data) {
  Log("UiEngineSetNextFrameCallback callback=" + HandleText(reinterpret_cast<void*>(callback)) +
      " user_data=" + HandleText(user_data));
  if (!engine) return;
  engine->next_frame = callback;
  engine->next_frame_data = user_data;
  const std::string delay = Environment("KALTOR_STUB_FRAME_MS");
  if (delay == "never") {
    // With no frame to come, FireNextFrame cannot start the script, so it is started from here.
    StartScript(kNoFrameScriptDelayMs);
    return;
  }
  // Setting a callback again restarts the wait, so two calls in quick succession lead to one
  // frame.
  if (frame_timer) KillTimer(nullptr, frame_timer);
  frame_timer = SetTimer(nullptr, 0, delay.empty() ? 100 : static_cast<UINT>(Number(delay)), &FireNextFrame);
}

void UiEngineReloadSystemFonts(UiEngineRef engine) { Log("UiEngineReloadSystemFonts engine=" + HandleText(engine)); }

UiPluginRegistrarRef UiEngineGetPluginRegistrar(UiEngineRef engine, const char* plugin_name) {
  Log("UiEngineGetPluginRegistrar name=" + Text(plugin_name));
  if (!engine) {
    std::cerr << "Cannot get plugin registrar on an engine that isn't running; call Run first." << std::endl;
    return nullptr;
  }
  const std::string name = plugin_name ? plugin_name : "";
  // Refused before the map is touched, so no entry is left behind for that name.
  if (name == Environment("KALTOR_STUB_NO_REGISTRAR")) return nullptr;
  // Asking again for the same name returns the same registrar.
  auto& registrar = engine->registrars[name];
  if (!registrar) registrar = std::make_unique<UiPluginRegistrar_>(UiPluginRegistrar_{name});
  return registrar.get();
}

void UiEngineResyncOutputStreams(void) { Log("UiEngineResyncOutputStreams"); }

unsigned int UiEngineGetDpiForMonitor(UiNativeMonitor monitor) {
  UINT dpi_x = 96;
  UINT dpi_y = 96;
  if (!monitor || FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y))) {
    // The horizontal value alone is returned, so it alone is put back to 96 after a failed query.
    dpi_x = 96;
  }
  Log("UiEngineGetDpiForMonitor monitor=" + HandleText(monitor) + " -> " + std::to_string(dpi_x));
  return dpi_x;
}

void UiViewSetTitle(UiViewRef, const char* title) { Log("UiViewSetTitle title=" + Text(title)); }

void UiViewShow(UiViewRef) { Log("UiViewShow"); }

// Returns at once without pumping messages; the frame and script timers depend on the host running
// its own loop.
int UiEngineRunEventLoop(UiEngineRef) {
  Log("UiEngineRunEventLoop");
  return 0;
}

// Lets a plug-in holding just the opaque reference read the name. The text belongs to the
// registrar and ends with it.
const char* UiStubRegistrarName(UiPluginRegistrarRef registrar) {
  return registrar ? registrar->name.c_str() : "(null)";
}

}  // extern "C"
