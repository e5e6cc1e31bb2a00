// native.h - the pack's private glue to FLTK, shared by its source files and tests only (game
// code never includes it). It names the link from a native widget back to its component, the
// helpers that make native widgets, and the conversions of captions and fonts.
//
// Index
//   1. NativeLink      - mixin that every widget of ours carries: the component that owns it
//   2. Making widgets  - MakeNative, created outside any open FLTK group
//   3. Captions        - escaping for FLTK's label syntax
//   4. Fonts           - TFont to FLTK face and size
//   5. Repainting      - redraw a transparent widget together with the background behind it
//   6. Program name    - the default title of the application and of error reports
//
// The window system's side of top-level windows (focus, frame hints, window events), the live
// keyboard, the display, the caption faces and the program's name are in native_wm.h, defined
// once for each window system (native_wm_x11.cpp, native_wm_win32.cpp; keyboard_*.cpp).
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "forms/form_types.h"

class TControl;

namespace forms_native {

// -- 1. NativeLink ------------------------------------------------------------------------------
// Widgets added to a form by other code (the 3D viewer) carry no link; this is how the pack
// tells its own widgets from theirs.
struct NativeLink {
  TControl* Owner = nullptr;
  virtual ~NativeLink() = default;
};

inline TControl* OwnerOf(const Fl_Widget* widget) {
  const auto* link = dynamic_cast<const NativeLink*>(widget);
  return link ? link->Owner : nullptr;
}

// -- 2. Making widgets --------------------------------------------------------------------------
// FLTK adds every new widget to the "current" group, and a new group or window makes itself
// current until end() is called. The pack places widgets explicitly, so it creates each one
// with no current group and puts back whatever group another piece of code had open.
template <class W, class... Args>
std::unique_ptr<W> MakeNative(Args&&... args) {
  Fl_Group* const saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  auto widget = std::make_unique<W>(std::forward<Args>(args)...);
  if (Fl_Group* group = widget->as_group()) group->end();
  Fl_Group::current(saved);
  return widget;
}

// -- 3. Captions --------------------------------------------------------------------------------
// FLTK reads '@' in a label as the start of a symbol name; "@@" draws a plain '@'. '&' keeps
// its meaning of an underlined accelerator letter, as captions have always had.
std::string EscapeLabel(std::string_view caption);

// -- 4. Fonts -----------------------------------------------------------------------------------
Fl_Font FaceOf(const TFont& font);
int SizeOf(const TFont& font);  // pixels

// -- 5. Repainting ------------------------------------------------------------------------------
// A widget without a box of its own leaves its background to whatever lies behind it; redrawing
// it alone would paint new text over old pixels. This damages its area in the window instead,
// so the window repaints the background and everything on it there.
void RedrawWithBackground(Fl_Widget& widget);

// -- 6. Program name ----------------------------------------------------------------------------
// The running program's name ("ridgegun"), the default application title.
std::string ProgramName();

}  // namespace forms_native
