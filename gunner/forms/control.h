// control.h - the control tree. TControl is the base of everything that appears inside a form:
// its place in the parent's client area, caption, visibility, enabled state, tab order, focus,
// font and colour. TWinControl is a control that holds other controls (form, page control, tab
// sheet, group box): it owns its children and is where other code hosts its own widgets. The
// two live in one unit because each needs the other: a child is placed in its parent's client
// area, in its parent's group, with its parent's font, and a parent places its children.
//
//   TControl      - made by its parent (TWinControl::Add) and owns one widget; Left, Top,
//                   Width, Height in the parent's client area; Caption, Visible, Enabled,
//                   TabOrder, focus; Font (inherited from the parent until set), Color; the
//                   FLTK widget behind it
//   TWinControl   - Add<T>(...) makes and owns a child; ControlCount, Controls; ClientRect in
//                   window pixels; NativeGroup and HostClientFill for widgets made outside the
//                   pack
//
// Every state a control shows lives in its widget and stays there while the form is hidden, so
// other code can read any control at any time.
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
#include <string>
#include <utility>
#include <vector>

#include "forms/form_types.h"

class Fl_Group;
class Fl_Widget;
class TWinControl;

// -- TControl -----------------------------------------------------------------------------------
class TControl : public TObject {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }

  // Positions count from the top-left corner of the parent's client area.
  virtual int Left() const { return left_; }
  virtual int Top() const { return top_; }
  virtual int Width() const { return width_; }
  virtual int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {Left(), Top(), Width(), Height()}; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  bool Visible() const;
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // A disabled control takes no input, and neither does anything inside a disabled parent.
  bool Enabled() const;
  virtual void SetEnabled(bool enabled);

  // Position among the parent's controls when Tab moves the focus; 0 is first. New controls
  // come last.
  int TabOrder() const;
  void SetTabOrder(int order);

  bool Focused() const;
  void SetFocus();  // does nothing while the control cannot take input

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);  // the control stops following its parent's font
  bool ParentFont() const { return parent_font_; }
  TColor Color() const;
  void SetColor(TColor color);

  Fl_Widget* NativeWidget() const { return widget_.get(); }

 protected:
  // Takes the widget, links it back to this control and puts it into the parent's group.
  TControl(TWinControl* parent, std::unique_ptr<Fl_Widget> widget);

  // Moves the widget to the control's bounds in window coordinates.
  virtual void Place();
  virtual void ApplyCaption();
  virtual void ApplyFont();

 private:
  friend class TWinControl;
  void InheritFont(const TFont& font);

  TWinControl* parent_;
  std::unique_ptr<Fl_Widget> widget_;
  std::string caption_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TFont font_;
  bool parent_font_ = true;
};

// -- TWinControl --------------------------------------------------------------------------------
class TWinControl : public TControl {
 public:
  ~TWinControl() override;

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

  // Where children are placed, in the coordinates of the window that holds them.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width; }
  int ClientHeight() const { return ClientRect().Height; }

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
