// gl_x11_cursor.cpp - the X11 pointer for mouse look.
#include "gl_x11_cursor.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <FL/x.H>
// clang-format on

namespace scene {

TPoint TX11CursorSource::ScreenSize() {
  fl_open_display();
  return TPoint{DisplayWidth(fl_display, fl_screen), DisplayHeight(fl_display, fl_screen)};
}

TPoint TX11CursorSource::CursorPos() {
  fl_open_display();
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int winX = 0;
  int winY = 0;
  unsigned int mask = 0;
  XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY, &winX,
                &winY, &mask);
  return TPoint{rootX, rootY};
}

void TX11CursorSource::SetCursorPos(TPoint pos) {
  fl_open_display();
  XWarpPointer(fl_display, 0, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, pos.x, pos.y);
  XFlush(fl_display);
}

void TX11CursorSource::SetCursorVisible(bool visible) {
  if (visible) {
    for (Fl_Window* window : hiddenOver_) {
      // Only windows that are still open; a closed one was removed from FLTK's list.
      for (Fl_Window* open = Fl::first_window(); open != nullptr; open = Fl::next_window(open)) {
        if (open == window) window->cursor(FL_CURSOR_DEFAULT);
      }
    }
    hiddenOver_.clear();
    return;
  }
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    window->cursor(FL_CURSOR_NONE);
    hiddenOver_.push_back(window);
  }
  if (fl_display != nullptr) XFlush(fl_display);
}

}  // namespace scene
