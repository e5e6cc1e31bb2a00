// radio_button.cpp - TRadioButton and its widget.
#include "forms/radio_button.h"

#include <FL/Fl_Round_Button.H>

#include "forms/application.h"
#include "forms/native.h"
#include "forms/win_control.h"

namespace {

// FLTK's radio type already clears the other radio buttons of the same group.
class RadioWidget : public Fl_Round_Button, public forms_native::NativeLink {
 public:
  RadioWidget() : Fl_Round_Button(0, 0, 0, 0) { type(FL_RADIO_BUTTON); }
};

void Checked(Fl_Widget*, void* data) {
  auto* radio = static_cast<TRadioButton*>(data);
  TNotifyEvent handler = radio->OnClick;
  if (handler) RunGuarded([&] { handler(radio); });
}

}  // namespace

TRadioButton::TRadioButton(TWinControl& parent)
    : TControl(&parent, forms_native::MakeNative<RadioWidget>()) {
  NativeWidget()->callback(&::Checked, this);
}

bool TRadioButton::Checked() const {
  return static_cast<const Fl_Round_Button*>(NativeWidget())->value() != 0;
}

void TRadioButton::SetChecked(bool checked) {
  auto* widget = static_cast<Fl_Round_Button*>(NativeWidget());
  if (checked) {
    widget->setonly();
  } else {
    widget->value(0);
  }
}
