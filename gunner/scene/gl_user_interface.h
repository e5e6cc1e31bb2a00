// gl_user_interface.h - mouse look: the cursor held at the screen centre turns navigators.
//
// Index
//   1. TCursorSource     - where the cursor is read, warped, shown and hidden
//   2. TGLUserInterface  - switching mouse look, the look step and the cursor-read step
//
// The window system's cursor comes from outside (SetCursorSource): the FLTK adapter offers
// the X11 one (gl_x11_cursor.h). Until one is given, the cursor is a still point at the
// origin of an empty screen and nothing is warped or hidden.
#pragma once

#include <memory>

#include "gl_navigator.h"
#include "gl_types.h"

namespace scene {

// -- 1. TCursorSource ---------------------------------------------------------------------------
// Screen coordinates: pixels from the top-left corner of the screen.
class TCursorSource {
 public:
  virtual ~TCursorSource() = default;
  virtual TPoint ScreenSize() = 0;
  virtual TPoint CursorPos() = 0;
  virtual void SetCursorPos(TPoint pos) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
};

// -- 2. TGLUserInterface ------------------------------------------------------------------------
class TGLUserInterface {
 public:
  TGLUserInterface();
  ~TGLUserInterface();  // shows the cursor again if mouse look is still on
  TGLUserInterface(const TGLUserInterface&) = delete;
  TGLUserInterface& operator=(const TGLUserInterface&) = delete;

  bool InvertMouse = false;
  float MouseSpeed = 0.0f;
  TGLNavigator* GLNavigator = nullptr;      // horizontal turns
  TGLNavigator* GLVertNavigator = nullptr;  // vertical turns

  bool MouseLookActive() const { return active_; }
  // On: the screen centre is half the screen's width and height (rounded down); the cursor
  // goes there and is hidden, and the centre counts as the last read position so the first
  // look step turns nothing. Off: the cursor is shown. Either does nothing when the state is
  // already the one asked for.
  void MouseLookActivate();
  void MouseLookDeactivate();
  void SetMouseLookActive(bool active);

  // The look step: while active, turn horizontally by MouseSpeed * (x - centre x) * 0.01
  // degrees and vertically by MouseSpeed * (centre y - y) * 0.01 degrees (negated with
  // InvertMouse), from the position of the last cursor-read step; a component that is
  // exactly zero turns nothing; if that position is not the centre, warp the cursor back.
  void MouseLook();
  // The cursor-read step: while active, store the cursor position for the next look step.
  void MouseUpdate();

  TPoint ScreenCentre() const { return centre_; }
  TPoint LastCursorPos() const { return lastPos_; }

  // Replaces where the cursor is read and moved (the window system's, or a fake in tests);
  // nullptr is ignored.
  void SetCursorSource(std::unique_ptr<TCursorSource> source);
  TCursorSource& CursorSource() { return *source_; }

 private:
  std::unique_ptr<TCursorSource> source_;
  bool active_ = false;
  TPoint centre_;
  TPoint lastPos_;
};

}  // namespace scene
