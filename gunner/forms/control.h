// control.h - TControl, the base of everything that appears inside a form: its place in the
// parent's client area, caption, visibility, enabled state, tab order, focus, font and colour.
//
// Index
//   1. Construction   - controls are made by their parent (TWinControl::Add) and own one widget
//   2. Place          - Left, Top, Width, Height in the parent's client area, in pixels
//   3. State          - Caption, Visible, Enabled, TabOrder, focus
//   4. Look           - Font (inherited from the parent until set), Color
//   5. Native access  - the FLTK widget behind the control
//
// Every state a control shows lives in its widget and stays there while the form is hidden, so
// other code can read any control at any time.
#pragma once

#include <memory>
#include <string>

#include "forms/form_types.h"

class Fl_Widget;
class TWinControl;

class TControl : public TObject {
 public:
  ~TControl() override;

  // -- 1. Construction -------------------------------------------------------------------------
  TWinControl* Parent() const { return parent_; }

  // -- 2. Place --------------------------------------------------------------------------------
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

  // -- 3. State --------------------------------------------------------------------------------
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

  // -- 4. Look ---------------------------------------------------------------------------------
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);  // the control stops following its parent's font
  bool ParentFont() const { return parent_font_; }
  TColor Color() const;
  void SetColor(TColor color);

  // -- 5. Native access ------------------------------------------------------------------------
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
