// native_wm.h - the pack's talk with the window system about top-level windows: bringing one
// to the front with the focus, the frame's buttons, which window holds the focus, and the raw
// focus and mapping events; and the few other things that differ between window systems (the
// display, the caption faces, the live keyboard, the program's name and folder). Private to
// the pack, like native.h; the form itself speaks neither Xlib nor Win32. Each window system
// has its own definitions: native_wm_x11.cpp and keyboard_x11.cpp (Xlib, EWMH), or
// native_wm_win32.cpp and keyboard_win32.cpp, one pair chosen by the build.
//
//   WindowIdOf       the native id of a shown FLTK window (0 while it is not shown)
//   ActivateWindow   ask for a window to come to the front with the keyboard focus
//   SetFrameHints    which frame buttons and functions the window manager should offer
//   FocusedWindow    the window that holds the keyboard focus, or the top-level window of
//                    ours that contains it
//   WatchWindowEvents  hear of focus changes and mappings of top-level windows
//   OpenDisplay, UseCaptionFaces, KeyHeld, EnterProgramFolder
#pragma once

#include <cstdint>

class Fl_Window;

namespace forms_native {

// An X window id or a Win32 window handle, wide enough for either; 0 for none.
using WindowId = std::uintptr_t;

WindowId WindowIdOf(const Fl_Window& window);

// The window system is asked (and may refuse, as it does for programs that are not in front):
// on X11 a window manager that follows the EWMH conventions, or without one the program sets
// the focus itself; on Windows the foreground window is set. Only a viewable window can take
// the focus. Does nothing for window 0.
void ActivateWindow(WindowId window);

struct FrameHints {
  bool border = true;    // a frame and title bar at all
  bool sizable = true;   // resize handles and the resize function
  bool menu = true;      // the window menu
  bool minimize = true;  // the minimize button and function
  bool maximize = true;  // the maximize button and function
};
// On X11 written as Motif hints, which most window managers follow; on Windows the window's
// styles, its client area kept. Does nothing for window 0.
void SetFrameHints(WindowId window, const FrameHints& hints);

// Opens the display when needed. Walks up from the focused window to the first window for
// which isOurs holds and returns it; returns the focused window itself when none does, and 0
// when no window has the focus.
WindowId FocusedWindow(bool (*isOurs)(WindowId window));

enum class WindowEvent { GotFocus, LostFocus, Mapped };
// The sink hears every real change of the keyboard focus between windows (not the passing ones
// of keyboard grabs or of moves inside a window; on Windows the activation of top-level
// windows) and every mapping. Installed once for the program; FLTK goes on to handle every
// event as usual.
void WatchWindowEvents(void (*sink)(WindowEvent event, WindowId window));

// Opens FLTK's connection to the window system (a no-op where there is none to open).
void OpenDisplay();

// Sets the faces of FLTK's Helvetica slots, every sans caption's face: an Arial-metric face
// keeps the captions the widths the layouts were made for.
void UseCaptionFaces();

// Whether the key of a virtual-key code (keyboard.h; not a mouse button) is held down right
// now, whichever window has the focus.
bool KeyHeld(int virtualKey);

// Makes the program's own folder the working folder where programs are customarily started
// elsewhere (Windows: by a shortcut or a shell in any folder) and their files lie beside the
// program; on X11 the program is started in its folder and nothing changes.
void EnterProgramFolder();

}  // namespace forms_native
