// radio_button.cpp - TRadioButton and its widget.
#include "forms/radio_button.h"

#include <FL/Fl_Round_Button.H>

#include "forms/events.h"
#include "forms/native.h"

namespace {

// FLTK's radio type already clears the other radio buttons of the same group.
class RadioWidget : public Fl_Round_Button, public forms_native::NativeLink {
 public:
  RadioWidget() : Fl_Round_Button(0, 0, 0, 0) { type(FL_RADIO_BUTTON); }
};

}  // namespace

TRadioButton::TRadioButton(TWinControl& parent)
    : TControl(&parent, forms_native::MakeNative<RadioWidget>()) {
  NativeWidget()->callback(&RaiseNotify<TRadioButton, &TRadioButton::OnClick>, this);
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
