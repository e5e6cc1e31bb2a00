// gl_system_cursor_x11.cpp - the X11 pointer for mouse look.
#include <FL/Fl.H>

#include "gl_system_cursor.h"

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <FL/x.H>
// clang-format on

namespace scene {

namespace {

// Reads and warps the pointer on the root window of FLTK's display (XQueryPointer,
// XWarpPointer).
class TX11CursorSource : public TCursorSource {
 public:
  TPoint ScreenSize() override {
    fl_open_display();
    return TPoint{DisplayWidth(fl_display, fl_screen), DisplayHeight(fl_display, fl_screen)};
  }

  TPoint CursorPos() override {
    fl_open_display();
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY,
                  &winX, &winY, &mask);
    return TPoint{rootX, rootY};
  }

  void SetCursorPos(TPoint pos) override {
    fl_open_display();
    XWarpPointer(fl_display, 0, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, pos.x, pos.y);
    XFlush(fl_display);
  }

  void SetCursorVisible(bool visible) override {
    if (visible) {
      hider_.Show();
      return;
    }
    hider_.Hide();
    if (fl_display != nullptr) XFlush(fl_display);
  }

 private:
  TFltkCursorHider hider_;
};

}  // namespace

std::unique_ptr<TCursorSource> MakeSystemCursorSource() {
  return std::make_unique<TX11CursorSource>();
}

}  // namespace scene
