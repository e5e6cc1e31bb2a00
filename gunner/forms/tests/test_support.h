// test_support.h - what the form-pack tests share: a fixture with an application object whose
// message boxes are recorded, an event pump, and injected keys and clicks.
//
// Index
//   1. FormsTest  - fixture; skips when there is no X display
//   2. Pumping    - PumpUntil, ShowActive
//   3. Input      - SendKey, ClickAt, Click
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/forms.h"

namespace forms_test {

struct Box {
  std::string title;
  std::string text;
};

// -- 1. FormsTest -------------------------------------------------------------------------------
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
    app = std::make_unique<TApplication>("ridgegun");
    app->Initialize();
    SetMessageBoxHook([this](const std::string& title, const std::string& text) {
      boxes.push_back({title, text});
    });
  }

  void TearDown() override {
    SetMessageBoxHook(nullptr);
    app.reset();
    Fl::check();
  }

  std::unique_ptr<TApplication> app;
  std::vector<Box> boxes;
};

// -- 2. Pumping ---------------------------------------------------------------------------------
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Fl::wait(0.01);
  }
  return true;
}

inline void PumpFor(double seconds) {
  PumpUntil([] { return false; }, seconds);
}

// Shows the form and waits until its window holds the keyboard focus.
inline void ShowActive(TForm& form) {
  form.Show();
  ASSERT_TRUE(PumpUntil([&] { return form.IsForeground(); })) << "the form never got the focus";
  PumpFor(0.05);
}

// -- 3. Input -----------------------------------------------------------------------------------
inline Fl_Window& WindowOf(const TControl& control) {
  Fl_Widget* widget = control.NativeWidget();
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  return *window;
}

// A key press as X would deliver it: key code and the text it types.
inline void SendKey(Fl_Window& window, int key, const char* text = "") {
  static char buffer[8];
  std::strncpy(buffer, text, sizeof buffer - 1);
  Fl::e_keysym = key;
  Fl::e_text = buffer;
  Fl::e_length = static_cast<int>(std::strlen(buffer));
  Fl::e_state = 0;
  Fl::handle(FL_KEYDOWN, &window);
  Fl::handle(FL_KEYUP, &window);
}

// A left click at a point in window coordinates.
inline void ClickAt(Fl_Window& window, int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window.x() + x;
  Fl::e_y_root = window.y() + y;
  Fl::e_keysym = FL_Button + 1;
  Fl::e_state = FL_BUTTON1;
  Fl::e_clicks = 0;
  Fl::e_is_click = 1;
  Fl::handle(FL_PUSH, &window);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, &window);
}

// A click a few pixels into the control, where a check box or radio button has its mark.
inline void Click(const TControl& control, int dx = 6) {
  const Fl_Widget* widget = control.NativeWidget();
  ClickAt(WindowOf(control), widget->x() + dx, widget->y() + widget->h() / 2);
}

}  // namespace forms_test
