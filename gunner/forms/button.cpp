// button.cpp - TButton and its widget.
#include "forms/button.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "forms/events.h"
#include "forms/native.h"

namespace {

// Like the classic dialog look, the button Enter would press wears a dark outline: the focused
// button, or the Default one while no other button has the focus.
class ButtonWidget : public Fl_Button, public forms_native::NativeLink {
 public:
  ButtonWidget() : Fl_Button(0, 0, 0, 0) {}

  void draw() override {
    Fl_Button::draw();
    if (!ShowsDefault()) return;
    fl_color(active_r() ? FL_DARK3 : fl_inactive(FL_DARK3));
    fl_rect(x(), y(), w(), h());
  }

  int handle(int event) override {
    const int used = Fl_Button::handle(event);
    // Which button wears the outline depends on where the focus is.
    if ((event == FL_FOCUS || event == FL_UNFOCUS) && window() != nullptr) window()->redraw();
    return used;
  }

 private:
  bool ShowsDefault() const {
    if (Fl::focus() == this) return true;
    const auto* self = static_cast<const TButton*>(Owner);
    if (self == nullptr || !self->Default()) return false;
    const Fl_Widget* focus = Fl::focus();
    return focus == nullptr || dynamic_cast<const ButtonWidget*>(focus) == nullptr;
  }
};

}  // namespace

TButton::TButton(TWinControl& parent) : TControl(&parent, forms_native::MakeNative<ButtonWidget>()) {
  NativeWidget()->callback(&RaiseNotify<TButton, &TButton::OnClick>, this);
}

void TButton::SetDefault(bool value) {
  default_ = value;
  NativeWidget()->redraw();
}

void TButton::Click() {
  TNotifyEvent handler = OnClick;
  if (handler) handler(this);
}
