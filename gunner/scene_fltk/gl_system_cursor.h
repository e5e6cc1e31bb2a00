// gl_system_cursor.h - mouse look's cursor: the window system's pointer.
//
//     GLUserInterface1.SetCursorSource(scene::MakeSystemCursorSource());
//
// It reads and moves the pointer in screen coordinates of the primary screen (X11: the root
// window of the display FLTK opened; Windows: the desktop). Hiding sets an invisible cursor
// on every shown FLTK window (the viewer and its form included), and on Windows also keeps the
// pointer inside the window that has it; showing puts the default cursor back on those same
// windows and lets the pointer go. One side per window system: gl_system_cursor_x11.cpp,
// gl_system_cursor_win32.cpp.
#pragma once

#include <memory>
#include <vector>

#include "gl_user_interface.h"

class Fl_Window;

namespace scene {

std::unique_ptr<TCursorSource> MakeSystemCursorSource();

// The hiding and showing shared by the window systems: FLTK's invisible cursor on every shown
// window, the default one back on those still open.
class TFltkCursorHider {
 public:
  void Hide();
  void Show();

 private:
  std::vector<Fl_Window*> hiddenOver_;
};

}  // namespace scene
