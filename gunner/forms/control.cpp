// control.cpp - TControl: placing a control's widget, and the states every control shares.
#include "forms/control.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

#include "forms/native.h"
#include "forms/win_control.h"

using forms_native::OwnerOf;
using forms_native::RedrawWithBackground;

TControl::TControl(TWinControl* parent, std::unique_ptr<Fl_Widget> widget)
    : parent_(parent), widget_(std::move(widget)) {
  if (auto* link = dynamic_cast<forms_native::NativeLink*>(widget_.get())) link->Owner = this;
  TControl::ApplyFont();
  // A top-level window keeps the size it was made with; a child goes into its parent's group.
  if (parent_ != nullptr) {
    font_ = parent_->Font();
    TControl::ApplyFont();
    parent_->NativeGroup()->add(*widget_);
    TControl::Place();
  }
}

TControl::~TControl() {
  // Out of the parent's group first, so the group never deletes what it does not own.
  if (Fl_Group* group = widget_->parent()) group->remove(*widget_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  Place();
}

void TControl::Place() {
  int x = left_;
  int y = top_;
  if (parent_ != nullptr) {
    const TRect client = parent_->ClientRect();
    x += client.Left;
    y += client.Top;
  }
  if (x == widget_->x() && y == widget_->y() && width_ == widget_->w() && height_ == widget_->h())
    return;
  widget_->resize(x, y, width_, height_);
  // The old place must be repainted as well as the new one.
  if (Fl_Window* window = widget_->window()) window->redraw();
}

void TControl::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  ApplyCaption();
}

void TControl::ApplyCaption() {
  widget_->copy_label(forms_native::EscapeLabel(caption_).c_str());
  RedrawWithBackground(*widget_);
}

bool TControl::Visible() const { return widget_->visible() != 0; }

void TControl::SetVisible(bool visible) {
  if (visible) {
    widget_->show();
  } else {
    widget_->hide();
  }
}

bool TControl::Enabled() const { return widget_->active() != 0; }

void TControl::SetEnabled(bool enabled) {
  if (enabled) {
    widget_->activate();
  } else {
    widget_->deactivate();
  }
  RedrawWithBackground(*widget_);
}

int TControl::TabOrder() const {
  if (parent_ == nullptr) return 0;
  const Fl_Group* group = parent_->NativeGroup();
  int order = 0;
  for (int i = 0; i < group->children(); ++i) {
    const Fl_Widget* child = group->child(i);
    if (child == widget_.get()) return order;
    if (OwnerOf(child) != nullptr) ++order;
  }
  return -1;
}

void TControl::SetTabOrder(int order) {
  if (parent_ == nullptr) return;
  Fl_Group* group = parent_->NativeGroup();
  // FLTK moves the focus through a group's children in array order, so the tab order is the
  // place of the widget among the other controls' widgets.
  int target = group->children();
  int seen = 0;
  for (int i = 0; i < group->children(); ++i) {
    const Fl_Widget* child = group->child(i);
    if (child == widget_.get() || OwnerOf(child) == nullptr) continue;
    if (seen == std::max(0, order)) {
      target = i;
      break;
    }
    ++seen;
  }
  group->insert(*widget_, target);
}

bool TControl::Focused() const { return Fl::focus() == widget_.get(); }

void TControl::SetFocus() {
  // FLTK would let a widget inside a disabled or hidden parent take the focus, and then its keys.
  if (!widget_->active_r() || !widget_->visible_r()) return;
  widget_->take_focus();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parent_font_ = false;
  ApplyFont();
}

void TControl::InheritFont(const TFont& font) {
  if (!parent_font_) return;
  font_ = font;
  ApplyFont();
}

void TControl::ApplyFont() {
  widget_->labelfont(forms_native::FaceOf(font_));
  widget_->labelsize(forms_native::SizeOf(font_));
  widget_->labelcolor(font_.Color);
  RedrawWithBackground(*widget_);
}

TColor TControl::Color() const { return widget_->color(); }

void TControl::SetColor(TColor color) {
  widget_->color(color);
  RedrawWithBackground(*widget_);
}
