// gl_viewer_wgl.cpp - the viewer's WGL side: the pixel formats the display offers, the pixel
// format pin, swap control and the current context.
//
// The pixel format pin
// --------------------
// FLTK 1.3 on Windows picks a GL window's pixel format itself from its mode bits: it walks
// DescribePixelFormat's list and keeps the one with the most colour and depth bits, knows
// nothing of multisampling and reads no attribute list. The viewer chooses its format itself
// (ChooseVisual over every format WGL_ARB_pixel_format describes, samples included) and sets
// it on the window as soon as FLTK has made the window, before the first frame makes the
// context. A window takes a pixel format once: FLTK's own SetPixelFormat, when it makes the
// context, then fails quietly, and the context is made for the format the window has, ours.
// The ARB functions come only from a current context, so the offers are read once with a
// plain context on a hidden window of their own.

// <windows.h> first: the OpenGL headers of this file read its declarations.
#include <windows.h>

#include <FL/Fl.H>

#include <cstdint>
#include <vector>

#include "gl_viewer.h"
#include "gl_viewer_native.h"

// clang-format off
#include <FL/x.H>
#include <GL/wglext.h>
// clang-format on

// FLTK's Windows side has it, but declares it only for its own sources (FL_INTERNALS).
void fl_open_display();

namespace scene {

void* native_gl::CurrentContext() { return static_cast<void*>(wglGetCurrentContext()); }

TGLProc native_gl::ProcAddress(const char* name) {
  const PROC proc = wglGetProcAddress(name);
  // Some drivers answer 1, 2, 3 or -1 for a name they do not have.
  const auto raw = reinterpret_cast<std::intptr_t>(proc);
  if (raw >= -1 && raw <= 3) return nullptr;
  return reinterpret_cast<TGLProc>(proc);
}

namespace {

// A hidden window with a plain context, current while the probe lives (the one that was
// current before is current again afterwards).
class TProbeContext {
 public:
  TProbeContext() {
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    dc_ = GetDC(window_);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    const int format = ChoosePixelFormat(dc_, &pfd);
    if (format == 0 || SetPixelFormat(dc_, format, &pfd) == FALSE) return;
    context_ = wglCreateContext(dc_);
    if (context_ == nullptr) return;
    previousDc_ = wglGetCurrentDC();
    previous_ = wglGetCurrentContext();
    current_ = wglMakeCurrent(dc_, context_) != FALSE;
  }
  ~TProbeContext() {
    if (current_) wglMakeCurrent(previousDc_, previous_);
    if (context_ != nullptr) wglDeleteContext(context_);
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
    if (window_ != nullptr) DestroyWindow(window_);
  }
  TProbeContext(const TProbeContext&) = delete;
  TProbeContext& operator=(const TProbeContext&) = delete;

  bool Current() const { return current_; }
  HDC Dc() const { return dc_; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  HDC previousDc_ = nullptr;
  HGLRC previous_ = nullptr;
  bool current_ = false;
};

template <typename Function>
Function Proc(const char* name) {
  return reinterpret_cast<Function>(native_gl::ProcAddress(name));
}

// Every format WGL_ARB_pixel_format describes; samples where WGL_ARB_multisample is there.
std::vector<TGLVisualOffer> ArbOffers(HDC dc) {
  std::vector<TGLVisualOffer> offers;
  const auto get = Proc<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
  if (get == nullptr) return offers;
  const int countName = WGL_NUMBER_PIXEL_FORMATS_ARB;
  int count = 0;
  if (get(dc, 1, 0, 1, &countName, &count) == FALSE) return offers;
  const int names[] = {WGL_DRAW_TO_WINDOW_ARB, WGL_SUPPORT_OPENGL_ARB, WGL_DOUBLE_BUFFER_ARB,
                       WGL_PIXEL_TYPE_ARB,     WGL_ACCELERATION_ARB,   WGL_RED_BITS_ARB,
                       WGL_GREEN_BITS_ARB,     WGL_BLUE_BITS_ARB,      WGL_ALPHA_BITS_ARB,
                       WGL_DEPTH_BITS_ARB,     WGL_STENCIL_BITS_ARB};
  const int sampleNames[] = {WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB};
  for (int format = 1; format <= count; ++format) {
    int v[std::size(names)] = {};
    if (get(dc, format, 0, static_cast<UINT>(std::size(names)), names, v) == FALSE) continue;
    if (v[0] == 0 || v[1] == 0 || v[2] == 0 || v[3] != WGL_TYPE_RGBA_ARB) continue;
    TGLVisualOffer offer;
    offer.visualId = static_cast<unsigned long>(format);
    offer.slow = v[4] == WGL_NO_ACCELERATION_ARB;
    offer.red = v[5];
    offer.green = v[6];
    offer.blue = v[7];
    offer.alpha = v[8];
    offer.depth = v[9];
    offer.stencil = v[10];
    int samples[2] = {};
    if (get(dc, format, 0, 2, sampleNames, samples) != FALSE && samples[0] != 0)
      offer.samples = samples[1];
    offers.push_back(offer);
  }
  return offers;
}

// Without the ARB functions: the formats GDI describes, none multisampled.
std::vector<TGLVisualOffer> GdiOffers(HDC dc) {
  std::vector<TGLVisualOffer> offers;
  PIXELFORMATDESCRIPTOR pfd{};
  const int count = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
  for (int format = 1; format <= count; ++format) {
    if (DescribePixelFormat(dc, format, sizeof pfd, &pfd) == 0) continue;
    constexpr DWORD kNeeded = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if ((pfd.dwFlags & kNeeded) != kNeeded || pfd.iPixelType != PFD_TYPE_RGBA) continue;
    TGLVisualOffer offer;
    offer.visualId = static_cast<unsigned long>(format);
    offer.red = pfd.cRedBits;
    offer.green = pfd.cGreenBits;
    offer.blue = pfd.cBlueBits;
    offer.alpha = pfd.cAlphaBits;
    offer.depth = pfd.cDepthBits;
    offer.stencil = pfd.cStencilBits;
    offer.slow = (pfd.dwFlags & PFD_GENERIC_FORMAT) != 0 &&
                 (pfd.dwFlags & PFD_GENERIC_ACCELERATED) == 0;
    offers.push_back(offer);
  }
  return offers;
}

// Sets the format on the window unless it has one already (the first wins; see the top).
void PinPixelFormat(HWND window, int format) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  if (GetPixelFormat(dc) == 0) {
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc, format, sizeof pfd, &pfd);
    SetPixelFormat(dc, format, &pfd);
  }
  ReleaseDC(window, dc);
}

}  // namespace

// The display's formats do not change while the program runs: read once.
std::vector<TGLVisualOffer> DisplayVisualOffers() {
  static const std::vector<TGLVisualOffer> offers = [] {
    fl_open_display();
    const TProbeContext probe;
    if (!probe.Current()) return std::vector<TGLVisualOffer>{};
    std::vector<TGLVisualOffer> found = ArbOffers(probe.Dc());
    return found.empty() ? GdiOffers(probe.Dc()) : found;
  }();
  return offers;
}

// The format nearest the buffer's wish is pinned when the window is made (show); FLTK's mode
// is what it falls back to when there is no offer. With a fixed view size the anti-aliasing is
// the offscreen target's, so the window asks for none.
void TGLViewer::ApplyPixelFormat() {
  TGLVisualWish wish = WishOf(Buffer);
  if (FixedViewSize()) wish.samples = 0;
  const std::vector<TGLVisualOffer> offers = DisplayVisualOffers();
  const int chosen = ChooseVisual(offers, wish);
  pixelFormat_ =
      chosen >= 0 ? static_cast<int>(offers[static_cast<std::size_t>(chosen)].visualId) : 0;
  mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
}

// Sets the swap interval VSync asks for where the driver offers swap control
// (WGL_EXT_swap_control) and reads it back: facts_ holds what the context has.
void TGLViewer::ApplySwapInterval() {
  const int interval = VSync == vsmSync ? 1 : 0;
  facts_.swapControl = false;
  facts_.swapInterval = 0;
  const auto set = Proc<PFNWGLSWAPINTERVALEXTPROC>("wglSwapIntervalEXT");
  const auto get = Proc<PFNWGLGETSWAPINTERVALEXTPROC>("wglGetSwapIntervalEXT");
  if (set == nullptr) return;
  set(interval);
  facts_.swapControl = true;
  facts_.swapInterval = get != nullptr ? get() : interval;
}

void TGLViewer::show() {
  const bool making = !shown();
  if (making) ApplyPixelFormat();
  Fl_Gl_Window::show();
  // FLTK has made the window; its context comes with the first frame.
  if (making && shown() && pixelFormat_ != 0 && context() == nullptr)
    PinPixelFormat(fl_xid(this), pixelFormat_);
}

}  // namespace scene
