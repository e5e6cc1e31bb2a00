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
#pragma once

#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Group.H>

#include <array>
#include <functional>

#include "gl_camera.h"
#include "gl_scene_buffer.h"
#include "gl_state.h"
#include "gl_types.h"
#include "gl_world.h"

namespace scene {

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
  void ApplyPixelFormat();
  void ApplySwapInterval();

  TGLObjectRef<TGLCamera> camera_;
  // The redraw listener on the camera's scene; dropping it stops listening.
  TGLWorld::TRedrawHandle redraw_;
  // FLTK keeps a pointer to the attribute list: it lives as long as the viewer.
  std::array<int, 24> attributes_{};
  TGLCapabilities caps_;
  std::function<double()> clock_;
  long long frames_ = 0;
  double monitorStart_ = 0.0;
};

}  // namespace scene
