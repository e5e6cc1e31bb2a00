// gl_viewer.cpp - the FLTK OpenGL widget rendering a scene.
#include "gl_viewer.h"

#include <FL/Fl.H>

#include <chrono>
#include <cstring>

#include "gl_callback_guard.h"

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <FL/x.H>
#include <GL/glx.h>
// clang-format on

namespace scene {

namespace {
void* CurrentGlxContext() { return static_cast<void*>(glXGetCurrentContext()); }

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The parent's client area in the coordinates of the window that holds the viewer.
int OriginX(Fl_Group& parent) { return parent.as_window() != nullptr ? 0 : parent.x(); }
int OriginY(Fl_Group& parent) { return parent.as_window() != nullptr ? 0 : parent.y(); }
}  // namespace

TGLViewer::TGLViewer(Fl_Group& parent)
    : Fl_Gl_Window(OriginX(parent), OriginY(parent), parent.w(), parent.h()),
      clock_(SteadySeconds) {
  parent.add(this);
  parent.resizable(this);
  monitorStart_ = clock_();
  // The scene pack asks which context is current through this (texture ownership).
  SetCurrentGLContextQuery(CurrentGlxContext);
  ApplyPixelFormat();
}

TGLViewer::~TGLViewer() = default;

void TGLViewer::SetCamera(TGLCamera* camera) {
  camera_.Set(camera);
  TGLWorld* scene = camera != nullptr ? camera->Scene() : nullptr;
  redraw_ = scene != nullptr ? scene->ListenForRedraw([this] { Invalidate(); }) : nullptr;
  redraw();
}

// -- Frame rate ---------------------------------------------------------------------------------
double TGLViewer::FramesPerSecond() const {
  const double elapsed = clock_() - monitorStart_;
  return elapsed > 0.0 ? static_cast<double>(frames_) / elapsed : 0.0;
}

void TGLViewer::ResetPerformanceMonitor() {
  frames_ = 0;
  monitorStart_ = clock_();
}

void TGLViewer::SetClock(std::function<double()> seconds) {
  clock_ = seconds ? std::move(seconds) : std::function<double()>(SteadySeconds);
  ResetPerformanceMonitor();
}

// -- Context ------------------------------------------------------------------------------------
// The buffer's precision becomes a GLX attribute list (FLTK passes it to glXChooseVisual,
// which gives at least the sizes asked); a list the server cannot satisfy falls back to
// FLTK's plain double-buffered RGB with depth.
void TGLViewer::ApplyPixelFormat() {
  int colour = 1;
  if (Buffer.ColorDepth == cd16bits) colour = 5;
  if (Buffer.ColorDepth == cd24bits || Buffer.ColorDepth == cd32bits) colour = 8;
  int depth = 16;
  if (Buffer.DepthPrecision == dp24bits) depth = 24;
  if (Buffer.DepthPrecision == dp32bits) depth = 32;
  std::size_t n = 0;
  const auto put = [&](int value) { attributes_[n++] = value; };
  put(GLX_RGBA);
  put(GLX_DOUBLEBUFFER);
  put(GLX_RED_SIZE);
  put(colour);
  put(GLX_GREEN_SIZE);
  put(colour);
  put(GLX_BLUE_SIZE);
  put(colour);
  put(GLX_DEPTH_SIZE);
  put(depth);
  if (Buffer.AntiAliasing != aaNone) {
    put(GLX_SAMPLE_BUFFERS);
    put(1);
    put(GLX_SAMPLES);
    put(Buffer.AntiAliasing == aa2x ? 2 : 4);
  }
  put(0);  // None
  if (Fl_Gl_Window::can_do(attributes_.data()) != 0) {
    mode(attributes_.data());
  } else {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  }
}

void TGLViewer::ApplySwapInterval() {
  const int interval = VSync == vsmSync ? 1 : 0;
  const char* extensions = glXQueryExtensionsString(fl_display, fl_screen);
  const auto has = [extensions](const char* name) {
    return extensions != nullptr && std::strstr(extensions, name) != nullptr;
  };
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (has("GLX_EXT_swap_control")) {
    using SwapExt = void (*)(Display*, GLXDrawable, int);
    if (auto fn = reinterpret_cast<SwapExt>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")))) {
      fn(fl_display, drawable, interval);
      return;
    }
  }
  if (has("GLX_MESA_swap_control")) {
    using SwapMesa = int (*)(unsigned int);
    if (auto fn = reinterpret_cast<SwapMesa>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")))) {
      fn(static_cast<unsigned int>(interval));
      return;
    }
  }
  if (interval > 0 && has("GLX_SGI_swap_control")) {
    using SwapSgi = int (*)(int);
    if (auto fn = reinterpret_cast<SwapSgi>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")))) {
      fn(interval);
    }
  }
}

void TGLViewer::show() {
  if (!shown()) ApplyPixelFormat();
  Fl_Gl_Window::show();
}

// -- Drawing ------------------------------------------------------------------------------------
void TGLViewer::draw() {
  TGLCallbackGuard::Run([this] {
    if (!valid()) {
      caps_ = TGLCapabilities::Query();
      ApplySwapInterval();
    }
    glViewport(0, 0, w(), h());
    // FLTK made this window's context current for draw(): the scene need not ask GLX.
    const TGLContextFrame current(context());
    RenderSceneFrame(Buffer, Camera(), w(), h(), caps_);
    ++frames_;
    if (OnAfterRender) {
      const auto handler = OnAfterRender;
      handler(*this);
    }
  });
}

// -- Events -------------------------------------------------------------------------------------
namespace {
TShiftState ShiftFromFltk(int state) {
  TShiftState shift;
  if ((state & FL_SHIFT) != 0) shift.Include(ssShift);
  if ((state & FL_ALT) != 0) shift.Include(ssAlt);
  if ((state & FL_CTRL) != 0) shift.Include(ssCtrl);
  if ((state & FL_BUTTON1) != 0) shift.Include(ssLeft);
  if ((state & FL_BUTTON2) != 0) shift.Include(ssMiddle);
  if ((state & FL_BUTTON3) != 0) shift.Include(ssRight);
  return shift;
}

bool ButtonFromFltk(int button, TMouseButton& out) {
  switch (button) {
    case FL_LEFT_MOUSE:
      out = mbLeft;
      return true;
    case FL_MIDDLE_MOUSE:
      out = mbMiddle;
      return true;
    case FL_RIGHT_MOUSE:
      out = mbRight;
      return true;
    default:
      return false;
  }
}
}  // namespace

int TGLViewer::handle(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE: {
      TMouseButton button = mbLeft;
      if (ButtonFromFltk(Fl::event_button(), button)) {
        const TGLMouseEvent handler = event == FL_PUSH ? OnMouseDown : OnMouseUp;
        if (handler) {
          const TShiftState shift = ShiftFromFltk(Fl::event_state());
          const int x = Fl::event_x();
          const int y = Fl::event_y();
          TGLCallbackGuard::Run([&] { handler(*this, button, shift, x, y); });
        }
      }
      return 1;  // taking the push is what brings the matching release here
    }
    case FL_KEYDOWN:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_FOCUS:
    case FL_UNFOCUS:
      return 0;  // keys belong to the parent form
    default:
      return Fl_Gl_Window::handle(event);
  }
}

}  // namespace scene
