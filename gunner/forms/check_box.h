// check_box.h - TCheckBox, a box with a caption that the player ticks and clears.
//
// Index
//   1. Construction
//   2. State   - Checked; OnClick runs when the player changes it
#pragma once

#include "forms/control.h"

class TWinControl;

class TCheckBox : public TControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TCheckBox(TWinControl& parent);

  // -- 2. State --------------------------------------------------------------------------------
  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};
