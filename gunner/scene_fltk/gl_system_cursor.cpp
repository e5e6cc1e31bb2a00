// gl_system_cursor.cpp - hiding the cursor over FLTK's windows, for every window system.
#include "gl_system_cursor.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace scene {

void TFltkCursorHider::Hide() {
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    window->cursor(FL_CURSOR_NONE);
    hiddenOver_.push_back(window);
  }
}

void TFltkCursorHider::Show() {
  for (Fl_Window* window : hiddenOver_) {
    // Only windows that are still open; a closed one was removed from FLTK's list.
    for (Fl_Window* open = Fl::first_window(); open != nullptr; open = Fl::next_window(open)) {
      if (open == window) window->cursor(FL_CURSOR_DEFAULT);
    }
  }
  hiddenOver_.clear();
}

}  // namespace scene
