// gl_viewer.h - the FLTK OpenGL widget that shows a scene through a camera.
//
// Index
//   1. Buffer settings  - anti-aliasing, depth and colour precision, vertical sync
//   2. TGLViewerBuffer   - what the viewer asks of its context and how it clears it
//   3. TGLViewer        - hosting, rendering, mouse events, frame rate
//
// Hosting. The viewer is THE adapter between FLTK and the scene. It is made inside a parent
// group - with the form pack, the game form's NativeGroup() - fills that group's client area
// and follows its resizes (it becomes the group's resizable widget):
//
//     auto& viewer = scene::TGLViewer::Create(*form.NativeGroup());
//     viewer.SetCamera(camera);
//
// As every FLTK child widget, it is owned and destroyed by its parent group; do not delete
// it yourself. Key presses are not taken (FL_KEYDOWN, FL_KEYUP and FL_SHORTCUT return 0), so
// they reach the parent form. Mouse handlers and OnAfterRender run through
// TGLCallbackGuard (gl_callback_guard.h), where the game installs the form pack's error
// handler.
#pragma once

#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Group.H>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "gl_camera.h"
#include "gl_state.h"
#include "gl_types.h"
#include "gl_world.h"

namespace scene {

// -- 1. Buffer settings -------------------------------------------------------------------------
enum TGLAntiAliasing : std::uint8_t { aaNone, aa2x, aa4x };
enum TGLDepthPrecision : std::uint8_t { dpDefault, dp16bits, dp24bits, dp32bits };
enum TGLColorDepth : std::uint8_t { cdDefault, cd16bits, cd24bits, cd32bits };
enum TVSyncMode : std::uint8_t { vsmSync, vsmNoSync };

// -- 2. TGLViewerBuffer --------------------------------------------------------------------------
// Precision and anti-aliasing are asked of the context when the viewer is first shown (the
// driver gives at least what is asked). Colours and lighting apply at every frame.
struct TGLViewerBuffer {
  TColor BackgroundColor{0.831f, 0.816f, 0.784f, 1.0f};  // button face
  TColor AmbientColor{0.2f, 0.2f, 0.2f, 1.0f};
  bool Lighting = true;
  TGLAntiAliasing AntiAliasing = aaNone;
  TGLDepthPrecision DepthPrecision = dpDefault;
  TGLColorDepth ColorDepth = cdDefault;
};

class TGLViewer;
using TGLMouseEvent =
    std::function<void(TGLViewer& sender, TMouseButton button, TShiftState shift, int x, int y)>;

// -- 3. TGLViewer -------------------------------------------------------------------------------
class TGLViewer : public Fl_Gl_Window {
 public:
  // Adds itself to `parent`, filling its client area; the parent owns it.
  explicit TGLViewer(Fl_Group& parent);
  static TGLViewer& Create(Fl_Group& parent) { return *new TGLViewer(parent); }
  ~TGLViewer() override;

  TGLCamera* Camera() const { return camera_.Get(); }
  // Shows the camera's scene through it (the viewer attaches itself to that scene so the
  // cadencer renders it).
  void SetCamera(TGLCamera* camera);

  TGLViewerBuffer Buffer;
  TVSyncMode VSync = vsmNoSync;

  TGLMouseEvent OnMouseDown;
  TGLMouseEvent OnMouseUp;
  // After the scene is drawn, before the buffers are swapped: the frame can be read back.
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
  void RenderScene();
  void ApplyPixelFormat();
  void ApplySwapInterval();

  void AttachTo(TGLWorld* scene);

  TGLObjectRef<TGLCamera> camera_;
  // The scene the viewer is attached to, watched through its root's life token.
  TGLWorld* scene_ = nullptr;
  TGLObjectRef<TGLBaseSceneObject> sceneRoot_;
  // FLTK keeps a pointer to the attribute list: it lives as long as the viewer.
  std::array<int, 24> attributes_{};
  TGLCapabilities caps_;
  std::function<double()> clock_;
  long long frames_ = 0;
  double monitorStart_ = 0.0;
};

}  // namespace scene
