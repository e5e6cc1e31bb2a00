// button.h - TButton, a push button with a caption. A Default button is pressed by Enter unless
// another button has the focus (Enter then presses that one); a Cancel button is pressed by Esc.
// Both are looked for among the enabled, shown buttons of the button's form. OnClick runs for
// every press, by mouse or key.
#pragma once

#include "forms/control.h"

class TButton : public TControl {
 public:
  explicit TButton(TWinControl& parent);

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

  // Runs OnClick as a press by mouse or key does (exceptions pass to the caller).
  void Click();
  TNotifyEvent OnClick;

 private:
  bool default_ = false;
  bool cancel_ = false;
};
