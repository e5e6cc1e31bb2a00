// gl_viewer.cpp - the FLTK OpenGL widget rendering a scene: frames, the fixed view size,
// events and choosing a visual among the offers. The window system's side (the offers, the
// pixel format, swap control, the current context) is gl_viewer_glx.cpp or gl_viewer_wgl.cpp.
#include "gl_viewer.h"

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "gl_callback_guard.h"
#include "gl_system_font.h"
#include "gl_view_capture.h"
#include "gl_viewer_native.h"

namespace scene {

namespace {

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
  SetCurrentGLContextQuery(native_gl::CurrentContext);
  // ... and where the HUD's fonts are.
  UseSystemFonts();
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

// -- Choosing the visual ------------------------------------------------------------------------
TGLVisualWish WishOf(const TGLViewerBuffer& buffer) {
  TGLVisualWish wish;
  switch (buffer.ColorDepth) {
    case cd8bits: wish.colourBits = 8; break;
    case cd16bits: wish.colourBits = 16; break;
    default: wish.colourBits = 24; break;
  }
  switch (buffer.DepthPrecision) {
    case dp24bits: wish.depthBits = 24; break;
    case dp32bits: wish.depthBits = 32; break;
    default: wish.depthBits = 16; break;
  }
  switch (buffer.AntiAliasing) {
    case aa2x: wish.samples = 2; break;
    case aa4x: wish.samples = 4; break;
    default: wish.samples = 0; break;
  }
  return wish;
}

namespace {
// How far a size is from the one asked: 0 exact; a smaller one weighs a little more than a
// larger one as far away, so ties go to the larger.
int SizeMiss(int have, int want) {
  return have >= want ? 2 * (have - want) : 2 * (want - have) + 1;
}
}  // namespace

int ChooseVisual(const std::vector<TGLVisualOffer>& offers, const TGLVisualWish& wish) {
  int best = -1;
  using Key = std::tuple<int, int, int, int, int, int>;
  Key bestKey{};
  for (std::size_t i = 0; i < offers.size(); ++i) {
    const TGLVisualOffer& offer = offers[i];
    const int colour =
        wish.colourBits <= 8 ? offer.ColourBits() : SizeMiss(offer.ColourBits(), wish.colourBits);
    const int depth = SizeMiss(offer.depth, wish.depthBits);
    // The fewest samples of at least those asked; below that, the most there are.
    const int samples = offer.samples >= wish.samples ? offer.samples - wish.samples
                                                      : 1000 + (wish.samples - offer.samples);
    const Key key{colour, depth, samples, offer.slow ? 1 : 0, offer.stencil, offer.alpha};
    if (best < 0 || key < bestKey) {
      best = static_cast<int>(i);
      bestKey = key;
    }
  }
  return best;
}

TGLPixelRect LetterboxRect(int viewW, int viewH, int areaW, int areaH) {
  if (viewW <= 0 || viewH <= 0 || areaW <= 0 || areaH <= 0)
    return {0, 0, std::max(areaW, 0), std::max(areaH, 0)};
  // The wider of the two fills the area's width, the other its height.
  TGLPixelRect r;
  if (static_cast<long long>(areaW) * viewH <= static_cast<long long>(areaH) * viewW) {
    r.w = areaW;
    r.h = static_cast<int>(std::lround(static_cast<double>(areaW) * viewH / viewW));
  } else {
    r.h = areaH;
    r.w = static_cast<int>(std::lround(static_cast<double>(areaH) * viewW / viewH));
  }
  r.x = (areaW - r.w) / 2;
  r.y = (areaH - r.h) / 2;
  return r;
}

// The window's colour, and the depth and samples of whatever the scene is drawn into.
void TGLViewer::ReadContextFacts() {
  glGetIntegerv(GL_RED_BITS, &facts_.red);
  glGetIntegerv(GL_GREEN_BITS, &facts_.green);
  glGetIntegerv(GL_BLUE_BITS, &facts_.blue);
  glGetIntegerv(GL_ALPHA_BITS, &facts_.alpha);
  facts_.offscreen = FixedViewSize();
  if (facts_.offscreen && drawFbo_ != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGetIntegerv(GL_DEPTH_BITS, &facts_.depth);
    GLint buffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    facts_.samples = 0;
    if (buffers != 0) glGetIntegerv(GL_SAMPLES, &facts_.samples);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    glGetIntegerv(GL_DEPTH_BITS, &facts_.depth);
    GLint buffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    facts_.samples = 0;
    if (buffers != 0) glGetIntegerv(GL_SAMPLES, &facts_.samples);
  }
  facts_.known = true;
}

// -- Fixed view size ----------------------------------------------------------------------------
void TGLViewer::SetViewSize(int width, int height) {
  fixedW_ = std::max(0, width);
  fixedH_ = std::max(0, height);
  redraw();
}

TGLPixelRect TGLViewer::ViewRect() const {
  if (!FixedViewSize()) return {0, 0, w(), h()};
  return LetterboxRect(fixedW_, fixedH_, w(), h());
}

TPoint TGLViewer::ToView(int x, int y) const {
  if (!FixedViewSize()) return TPoint{x, y};
  const TGLPixelRect r = ViewRect();
  if (r.w <= 0 || r.h <= 0) return TPoint{x, y};
  // The view pixel whose scaled square holds the point.
  const auto map = [](int p, int origin, int shown, int size) {
    const double at = (static_cast<double>(p - origin) + 0.5) * size / shown;
    return static_cast<int>(std::floor(at));
  };
  return TPoint{map(x, r.x, r.w, fixedW_), map(y, r.y, r.h, fixedH_)};
}

void TGLViewer::ReleaseOffscreen() {
  if (drawFbo_ != 0) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
  const GLuint buffers[] = {drawColour_, drawDepth_, resolveColour_};
  for (GLuint name : buffers) {
    if (name != 0) glDeleteRenderbuffers(1, &name);
  }
  drawFbo_ = drawColour_ = drawDepth_ = resolveFbo_ = resolveColour_ = 0;
  targetW_ = targetH_ = 0;
}

// The scene at the fixed size into the offscreen target, then shown scaled (linear filter)
// into the letterbox of the window's buffer, black around. Runs inside draw()'s context frame.
void TGLViewer::DrawOffscreen() {
  if (drawFbo_ == 0 || targetW_ != fixedW_ || targetH_ != fixedH_) {
    ReleaseOffscreen();
    const TGLVisualWish wish = WishOf(Buffer);
    GLint red = 8;
    glGetIntegerv(GL_RED_BITS, &red);
    const GLenum colour = red <= 5 ? GL_RGB565 : GL_RGBA8;
    GLenum depth = GL_DEPTH_COMPONENT16;
    if (wish.depthBits == 24) depth = GL_DEPTH_COMPONENT24;
    if (wish.depthBits == 32) depth = GL_DEPTH_COMPONENT32;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = std::min<GLsizei>(wish.samples, maxSamples);
    glGenFramebuffers(1, &drawFbo_);
    glGenRenderbuffers(1, &drawColour_);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colour, fixedW_, fixedH_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depth, fixedW_, fixedH_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE &&
        depth != GL_DEPTH_COMPONENT24) {
      // A depth size the driver cannot draw into: the one every driver can.
      glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, fixedW_,
                                       fixedH_);
    }
    GLint given = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    if (given > 0) {
      glGenFramebuffers(1, &resolveFbo_);
      glGenRenderbuffers(1, &resolveColour_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
      glRenderbufferStorage(GL_RENDERBUFFER, colour, fixedW_, fixedH_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                resolveColour_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = fixedW_;
    targetH_ = fixedH_;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, fixedW_, fixedH_);
  RenderSceneFrame(Buffer, Camera(), fixedW_, fixedH_, caps_);
  GLuint shown = drawFbo_;
  if (resolveFbo_ != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, fixedW_, fixedH_, 0, 0, fixedW_, fixedH_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    shown = resolveFbo_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w(), h());
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const TGLPixelRect r = ViewRect();
  // GL counts rows from the bottom.
  const int bottom = h() - (r.y + r.h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, shown);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, fixedW_, fixedH_, r.x, bottom, r.x + r.w, bottom + r.h,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// -- Drawing ------------------------------------------------------------------------------------
void TGLViewer::draw() {
  TGLCallbackGuard::Run([this] {
    const bool newContext = !context_valid();
    if (newContext) {
      // The later GL functions, where the window system hands them out per context.
      LoadGLFunctions(&native_gl::ProcAddress);
      // The old context's offscreen target went with it.
      drawFbo_ = drawColour_ = drawDepth_ = resolveFbo_ = resolveColour_ = 0;
      targetW_ = targetH_ = 0;
    }
    if (!valid()) {
      caps_ = TGLCapabilities::Query();
      if (newContext) ApplySwapInterval();
    }
    // FLTK made this window's context current for draw(): neither the scene nor the handlers
    // below need ask GLX.
    const TGLContextFrame current(context());
    if (FixedViewSize()) {
      DrawOffscreen();
    } else {
      glViewport(0, 0, w(), h());
      RenderSceneFrame(Buffer, Camera(), w(), h(), caps_);
    }
    ++frames_;
    if (newContext) {
      ReadContextFacts();
      if (OnContextReady) {
        const auto handler = OnContextReady;
        handler(*this);
      }
    }
    if (OnAfterRender) {
      const auto handler = OnAfterRender;
      handler(*this);
    }
    CaptureViewIfAsked(w(), h());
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
          const TPoint at = ToView(Fl::event_x(), Fl::event_y());
          TGLCallbackGuard::Run([&] { handler(*this, button, shift, at.x, at.y); });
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