// scene_test_window_glx.cpp - the test window's context: GLX on a bare X window.
#include <memory>

#include "scene_test_context.h"

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <GL/glx.h>
// clang-format on

using namespace scene;

// -- The context ----------------------------------------------------------------------------------
// A double-buffered RGBA visual with depth (at least 5 bits a colour and 16 of depth, as the
// viewer asks with 16-bit buffer settings) on a mapped 640 x 480 window of its own. Frames are
// drawn into the back buffer and read from it; no buffer swap is needed. The display is
// opened once and kept for the whole test program, as a toolkit keeps its connection: a
// connection opened and closed for every test is sometimes refused by the server.
namespace {
Display* TestDisplay() {
  static Display* const display = XOpenDisplay(nullptr);
  return display;
}

class TGlxWindow {
 public:
  TGlxWindow(int width, int height) {
    display_ = TestDisplay();
    if (display_ == nullptr) {
      failure_ = "cannot open the display";
      return;
    }
    int attributes[] = {GLX_RGBA,      GLX_DOUBLEBUFFER, GLX_RED_SIZE,   5,
                        GLX_GREEN_SIZE, 5,               GLX_BLUE_SIZE,  5,
                        GLX_DEPTH_SIZE, 16,              0};
    XVisualInfo* visual = glXChooseVisual(display_, DefaultScreen(display_), attributes);
    if (visual == nullptr) {
      failure_ = "no double-buffered RGBA visual with depth";
      return;
    }
    const Window root = RootWindow(display_, visual->screen);
    XSetWindowAttributes set{};
    set.colormap = XCreateColormap(display_, root, visual->visual, AllocNone);
    set.event_mask = StructureNotifyMask;
    colormap_ = set.colormap;
    window_ = XCreateWindow(display_, root, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                            visual->visual, CWColormap | CWEventMask, &set);
    context_ = glXCreateContext(display_, visual, nullptr, True);
    XFree(visual);
    if (context_ == nullptr) {
      failure_ = "glXCreateContext failed";
      return;
    }
    XMapWindow(display_, window_);
    for (XEvent event{}; event.type != MapNotify;) XNextEvent(display_, &event);
    if (!glXMakeCurrent(display_, window_, context_)) failure_ = "glXMakeCurrent failed";
  }
  ~TGlxWindow() {
    if (display_ == nullptr) return;
    glXMakeCurrent(display_, 0, nullptr);
    if (context_ != nullptr) glXDestroyContext(display_, context_);
    if (window_ != 0) XDestroyWindow(display_, window_);
    if (colormap_ != 0) XFreeColormap(display_, colormap_);
    XSync(display_, False);
  }
  TGlxWindow(const TGlxWindow&) = delete;
  TGlxWindow& operator=(const TGlxWindow&) = delete;

  bool Current() const { return context_ != nullptr && glXGetCurrentContext() == context_; }
  const char* Failure() const { return failure_; }

 private:
  Display* display_ = nullptr;
  Colormap colormap_ = 0;
  Window window_ = 0;
  GLXContext context_ = nullptr;
  const char* failure_ = "the context is not current";
};

}  // namespace

struct SceneWindowTest::TContext::TNative : TGlxWindow {
  using TGlxWindow::TGlxWindow;
};

SceneWindowTest::TContext::TContext(int width, int height)
    : native_(std::make_unique<TNative>(width, height)) {}
SceneWindowTest::TContext::~TContext() = default;
bool SceneWindowTest::TContext::Current() const { return native_->Current(); }
const char* SceneWindowTest::TContext::Failure() const { return native_->Failure(); }

void* CurrentTestContext() { return static_cast<void*>(glXGetCurrentContext()); }
