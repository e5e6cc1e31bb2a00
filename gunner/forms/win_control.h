// win_control.h - TWinControl, a control that holds other controls (form, page control, tab
// sheet, group box). It owns its children and is where other code hosts its own widgets.
//
// Index
//   1. Children        - Add<T>(...) makes and owns a child; ControlCount, Controls
//   2. Client area     - ClientRect in window pixels, ClientWidth, ClientHeight
//   3. Hosting         - NativeGroup and HostClientFill for widgets made outside the pack
//
// Hosting contract (used by the 3D viewer, an Fl_Gl_Window):
//   - Put the widget into NativeGroup() (or call HostClientFill, which also sizes it). The group
//     is an Fl_Group whose children use window coordinates; ClientRect() gives the client area
//     in those coordinates (for a form it is 0, 0, ClientWidth, ClientHeight).
//   - A hosted widget that exactly fills the client area keeps filling it when the area changes
//     size (the player resizing a sizable form, or SetBounds).
//   - As in any FLTK group, a hosted widget still in the group when the control is destroyed
//     is deleted with it; its maker may delete it earlier (FLTK then takes it out of the group),
//     never later. The widget may make itself the group's resizable(); the pack's own controls
//     keep their design places all the same.
//   - Mouse events reach the hosted widget the normal FLTK way. Key presses it does not want
//     (its handle() returns 0 for FL_KEYBOARD) go on to the form: dialog keys and OnKeyPress
//     (form.h). A widget that wants the keyboard focus returns 1 for FL_FOCUS.
//   - A form's native window exists only while the form is shown; hiding it destroys the window
//     and the windows inside it (FLTK's way), so a GL child must make its GL resources again
//     when it gets a new context.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "forms/control.h"

class Fl_Group;

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  // -- 1. Children -----------------------------------------------------------------------------
  // Makes a child control T(*this, args...) owned by this parent and returns it.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto child = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& result = *child;
    Adopt(std::move(child));
    return result;
  }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;  // nullptr outside 0..ControlCount()-1

  // -- 2. Client area --------------------------------------------------------------------------
  // Where children are placed, in the coordinates of the window that holds them.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width; }
  int ClientHeight() const { return ClientRect().Height; }

  // -- 3. Hosting ------------------------------------------------------------------------------
  Fl_Group* NativeGroup() const;
  // Adds the widget to NativeGroup() sized to the whole client area.
  void HostClientFill(Fl_Widget& widget);

 protected:
  TWinControl(TWinControl* parent, std::unique_ptr<Fl_Widget> group);

  void Adopt(std::unique_ptr<TControl> child);
  // Re-places every child after this control's client area moved or changed size.
  virtual void AlignControls();
  void Place() override;
  void ApplyFont() override;

  // Hosted widgets that exactly fill the client area now; after the area changed, FillClient
  // stretches them over the new one.
  std::vector<Fl_Widget*> HostedFillers() const;
  void FillClient(const std::vector<Fl_Widget*>& fillers) const;

 private:
  std::vector<std::unique_ptr<TControl>> controls_;
};
