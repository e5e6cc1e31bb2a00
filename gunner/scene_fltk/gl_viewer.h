// gl_viewer.h - the FLTK OpenGL widget that shows a scene through a camera.
//
// Hosting. The viewer is the adapter between FLTK and the scene's frames. It is made inside a
// parent group - with the form pack, the game form's NativeGroup() - fills that group's client
// area and follows its resizes (it becomes the group's resizable widget):
//
//     auto& viewer = scene::TGLViewer::Create(*form.NativeGroup());
//     viewer.SetCamera(camera);
//
// As every FLTK child widget, it is owned and destroyed by its parent group; do not delete
// it yourself. Key presses are not taken (FL_KEYDOWN, FL_KEYUP and FL_SHORTCUT return 0), so
// they reach the parent form. Mouse handlers and OnAfterRender run through
// TGLCallbackGuard (gl_callback_guard.h), where the game installs the form pack's error
// handler. The frame itself is the scene pack's RenderSceneFrame (gl_scene_buffer.h); the
// viewer listens to its camera's scene for redraws (TGLWorld::ListenForRedraw), so a
// cadencer step marks it for drawing at the next flush.
//
// The context. The buffer's colour and depth precision and anti-aliasing pick the visual (GLX)
// or pixel format (WGL) when the viewer is first shown: the nearest one the display offers
// (ChooseVisual below), and VSync sets the swap interval where the driver offers swap control. What the context really
// gave is read back once it exists (ContextFacts, OnContextReady).
//
// A fixed view size (SetViewSize, for full screen): the scene is drawn at that size into an
// offscreen target (multisampled when anti-aliasing is asked) and shown scaled to the widget
// with its proportions kept, black bars around; mouse events report view coordinates.
#pragma once

#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Group.H>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gl_camera.h"
#include "gl_scene_buffer.h"
#include "gl_api.h"
#include "gl_state.h"
#include "gl_types.h"
#include "gl_world.h"

namespace scene {

// -- Choosing the visual ------------------------------------------------------------------------
// One visual the display offers for a double-buffered RGBA window.
struct TGLVisualOffer {
  unsigned long visualId = 0;  // the GLX visual's id, or the WGL pixel format's number
  int red = 0, green = 0, blue = 0, alpha = 0;
  int depth = 0, stencil = 0;
  int samples = 0;
  bool slow = false;  // a caveat (slow or non-conformant)
  int ColourBits() const { return red + green + blue; }
};
// What the buffer asks: colour bits (8 means the smallest true colour), depth bits, samples.
struct TGLVisualWish {
  int colourBits = 24;
  int depthBits = 16;
  int samples = 0;
};
TGLVisualWish WishOf(const TGLViewerBuffer& buffer);
// The index of the offer nearest the wish, -1 when there is none. Colour comes first, then
// depth (the exact size, else the nearest, the larger on a tie), then samples (the fewest of at
// least those asked, else the most there are), then no caveat, then the fewest stencil and
// alpha bits.
int ChooseVisual(const std::vector<TGLVisualOffer>& offers, const TGLVisualWish& wish);
// Every visual (pixel format) of FLTK's display for a double-buffered true-colour RGBA window.
std::vector<TGLVisualOffer> DisplayVisualOffers();

// What a viewer's context gave, read back from it once it exists. For a fixed view size the
// samples and depth are the offscreen target's.
struct TGLContextFacts {
  bool known = false;
  int red = 0, green = 0, blue = 0, alpha = 0;
  int depth = 0;
  int samples = 0;
  bool swapControl = false;  // the driver lets the swap interval be set
  int swapInterval = 0;      // as read back (0 without swap control)
  bool offscreen = false;    // drawn at a fixed size and shown scaled
  int ColourBits() const { return red + green + blue; }
};

// A rectangle in a widget's pixels, y downward.
struct TGLPixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend constexpr bool operator==(TGLPixelRect, TGLPixelRect) = default;
};
// Where a view of viewW x viewH is shown in an area of areaW x areaH: as large as fits with its
// proportions kept, centred.
TGLPixelRect LetterboxRect(int viewW, int viewH, int areaW, int areaH);

class TGLViewer;
using TGLMouseEvent =
    std::function<void(TGLViewer& sender, TMouseButton button, TShiftState shift, int x, int y)>;

class TGLViewer : public Fl_Gl_Window {
 public:
  // Adds itself to `parent`, filling its client area; the parent owns it.
  explicit TGLViewer(Fl_Group& parent);
  static TGLViewer& Create(Fl_Group& parent) { return *new TGLViewer(parent); }
  ~TGLViewer() override;

  TGLCamera* Camera() const { return camera_.Get(); }
  // Shows the camera's scene through it (the viewer listens to that scene for redraws, so
  // the cadencer's steps draw it).
  void SetCamera(TGLCamera* camera);

  // Read when the viewer is first shown (the visual) and at the first frame (swap interval).
  TGLViewerBuffer Buffer;
  TVSyncMode VSync = vsmNoSync;

  // The view drawn at width x height and shown scaled into the widget (0, 0: the view is the
  // widget, the default). Set before the viewer is shown.
  void SetViewSize(int width, int height);
  bool FixedViewSize() const { return fixedW_ > 0 && fixedH_ > 0; }
  // The size the scene is drawn at, and where that picture is shown in the widget.
  int ViewWidth() const { return FixedViewSize() ? fixedW_ : w(); }
  int ViewHeight() const { return FixedViewSize() ? fixedH_ : h(); }
  TGLPixelRect ViewRect() const;
  // A point of the widget in view coordinates (the identity unless the view size is fixed).
  TPoint ToView(int x, int y) const;

  // What the context gave; known from the first frame on. OnContextReady runs once, at the
  // first frame of a new context, after the facts are read.
  const TGLContextFacts& ContextFacts() const { return facts_; }
  std::function<void(TGLViewer& sender)> OnContextReady;

  TGLMouseEvent OnMouseDown;
  TGLMouseEvent OnMouseUp;
  // After the scene is drawn (and, for a fixed view size, shown scaled in the window), before
  // the buffers are swapped: the frame can be read back from the window's buffer.
  std::function<void(TGLViewer& sender)> OnAfterRender;

  // Frames drawn since the last reset divided by the seconds since then.
  double FramesPerSecond() const;
  void ResetPerformanceMonitor();
  long long FrameCount() const { return frames_; }
  // Replaces the clock timing the frame rate (seconds, monotonic) and resets the count.
  void SetClock(std::function<double()> seconds);

  // Asks FLTK to draw the viewer at its next flush.
  void Invalidate() { redraw(); }

  // FLTK
  void show() override;
  void draw() override;
  int handle(int event) override;

 private:
  void ApplyPixelFormat();
  void ApplySwapInterval();
  void ReadContextFacts();
  void DrawOffscreen();
  void ReleaseOffscreen();

  TGLObjectRef<TGLCamera> camera_;
  // The redraw listener on the camera's scene; dropping it stops listening.
  TGLWorld::TRedrawHandle redraw_;
  // GLX: the attribute list FLTK was given (see InternedAttributes in gl_viewer_glx.cpp).
  const int* attributes_ = nullptr;
  // WGL: the pixel format chosen for the window (see gl_viewer_wgl.cpp), 0 for FLTK's own.
  int pixelFormat_ = 0;
  TGLCapabilities caps_;
  std::function<double()> clock_;
  long long frames_ = 0;
  double monitorStart_ = 0.0;
  int fixedW_ = 0;
  int fixedH_ = 0;
  TGLContextFacts facts_;
  // The offscreen target of a fixed view size: the drawn picture (multisampled when asked) and,
  // when it is, the single-sample copy it is resolved into before scaling.
  unsigned drawFbo_ = 0, drawColour_ = 0, drawDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColour_ = 0;
  int targetW_ = 0, targetH_ = 0;
};

}  // namespace scene
