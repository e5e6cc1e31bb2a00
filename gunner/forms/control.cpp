// control.cpp - the control tree: TControl places its widget and keeps the states every control
// shares; TWinControl owns children, gives the client area and hosts widgets made outside the
// pack.
#include "forms/control.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <utility>

#include "forms/native.h"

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

// -- TWinControl --------------------------------------------------------------------------------

TWinControl::TWinControl(TWinControl* parent, std::unique_ptr<Fl_Widget> group)
    : TControl(parent, std::move(group)) {
  // Children keep their places when the group changes size; AlignControls says where they go.
  NativeGroup()->resizable(nullptr);
}

TWinControl::~TWinControl() {
  // Our own children go first; each takes its widget out of the group. Hosted widgets still in
  // the group are then deleted with it, as FLTK groups do with their children.
  controls_.clear();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) return nullptr;
  return controls_[static_cast<std::size_t>(index)].get();
}

void TWinControl::Adopt(std::unique_ptr<TControl> child) { controls_.push_back(std::move(child)); }

TRect TWinControl::ClientRect() const {
  const Fl_Widget* widget = NativeWidget();
  return {widget->x(), widget->y(), widget->w(), widget->h()};
}

Fl_Group* TWinControl::NativeGroup() const { return NativeWidget()->as_group(); }

void TWinControl::Place() {
  const std::vector<Fl_Widget*> fillers = HostedFillers();
  TControl::Place();
  AlignControls();
  FillClient(fillers);
}

void TWinControl::AlignControls() {
  for (const auto& child : controls_) child->Place();
}

void TWinControl::ApplyFont() {
  TControl::ApplyFont();
  for (const auto& child : controls_) child->InheritFont(Font());
}

void TWinControl::HostClientFill(Fl_Widget& widget) {
  NativeGroup()->add(widget);
  const TRect client = ClientRect();
  widget.resize(client.Left, client.Top, client.Width, client.Height);
}

std::vector<Fl_Widget*> TWinControl::HostedFillers() const {
  std::vector<Fl_Widget*> fillers;
  const Fl_Group* group = NativeGroup();
  const TRect client = ClientRect();
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    const TRect rect{child->x(), child->y(), child->w(), child->h()};
    if (OwnerOf(child) == nullptr && rect == client) fillers.push_back(child);
  }
  return fillers;
}

void TWinControl::FillClient(const std::vector<Fl_Widget*>& fillers) const {
  const TRect client = ClientRect();
  for (Fl_Widget* filler : fillers) {
    if (filler->parent() != NativeGroup()) continue;
    filler->resize(client.Left, client.Top, client.Width, client.Height);
  }
}
