// radio_button.h - TRadioButton: one choice of a set. The radio buttons with the same parent
// form one set, of which at most one is checked; checking one clears the others. OnClick runs
// when the player checks it.
#pragma once

#include "forms/control.h"

class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TWinControl& parent);

  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};
