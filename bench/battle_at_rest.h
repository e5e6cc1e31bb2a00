// battle_at_rest.h - ridgegun's real battle, started from the default settings and held at rest,
// for the benchmarks that weigh its frame (included by gunner_rest's and gunner_parts' main.cpp).
#pragma once

#include <FL/Fl.H>

#include <cstdlib>
#include <functional>

#include "forms/forms.h"
#include "program.h"
#include "unit1.h"
#include "unit2.h"

namespace bench {

// The "Screen" page's choices a benchmark starts the battle with (the design's by default).
struct TBattleScreen {
  int width = 640;  // 640x480, 800x600, 1024x768 or 1280x1024
  int height = 480;
  int samples = 0;  // anti-aliasing: 0, 2 or 4
  bool fullScreen = false;
};

// The application and both forms made, the dialog shown and Start pressed. The cadencer's
// clock moves only with Frame(), 10 ms of game time a frame, and mouse look is off, so the
// view holds while the clouds drift and the launcher idles. OnAfterRender runs after every
// render of the game's view.
class TBattleAtRest {
 public:
  std::function<void(scene::TGLViewer&)> OnAfterRender;

  explicit TBattleAtRest(const TBattleScreen& screen = {}) : forms_(CreateForms()) {
    TForm2& dialog = forms_.settings;
    if (screen.width == 800) dialog.RadioButton2->SetChecked(true);
    if (screen.width == 1024) dialog.RadioButton3->SetChecked(true);
    if (screen.width == 1280) dialog.RadioButton4->SetChecked(true);
    if (screen.samples == 2) dialog.RadioButton5->SetChecked(true);
    if (screen.samples == 4) dialog.RadioButton6->SetChecked(true);
    dialog.CheckBox2->SetChecked(screen.fullScreen);
    forms_.settings.Show();
    Game().GLCadencer1.SetClock([this] { return now_; });
    Game().GLViewer1->OnAfterRender = [this](scene::TGLViewer& viewer) {
      if (OnAfterRender) OnAfterRender(viewer);
    };
    forms_.settings.Button1Click(nullptr);
    while (Game().GLViewer1->FrameCount() < 5) Fl::wait(0.01);
    Game().GLUserInterface1.MouseLookDeactivate();
  }
  TBattleAtRest(const TBattleAtRest&) = delete;
  TBattleAtRest& operator=(const TBattleAtRest&) = delete;

  TForm1& Game() const { return forms_.game; }
  // One frame: 10 ms of game time, the game's frame update, the render and the swap.
  void Frame() {
    now_ += 0.01;
    Game().GLCadencer1.Progress();
  }
  // Ends the program without the forms' teardown, which is not what is measured here.
  [[noreturn]] static void Exit() {
    ReleaseForms();
    std::_Exit(0);
  }

 private:
  // The application comes first: the forms need it initialised.
  struct TStartedApplication {
    TApplication application;
    TStartedApplication() { Application->Initialize(); }
  };
  TStartedApplication application_;
  RidgegunForms forms_;
  double now_ = 0.0;
};

}  // namespace bench
