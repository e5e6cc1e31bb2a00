// check_box.cpp - TCheckBox and its widget.
#include "forms/check_box.h"

#include <FL/Fl_Check_Button.H>

#include "forms/events.h"
#include "forms/native.h"

namespace {

// The NativeLink base lets TControl's constructor find the link by dynamic_cast and set Owner.
class CheckWidget : public Fl_Check_Button, public forms_native::NativeLink {
 public:
  CheckWidget() : Fl_Check_Button(0, 0, 0, 0) {}
};

}  // namespace

TCheckBox::TCheckBox(TWinControl& parent)
    : TControl(&parent, forms_native::MakeNative<CheckWidget>()) {
  // OnClick is read at each click, so it may be assigned later; Checked() already gives the new
  // state then.
  NativeWidget()->callback(&RaiseNotify<TCheckBox, &TCheckBox::OnClick>, this);
}

bool TCheckBox::Checked() const {
  return static_cast<const Fl_Check_Button*>(NativeWidget())->value() != 0;
}

void TCheckBox::SetChecked(bool checked) {
  // Setting the value from code does not run the callback, so OnClick stays silent.
  static_cast<Fl_Check_Button*>(NativeWidget())->value(checked ? 1 : 0);
}
