// radio_button.h - TRadioButton: one choice of a set. The radio buttons with the same parent
// form one set, of which at most one is checked; checking one clears the others.
//
// Index
//   1. Construction
//   2. State   - Checked; OnClick runs when the player checks it
#pragma once

#include "forms/control.h"

class TWinControl;

class TRadioButton : public TControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TRadioButton(TWinControl& parent);

  // -- 2. State --------------------------------------------------------------------------------
  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};
