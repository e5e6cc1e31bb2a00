// win_control.cpp - TWinControl: owning children, the client area, and hosting widgets made
// outside the pack.
#include "forms/win_control.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "forms/native.h"

using forms_native::OwnerOf;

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
