// button.h - TButton, a push button with a caption. A Default button is pressed by Enter unless
// another button has the focus (Enter then presses that one); a Cancel button is pressed by Esc.
// Both are looked for among the enabled, shown buttons of the button's form.
//
// Index
//   1. Construction
//   2. Dialog roles  - Default, Cancel
//   3. Pressing      - Click, OnClick
#pragma once

#include "forms/control.h"

class TWinControl;

class TButton : public TControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TButton(TWinControl& parent);

  // -- 2. Dialog roles -------------------------------------------------------------------------
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

  // -- 3. Pressing -----------------------------------------------------------------------------
  // Runs OnClick as a press by mouse or key does (exceptions pass to the caller).
  void Click();
  TNotifyEvent OnClick;

 private:
  bool default_ = false;
  bool cancel_ = false;
};
