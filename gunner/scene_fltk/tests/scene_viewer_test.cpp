// scene_viewer_test.cpp - the FLTK adapter: the viewer as a widget (it fills its parent,
// follows its resizes, reports mouse buttons, lets keys through to the form and counts
// frames), the X11 cursor, and the cadencer stepped from FLTK's idle callback. Real X events
// come from xdotool.
// clang-format off
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scene_fltk.h"

#include <FL/Fl.H>
#include <FL/x.H>  // last: Xlib's macros (None, Bool) would break the headers above
#include <GL/glx.h>
// clang-format on

using namespace scene;

namespace {
// The form: records the keys that reach it.
class RecordingForm : public Fl_Window {
 public:
  RecordingForm(int w, int h) : Fl_Window(0, 0, w, h, "viewer test") {}
  int handle(int event) override {
    if (event == FL_KEYDOWN) {
      keys.push_back(Fl::event_key());
      return 1;
    }
    return Fl_Window::handle(event);
  }
  std::vector<int> keys;
};

void Pump(int rounds = 20) {
  for (int i = 0; i < rounds; ++i) Fl::wait(0.02);
}

void Xdotool(const std::string& args) {
  const std::string command = "xdotool " + args;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
}  // namespace

TEST(ViewerTest, FillsItsFormReportsButtonsLetsKeysThroughAndWarpsThePointer) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server: run under xvfb-run";
  TGLWorld world;
  auto* camera = world.Objects().AddNewChild<TGLCamera>();
  RecordingForm form(320, 200);
  form.end();
  form.resizable(&form);
  TGLViewer& viewer = TGLViewer::Create(form);
  viewer.SetCamera(camera);
  EXPECT_EQ(viewer.w(), 320);
  EXPECT_EQ(viewer.h(), 200);
  EXPECT_EQ(world.RedrawListenerCount(), 1) << "the viewer listens to its camera's scene";

  std::vector<std::string> clicks;
  const auto record = [&clicks](const char* what) {
    return [&clicks, what](TGLViewer&, TMouseButton button, TShiftState, int x, int y) {
      clicks.push_back(std::string(what) + " " + std::to_string(int(button)) + " " +
                       std::to_string(x) + "," + std::to_string(y));
    };
  };
  viewer.OnMouseDown = record("down");
  viewer.OnMouseUp = record("up");
  form.show();
  Pump();
  const std::string window = std::to_string(fl_xid(&form));
  Xdotool("mousemove --window " + window + " 100 50 click 3");
  Xdotool("mousemove --window " + window + " 40 30 click 1");
  Pump();
  const std::vector<std::string> expected = {"down 1 100,50", "up 1 100,50", "down 0 40,30",
                                             "up 0 40,30"};
  EXPECT_EQ(clicks, expected);

  Xdotool("windowfocus --sync " + window);
  Xdotool("key --window " + window + " w");
  Pump();
  EXPECT_EQ(form.keys, std::vector<int>{'w'}) << "the viewer passes keys to its form";

  form.size(400, 300);
  Pump();
  EXPECT_EQ(viewer.w(), 400) << "follows the form's size";
  EXPECT_EQ(viewer.h(), 300);

  double now = 10.0;
  viewer.SetClock([&now] { return now; });
  for (int i = 0; i < 3; ++i) {
    viewer.redraw();
    Fl::flush();
  }
  now = 10.5;
  EXPECT_DOUBLE_EQ(viewer.FramesPerSecond(), 6.0);
  viewer.ResetPerformanceMonitor();
  EXPECT_EQ(viewer.FrameCount(), 0);
  form.hide();
  Pump(2);

  // The real cursor source of mouse look: the pointer on FLTK's display. Checked here, in the
  // same test, so that no other test of this file moves the pointer meanwhile.
  const std::unique_ptr<TCursorSource> source = MakeSystemCursorSource();
  TCursorSource& cursor = *source;
  const TPoint screen = cursor.ScreenSize();
  ASSERT_GT(screen.x, 0);
  ASSERT_GT(screen.y, 0);
  const TPoint centre{screen.x / 2, screen.y / 2};
  cursor.SetCursorPos(centre);
  EXPECT_EQ(cursor.CursorPos(), centre);
  cursor.SetCursorPos(TPoint{centre.x + 7, centre.y - 3});
  EXPECT_EQ(cursor.CursorPos(), (TPoint{centre.x + 7, centre.y - 3}));
}

namespace {
int glxQuestions = 0;
void* CountedGlxContext() {
  ++glxQuestions;
  return static_cast<void*>(glXGetCurrentContext());
}

// What the scene's objects are told about their context while the frame draws them.
class ContextProbe : public TGLBaseSceneObject {
 public:
  TRenderCategory RenderCategory() const override { return rcOpaque; }
  void Draw(TRenderContext&) override { seen = CurrentGLContext(); }
  void* seen = nullptr;
};
}  // namespace

// The viewer tells the scene which context its frame draws in, without the scene asking GLX
// (glvnd makes a system call for every question); were it another identity, every texture
// would be made again each frame.
TEST(ViewerTest, ItsFrameNamesTheContextGlxHasCurrent) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server: run under xvfb-run";
  TGLWorld world;
  auto* camera = world.Objects().AddNewChild<TGLCamera>();
  auto* probe = world.Objects().AddNewChild<ContextProbe>();
  Fl_Window form(160, 120, "context test");
  form.end();
  TGLViewer& viewer = TGLViewer::Create(form);
  SetCurrentGLContextQuery(CountedGlxContext);
  viewer.SetCamera(camera);
  void* told = nullptr;
  void* glx = nullptr;
  viewer.OnAfterRender = [&](TGLViewer&) {
    told = CurrentGLContext();
    glx = static_cast<void*>(glXGetCurrentContext());
  };
  form.show();
  Pump();
  ASSERT_GE(viewer.FrameCount(), 1);
  EXPECT_NE(glx, nullptr);
  EXPECT_EQ(told, glx);
  EXPECT_EQ(probe->seen, glx);
  EXPECT_EQ(glxQuestions, 0) << "GLX asked while the viewer drew " << viewer.FrameCount()
                             << " frames";
  form.hide();
  Pump(2);
}

// While enabled, the cadencer steps whenever FLTK's loop is idle, and each step draws the
// viewers showing its scene; disabled, or once the idle adapter is gone, nothing steps.
TEST(CadencerIdleTest, StepsFromTheIdleLoopAndDrawsTheViewerWhileEnabled) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server: run under xvfb-run";
  TGLWorld world;
  auto* camera = world.Objects().AddNewChild<TGLCamera>();
  Fl_Window form(160, 120, "cadencer test");
  form.end();
  TGLViewer& viewer = TGLViewer::Create(form);
  viewer.SetCamera(camera);
  form.show();
  Pump();

  TGLCadencer cadencer;
  cadencer.Scene = &world;
  int steps = 0;
  cadencer.OnProgress = [&steps](TGLCadencer&, double, double) { ++steps; };
  {
    const TGLCadencerIdle idle(cadencer);
    Pump(3);
    EXPECT_EQ(steps, 0) << "disabled: no idle stepping";
    cadencer.SetEnabled(true);
    viewer.ResetPerformanceMonitor();
    for (int i = 0; i < 10; ++i) Fl::wait(0.0);
    EXPECT_GE(steps, 10) << "one step per idle round at least";
    EXPECT_EQ(viewer.FrameCount(), steps) << "every step draws the viewer once";
    cadencer.SetEnabled(false);
    const int stepsWhenDisabled = steps;
    Pump(3);
    EXPECT_EQ(steps, stepsWhenDisabled);
    cadencer.SetEnabled(true);
  }
  const int stepsWhenDetached = steps;
  Pump(3);
  EXPECT_EQ(steps, stepsWhenDetached) << "the adapter took its idle callback along";
  form.hide();
  Pump(2);
}
