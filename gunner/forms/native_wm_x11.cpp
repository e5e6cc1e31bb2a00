// native_wm_x11.cpp - Xlib requests to the window manager for the pack's top-level windows,
// and the rest of the pack's X11 side.
#include "forms/native_wm.h"

#include <cerrno>  // program_invocation_short_name
#include <string>

#include "forms/native.h"

// Xlib's macros (None, Success, Bool...) come last, after every header of ours.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace forms_native {

namespace {

// A window manager that follows the EWMH conventions announces itself on the root window.
bool WindowManagerRunning() {
  const Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check, 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &remaining, &data);
  const bool running = status == Success && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return running;
}

void (*g_window_event_sink)(WindowEvent, WindowId) = nullptr;

int FilterXEvent(void* event, void*) {
  const XEvent& xevent = *static_cast<const XEvent*>(event);
  if (g_window_event_sink == nullptr) return 0;
  if (xevent.type == FocusIn || xevent.type == FocusOut) {
    const XFocusChangeEvent& focus = xevent.xfocus;
    // Keyboard grabs (a window manager's Alt+Tab, a menu) and moves of the focus inside the
    // window do not change which window is active.
    if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return 0;
    if (focus.detail == NotifyInferior || focus.detail == NotifyPointer ||
        focus.detail == NotifyPointerRoot || focus.detail == NotifyDetailNone)
      return 0;
    g_window_event_sink(xevent.type == FocusIn ? WindowEvent::GotFocus : WindowEvent::LostFocus,
                        focus.window);
  } else if (xevent.type == MapNotify) {
    g_window_event_sink(WindowEvent::Mapped, xevent.xmap.window);
  }
  return 0;
}

}  // namespace

WindowId WindowIdOf(const Fl_Window& window) { return static_cast<WindowId>(fl_xid(&window)); }

void ActivateWindow(WindowId window) {
  if (window == 0) return;
  if (WindowManagerRunning()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // asked for by an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XSetInputFocus(fl_display, window, RevertToParent, CurrentTime);
  }
  XFlush(fl_display);
}

// FLTK writes its own version of the Motif hints when it maps a window, so these must be
// written again after every show.
void SetFrameHints(WindowId window, const FrameHints& frame) {
  if (window == 0) return;
  constexpr unsigned long kFunctions = 1, kDecorations = 2;
  constexpr unsigned long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16,
                          kFuncClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16,
                          kDecorMinimize = 32, kDecorMaximize = 64;
  long hints[5] = {0, 0, 0, 0, 0};
  hints[0] = static_cast<long>(kFunctions | kDecorations);
  hints[1] = static_cast<long>(kFuncMove | kFuncClose | (frame.sizable ? kFuncResize : 0) |
                               (frame.minimize ? kFuncMinimize : 0) |
                               (frame.maximize ? kFuncMaximize : 0));
  hints[2] = !frame.border
                 ? 0
                 : static_cast<long>(kDecorBorder | kDecorTitle |
                                     (frame.sizable ? kDecorResize : 0) |
                                     (frame.menu ? kDecorMenu : 0) |
                                     (frame.minimize ? kDecorMinimize : 0) |
                                     (frame.maximize ? kDecorMaximize : 0));
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

WindowId FocusedWindow(bool (*isOurs)(WindowId window)) {
  fl_open_display();
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(fl_display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return 0;
  // The focus may sit on a window inside one of ours (a GL view); what counts is ours.
  ::Window window = focus;
  for (int depth = 0; window != 0 && depth < 64; ++depth) {
    if (isOurs(window)) return window;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(fl_display, window, &root, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    if (parent == root) break;
    window = parent;
  }
  return focus;
}

void WatchWindowEvents(void (*sink)(WindowEvent event, WindowId window)) {
  if (g_window_event_sink == nullptr) Fl::add_system_handler(&FilterXEvent, nullptr);
  g_window_event_sink = sink;
}

void OpenDisplay() { fl_open_display(); }

// FLTK's Xft names start with a style letter.
void UseCaptionFaces() {
  Fl::set_font(FL_HELVETICA, " Liberation Sans");
  Fl::set_font(FL_HELVETICA_BOLD, "BLiberation Sans");
  Fl::set_font(FL_HELVETICA_ITALIC, "ILiberation Sans");
  Fl::set_font(FL_HELVETICA_BOLD_ITALIC, "PLiberation Sans");
}

void EnterProgramFolder() {}

std::string ProgramName() {
  const char* name = program_invocation_short_name;
  return (name != nullptr && *name != '\0') ? name : "application";
}

}  // namespace forms_native
