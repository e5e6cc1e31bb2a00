// check_box.h - TCheckBox, a box with a caption that the player ticks and clears; OnClick runs
// when the player changes it.
#pragma once

#include "forms/control.h"

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TWinControl& parent);

  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};
