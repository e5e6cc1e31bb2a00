// native_wm_win32.cpp - the pack's top-level windows on Win32 (foreground, styles, activation
// and show notices), and the rest of the pack's Windows side.
#include "forms/native_wm.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#include "forms/native.h"

// clang-format off
// <windows.h> (through FLTK's x.H) last: its macros must not reach the headers above.
#include <FL/x.H>
#include <shlobj.h>
// clang-format on

// FLTK's Windows side has it, but declares it only for its own sources (FL_INTERNALS).
void fl_open_display();

namespace forms_native {

namespace {

HWND HandleOf(WindowId window) { return reinterpret_cast<HWND>(window); }

std::filesystem::path ProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);  // a long path: truncated, try again with more room
  }
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The system's font folder (%WINDIR%\Fonts), empty when the shell cannot say.
std::filesystem::path SystemFontFolder() {
  PWSTR raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &raw);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(raw, &CoTaskMemFree);
  if (FAILED(result) || raw == nullptr) return {};
  return std::filesystem::path(raw);
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Activation and show notices reach a window procedure as sent messages, which never pass the
// message loop (where FLTK's system handlers listen); a hook on this thread's window
// procedures sees them after the window has handled them.
void (*g_window_event_sink)(WindowEvent, WindowId) = nullptr;

LRESULT CALLBACK WindowProcReturned(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_window_event_sink != nullptr) {
    const auto& message = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    const auto window = reinterpret_cast<WindowId>(message.hwnd);
    if (message.message == WM_ACTIVATE) {
      g_window_event_sink(
          LOWORD(message.wParam) == WA_INACTIVE ? WindowEvent::LostFocus : WindowEvent::GotFocus,
          window);
    } else if (message.message == WM_WINDOWPOSCHANGED) {
      const auto& pos = *reinterpret_cast<const WINDOWPOS*>(message.lParam);
      if ((pos.flags & SWP_SHOWWINDOW) != 0) g_window_event_sink(WindowEvent::Mapped, window);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct HookRelease {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using HookPtr = std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRelease>;

}  // namespace

WindowId WindowIdOf(const Fl_Window& window) {
  return reinterpret_cast<WindowId>(fl_xid(&window));
}

// Windows gives the foreground only to a program that is in front already (or was just
// started); otherwise the taskbar button flashes, as a window manager may refuse on X11.
void ActivateWindow(WindowId window) {
  const HWND handle = HandleOf(window);
  if (handle == nullptr || IsWindow(handle) == FALSE) return;
  if (IsIconic(handle) != FALSE) ShowWindow(handle, SW_RESTORE);
  SetForegroundWindow(handle);
  BringWindowToTop(handle);
}

// FLTK chooses the styles when it makes the window; changed later, the frame is recomputed
// around the same client area (except for a maximized window, which keeps its place). A
// full-screen window keeps FLTK's frameless popup style: unlike an X11 window manager, Windows
// would draw the frame over the screen's edge.
void SetFrameHints(WindowId window, const FrameHints& frame) {
  const HWND handle = HandleOf(window);
  if (handle == nullptr || IsWindow(handle) == FALSE) return;
  if (const Fl_Window* ours = fl_find(handle); ours != nullptr && ours->fullscreen_active() != 0)
    return;
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  constexpr LONG_PTR kFrameStyles = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU |
                                    WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  LONG_PTR wanted = style & ~kFrameStyles;
  if (!frame.border) {
    wanted |= WS_POPUP;
  } else {
    wanted |= WS_CAPTION;
    if (frame.sizable) wanted |= WS_THICKFRAME;
    if (frame.menu) wanted |= WS_SYSMENU;
    if (frame.minimize) wanted |= WS_MINIMIZEBOX;
    if (frame.maximize) wanted |= WS_MAXIMIZEBOX;
  }
  if (wanted == style) return;
  RECT client{};
  GetClientRect(handle, &client);
  POINT origin{0, 0};
  ClientToScreen(handle, &origin);
  SetWindowLongPtrW(handle, GWL_STYLE, wanted);
  constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  if (IsZoomed(handle) != FALSE) {
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, kKeep | SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  RECT outer{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(wanted), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)));
  SetWindowPos(handle, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, kKeep);
}

WindowId FocusedWindow(bool (*isOurs)(WindowId window)) {
  HWND focus = GetFocus();  // this thread's, when one of its windows has the focus
  if (focus == nullptr) focus = GetForegroundWindow();
  if (focus == nullptr) return 0;
  // The focus may sit on a window inside one of ours (a GL view); what counts is ours.
  for (HWND window = focus; window != nullptr; window = GetAncestor(window, GA_PARENT)) {
    if (isOurs(reinterpret_cast<WindowId>(window))) return reinterpret_cast<WindowId>(window);
    if (window == GetDesktopWindow()) break;
  }
  return reinterpret_cast<WindowId>(focus);
}

void WatchWindowEvents(void (*sink)(WindowEvent event, WindowId window)) {
  static HookPtr hook;
  if (!hook) {
    hook.reset(SetWindowsHookExW(WH_CALLWNDPROCRET, &WindowProcReturned, nullptr,
                                 GetCurrentThreadId()));
  }
  g_window_event_sink = sink;
}

void OpenDisplay() { fl_open_display(); }

// Arial where the system has it (FLTK's Windows names start with a style letter too); else
// its metric twin Liberation Sans, shipped in fonts\ beside the program and registered for
// this process only.
void UseCaptionFaces() {
  std::string family = "Arial";
  if (!FileExists(SystemFontFolder() / L"arial.ttf")) {
    const std::filesystem::path folder = ProgramPath().parent_path() / L"fonts";
    for (const wchar_t* file : {L"LiberationSans-Regular.ttf", L"LiberationSans-Bold.ttf",
                                L"LiberationSans-Italic.ttf", L"LiberationSans-BoldItalic.ttf"}) {
      const std::filesystem::path path = folder / file;
      if (FileExists(path)) AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
    }
    family = "Liberation Sans";
  }
  // FLTK keeps the pointers it is given: the names live as long as the program.
  static std::string names[4];
  names[0] = " " + family;
  names[1] = "B" + family;
  names[2] = "I" + family;
  names[3] = "P" + family;
  Fl::set_font(FL_HELVETICA, names[0].c_str());
  Fl::set_font(FL_HELVETICA_BOLD, names[1].c_str());
  Fl::set_font(FL_HELVETICA_ITALIC, names[2].c_str());
  Fl::set_font(FL_HELVETICA_BOLD_ITALIC, names[3].c_str());
}

void EnterProgramFolder() {
  const std::filesystem::path folder = ProgramPath().parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::current_path(folder, error);
}

std::string ProgramName() {
  const std::string name = Utf8(ProgramPath().stem());
  return name.empty() ? "application" : name;
}

}  // namespace forms_native
