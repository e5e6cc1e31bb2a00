// vx_gfx.cpp - opening and closing the window and its OpenGL context.
//
// The design this mirrors registers a window class, creates an overlapped window at (0, 0),
// chooses a double-buffered RGBA pixel format with a 32-bit depth buffer and makes a WGL context
// current for the rest of the run. Here SDL2 does all of that: the window manager draws the
// frame, so the client area is exactly the size asked for, and the GL attributes stand in for the
// pixel-format descriptor.
//
// The window is resizable and may cover the monitor; the game's field stays Width by Height and
// is shown scaled in whatever client area there is (vx_scale.cpp). The window opens at the
// remembered size and place (Placement), or on a first start at the largest whole multiple of
// the field that fits the desktop's work area, at the screen's top-left corner as before.
#include "vx_gfx.h"
#include "vx_scale.h"
#include "vx_system.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// No display, no game
// ------------------
// When no display can be reached (no DISPLAY, a text console, a service), SDL does not fail:
// it falls back to a driver that draws into memory and shows nothing, and the game would run
// unseen, a core busy, until killed. Such a driver is taken only when the player asked for it
// by name (SDL_VIDEODRIVER); otherwise it means that no display could be opened, and that ends
// the program as every other start-up failure does.
void RefuseInvisibleDisplay() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const char* display = SDL_getenv("DISPLAY");
  throw std::runtime_error(display && *display
                               ? std::string("No display could be opened: cannot reach display ") + display
                               : std::string("No display could be opened: DISPLAY is not set"));
}

// The window's icon: the desktop icon's art at 64 pixels, built in (tools/arcade_art).
#include "window_icon.inc"

void SetWindowIcon(SDL_Window* window) {
  static_assert(sizeof kWindowIconRgba == std::size_t{kWindowIconSize} * kWindowIconSize * 4);
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> icon(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize,
                                         kWindowIconSize, 32, kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (icon) SDL_SetWindowIcon(window, icon.get());  // a window without its icon still plays
}

}  // namespace

VxGfx::VxGfx() = default;  // every field starts at zero, false or null; Done is false

VxGfx::~VxGfx() { KillWindow(Wnd, Fullscreen); }

void VxGfx::InitWindow(const std::string& title, std::int32_t width, std::int32_t height,
                       std::int32_t colorBits, bool fullscreen) {
  Title = title;
  Width = width;
  Height = height;
  ColorBits = static_cast<std::uint32_t>(colorBits);
  Fullscreen = false;  // until SetFullscreen below makes it so
  Wnd = MakeWindow(width, height, colorBits, fullscreen);
  InitGL();
  // Whatever size messages arrived while the window was made, the requested size rules the
  // field; the client area is what the window really got.
  Resize(width, height);
  SDL_GL_GetDrawableSize(Wnd, &ClientWidth, &ClientHeight);
  if (fullscreen || Placement.Fullscreen) SetFullscreen(true);
}

void VxGfx::ResizeClient(std::int32_t width, std::int32_t height) {
  ClientWidth = width;
  ClientHeight = height;
}

// Full screen is asked of the window manager (SDL's desktop full screen: above the panels, no
// mode change), and the window is also made borderless and as large as its monitor by hand,
// since without a window manager (a bare X server, a kiosk) nobody else would. Going back, the
// remembered window's frame, size and place are set again the same way.
void VxGfx::SetFullscreen(bool on) {
  if (!Wnd || on == Fullscreen) return;
  if (on) {
    Placement = CurrentPlacement();  // the window to come back to
    SDL_Rect screen{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(Wnd);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) {
      std::fprintf(stderr, "VxGloam: cannot switch full screen: %s\n", SDL_GetError());
      return;
    }
    SDL_SetWindowBordered(Wnd, SDL_FALSE);
    SDL_SetWindowPosition(Wnd, screen.x, screen.y);
    SDL_SetWindowSize(Wnd, screen.w, screen.h);
    SDL_SetWindowFullscreen(Wnd, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(Wnd, 0);
    SDL_SetWindowBordered(Wnd, SDL_TRUE);
    SDL_SetWindowSize(Wnd, Placement.Width, Placement.Height);
    SDL_SetWindowPosition(Wnd, Placement.X, Placement.Y);
  }
  Fullscreen = on;
  Placement.Fullscreen = on;
  CaptionHeight = on ? 0 : 26;
  // The size message follows; until it comes the next frame already fits the new size.
  SDL_GL_GetDrawableSize(Wnd, &ClientWidth, &ClientHeight);
}

FieldView VxGfx::View() const { return FitField(ClientWidth, ClientHeight, Width, Height); }

WindowPlacement VxGfx::CurrentPlacement() const {
  if (!Wnd || Fullscreen) return Placement;
  WindowPlacement now;
  SDL_GetWindowSize(Wnd, &now.Width, &now.Height);
  SDL_GetWindowPosition(Wnd, &now.X, &now.Y);
  return now;
}

HWND VxGfx::MakeWindow(std::int32_t width, std::int32_t height, std::int32_t colorBits, bool fullscreen) {
  // The X11 class name the window is registered under; SDL reads it from the environment when
  // video starts (SDL 2.26 has no hint for it). One already set by the player wins. SDL's own
  // setenv, as the C library's is not on every system; elsewhere the variable is never read.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "VxGfxWinClass", 0);
  // The program's main is its own on every system (no SDL2main, which on Windows would rename
  // it and bring a WinMain of SDL's); SDL is told here that its start-up needs are met.
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
  }
  RefuseInvisibleDisplay();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (fullscreen) {
    // Full screen covers the monitor as it is (InitWindow switches it on once the window is
    // made, so leaving it returns to the window below); the display mode never changes.
    SetFullscreenMode(width, height, colorBits);
    CaptionHeight = 0;
  } else {
    // Kept for the record: on the original platform the title bar took 26 pixels of the asked
    // height. Here the frame is outside the client area, which stays width by height.
    CaptionHeight = 26;
  }

  // The remembered window, or on a first start the field times the largest whole number whose
  // window fits the work area, at the top-left corner.
  std::int32_t windowW = Placement.Width, windowH = Placement.Height;
  if (windowW <= 0 || windowH <= 0) {
    SDL_Rect work{0, 0, width, height};
    SDL_GetDisplayUsableBounds(0, &work);
    const std::int32_t scale = FirstStartScale(work.w, work.h, width, height);
    windowW = scale * width;
    windowH = scale * height;
    Placement.X = work.x;
    Placement.Y = work.y;
  }
  Placement.Width = windowW;
  Placement.Height = windowH;

  // Depth 32 is asked for; drivers that only offer 24 bits get 24.
  HWND window = nullptr;
  for (int depthBits : {32, 24}) {
    SetupPixelFormat(nullptr);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    window = SDL_CreateWindow(Title.c_str(), Placement.X, Placement.Y, windowW, windowH, flags);
    if (window) break;
  }
  if (!window) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Cannot open the window: " + reason);
  }

  // Below a tenth of the field's area the picture is no use to anyone.
  SDL_SetWindowMinimumSize(window, width / 5, height / 5);
  SetWindowIcon(window);
  SetMessageBoxWindow(window);
  // Showing a window activates it at once; the activation message is sent, not queued.
  if (WndProcPtr) WndProcPtr(window, WM_ACTIVATE, WA_ACTIVE, 0);
  return window;
}

void VxGfx::SetFullscreenMode(std::int32_t, std::int32_t, std::int32_t) {
  // Full screen keeps the display's mode: the field is scaled to the monitor instead, so there
  // is no mode to set (and none to restore when the window goes).
}

void VxGfx::SetupPixelFormat(HWND) {
  // Double-buffered RGBA, 8 bits a channel; the depth size is set by the caller.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void VxGfx::InitGL() {
  DC = Wnd;
  RC = SDL_GL_CreateContext(Wnd);
  if (!RC) throw std::runtime_error(std::string("Cannot create the OpenGL context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(Wnd, RC);
  SetPacing(Paced);  // a swap that waits for the display, where the driver allows it

  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  Scaler = std::make_unique<FieldScaler>(Width, Height);
}

void VxGfx::KillWindow(HWND wnd, bool) {
  if (!wnd) return;
  Scaler.reset();  // its names belong to the context, which is still current
  if (RC) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(RC));
    RC = nullptr;
  }
  SetMessageBoxWindow(nullptr);
  SDL_DestroyWindow(wnd);  // a fullscreen window gives the display mode back as it goes
  Wnd = DC = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* GlFunction(const char* name) { return SDL_GL_GetProcAddress(name); }
