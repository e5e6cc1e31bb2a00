// native_wm.h - the pack's talk with the X server and the window manager about top-level
// windows: bringing one to the front with the focus, the frame's buttons, which window holds
// the focus, and the raw focus and mapping events. Private to the pack, like native.h; the
// form itself speaks no Xlib.
//
//   WindowIdOf       the X window id of a shown FLTK window (0 while it is not shown)
//   ActivateWindow   ask for a window to come to the front with the keyboard focus
//   SetFrameHints    which frame buttons and functions the window manager should offer
//   FocusedWindow    the window that holds the keyboard focus, or the top-level window of
//                    ours that contains it
//   WatchWindowEvents  hear of focus changes and mappings of top-level windows
#pragma once

class Fl_Window;

namespace forms_native {

using WindowId = unsigned long;  // an X window id; 0 for none

WindowId WindowIdOf(const Fl_Window& window);

// A window manager that follows the EWMH conventions is asked (and may refuse, as it does for
// programs that are not in front); without one the program sets the focus itself. Only a
// viewable window can take the focus. Does nothing for window 0.
void ActivateWindow(WindowId window);

struct FrameHints {
  bool border = true;    // a frame and title bar at all
  bool sizable = true;   // resize handles and the resize function
  bool menu = true;      // the window menu
  bool minimize = true;  // the minimize button and function
  bool maximize = true;  // the maximize button and function
};
// Written as Motif hints, which most window managers follow. Does nothing for window 0.
void SetFrameHints(WindowId window, const FrameHints& hints);

// Opens the display when needed. Walks up from the focused window to the first window for
// which isOurs holds and returns it; returns the focused window itself when none does, and 0
// when no window has the focus.
WindowId FocusedWindow(bool (*isOurs)(WindowId window));

enum class WindowEvent { GotFocus, LostFocus, Mapped };
// The sink hears every real change of the keyboard focus between windows (not the passing ones
// of keyboard grabs or of moves inside a window) and every mapping. Installed once for the
// program; FLTK goes on to handle every event as usual.
void WatchWindowEvents(void (*sink)(WindowEvent event, WindowId window));

}  // namespace forms_native
