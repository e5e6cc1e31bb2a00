// gl_x11_cursor.h - mouse look's cursor on X11: the pointer of the display FLTK opened.
//
//     GLUserInterface1.SetCursorSource(std::make_unique<scene::TX11CursorSource>());
#pragma once

#include <vector>

#include "gl_user_interface.h"

class Fl_Window;

namespace scene {

// Reads and warps the pointer on the root window of FLTK's display (XQueryPointer,
// XWarpPointer). Hiding sets an invisible cursor on every shown FLTK window (the viewer and
// its form included) and showing puts the default cursor back on those same windows.
class TX11CursorSource : public TCursorSource {
 public:
  TPoint ScreenSize() override;
  TPoint CursorPos() override;
  void SetCursorPos(TPoint pos) override;
  void SetCursorVisible(bool visible) override;

 private:
  std::vector<Fl_Window*> hiddenOver_;
};

}  // namespace scene
