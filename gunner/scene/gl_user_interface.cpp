// gl_user_interface.cpp - mouse look and the X11 cursor.
#include "gl_user_interface.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>

// clang-format off
// X11 headers last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <FL/x.H>
// clang-format on

namespace scene {

// -- 2. TX11CursorSource ------------------------------------------------------------------------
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

// -- 3. TGLUserInterface ------------------------------------------------------------------------
TGLUserInterface::TGLUserInterface() : source_(std::make_unique<TX11CursorSource>()) {}

TGLUserInterface::~TGLUserInterface() {
  if (active_) source_->SetCursorVisible(true);
}

void TGLUserInterface::MouseLookActivate() {
  if (active_) return;
  const TPoint screen = source_->ScreenSize();
  centre_ = TPoint{screen.x / 2, screen.y / 2};
  source_->SetCursorPos(centre_);
  source_->SetCursorVisible(false);
  lastPos_ = centre_;
  active_ = true;
}

void TGLUserInterface::MouseLookDeactivate() {
  if (!active_) return;
  source_->SetCursorVisible(true);
  active_ = false;
}

void TGLUserInterface::SetMouseLookActive(bool active) {
  if (active) {
    MouseLookActivate();
  } else {
    MouseLookDeactivate();
  }
}

void TGLUserInterface::MouseLook() {
  if (!active_) return;
  const float dx = static_cast<float>(lastPos_.x - centre_.x);
  const float dy = static_cast<float>(centre_.y - lastPos_.y);
  if (dx != 0.0f && GLNavigator != nullptr) GLNavigator->TurnHorizontal(MouseSpeed * dx * 0.01f);
  if (dy != 0.0f && GLVertNavigator != nullptr) {
    const float turn = MouseSpeed * dy * 0.01f;
    GLVertNavigator->TurnVertical(InvertMouse ? -turn : turn);
  }
  if (lastPos_ != centre_) source_->SetCursorPos(centre_);
}

void TGLUserInterface::MouseUpdate() {
  if (active_) lastPos_ = source_->CursorPos();
}

void TGLUserInterface::SetCursorSource(std::unique_ptr<TCursorSource> source) {
  if (!source) return;
  if (active_) {
    source_->SetCursorVisible(true);
    source->SetCursorVisible(false);
  }
  source_ = std::move(source);
}

}  // namespace scene
