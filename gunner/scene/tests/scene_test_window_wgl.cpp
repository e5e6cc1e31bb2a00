// scene_test_window_wgl.cpp - the test window's context: WGL on a bare Win32 window (under
// Wine, Wine's opengl32 on the X server's GL).
//
// Frames are drawn into the back buffer and read from it; no buffer swap is needed. The later
// GL functions come from the context (LoadGLFunctions), as the viewer loads them.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "scene_test_context.h"

using namespace scene;

namespace {

constexpr wchar_t kClassName[] = L"SceneTestWindow";

// A class of its own with a private device context, registered once for the program.
bool RegisterTestClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
  }();
  return registered;
}

TGLProc TestProcAddress(const char* name) {
  const PROC proc = wglGetProcAddress(name);
  const auto raw = reinterpret_cast<std::intptr_t>(proc);
  if (raw >= -1 && raw <= 3) return nullptr;  // some drivers' "none"
  return reinterpret_cast<TGLProc>(proc);
}

}  // namespace

struct SceneWindowTest::TContext::TNative {
  TNative(int width, int height) {
    if (!RegisterTestClass()) {
      failure = "cannot register the window class";
      return;
    }
    // The client area is the frame's size: a popup window has no frame.
    window = CreateWindowExW(0, kClassName, L"scene test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                             height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
      failure = "cannot create the window";
      return;
    }
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0 || SetPixelFormat(dc, format, &pfd) == FALSE) {
      failure = "no double-buffered RGBA pixel format with depth";
      return;
    }
    context = wglCreateContext(dc);
    if (context == nullptr) {
      failure = "wglCreateContext failed";
      return;
    }
    if (wglMakeCurrent(dc, context) == FALSE) {
      failure = "wglMakeCurrent failed";
      return;
    }
    loaded = LoadGLFunctions(&TestProcAddress);
    if (!loaded) failure = "the context lacks a later GL function";
  }
  ~TNative() {
    if (context != nullptr) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context);
    }
    if (dc != nullptr) ReleaseDC(window, dc);
    if (window != nullptr) DestroyWindow(window);
  }
  TNative(const TNative&) = delete;
  TNative& operator=(const TNative&) = delete;

  bool Current() const {
    return context != nullptr && wglGetCurrentContext() == context && loaded;
  }

  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
  bool loaded = false;
  const char* failure = "the context is not current";
};

SceneWindowTest::TContext::TContext(int width, int height)
    : native_(std::make_unique<TNative>(width, height)) {}
SceneWindowTest::TContext::~TContext() = default;
bool SceneWindowTest::TContext::Current() const { return native_->Current(); }
const char* SceneWindowTest::TContext::Failure() const { return native_->failure; }

void* CurrentTestContext() { return static_cast<void*>(wglGetCurrentContext()); }
