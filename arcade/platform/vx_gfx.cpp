// vx_gfx.cpp - opening and closing the window and its OpenGL context.
//
// The design this mirrors registers a window class, creates an overlapped window at (0, 0),
// chooses a double-buffered RGBA pixel format with a 32-bit depth buffer and makes a WGL context
// current for the rest of the run. Here SDL2 does all of that: the window manager draws the
// frame, so the client area is exactly the size asked for, and the GL attributes stand in for the
// pixel-format descriptor.
#include "vx_gfx.h"
#include "vx_system.h"

#include <SDL.h>
#include <GL/gl.h>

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
  Fullscreen = fullscreen;
  Wnd = MakeWindow(width, height, colorBits, fullscreen);
  InitGL();
  // Whatever size messages arrived while the window was made, the requested size rules.
  Resize(width, height);
}

HWND VxGfx::MakeWindow(std::int32_t width, std::int32_t height, std::int32_t colorBits, bool fullscreen) {
  // The X11 class name the window is registered under; SDL reads it when video starts.
  setenv("SDL_VIDEO_X11_WMCLASS", "VxGfxWinClass", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
  }
  RefuseInvisibleDisplay();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (fullscreen) {
    SetFullscreenMode(width, height, colorBits);
    CaptionHeight = 0;
    flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS;
  } else {
    // Kept for the record: on the original platform the title bar took 26 pixels of the asked
    // height. Here the frame is outside the client area, which stays width by height.
    CaptionHeight = 26;
  }

  // Depth 32 is asked for; drivers that only offer 24 bits get 24.
  HWND window = nullptr;
  for (int depthBits : {32, 24}) {
    SetupPixelFormat(nullptr);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    window = SDL_CreateWindow(Title.c_str(), 0, 0, width, height, flags);
    if (window) break;
  }
  if (!window) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Cannot open the window: " + reason);
  }

  SetWindowIcon(window);
  SetMessageBoxWindow(window);
  // Showing a window activates it at once; the activation message is sent, not queued.
  if (WndProcPtr) WndProcPtr(window, WM_ACTIVATE, WA_ACTIVE, 0);
  return window;
}

void VxGfx::SetFullscreenMode(std::int32_t, std::int32_t, std::int32_t) {
  // SDL switches the display mode itself when the window is created with SDL_WINDOW_FULLSCREEN
  // and restores it when the window goes; there is nothing to do beforehand.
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
}

void VxGfx::KillWindow(HWND wnd, bool) {
  if (!wnd) return;
  if (RC) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(RC));
    RC = nullptr;
  }
  SetMessageBoxWindow(nullptr);
  SDL_DestroyWindow(wnd);  // a fullscreen window gives the display mode back as it goes
  Wnd = DC = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
