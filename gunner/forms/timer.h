// timer.h - TTimer, a non-visual component that runs OnTimer every Interval milliseconds while
// Enabled, from the message loop (so never inside another handler, and only while the loop or a
// message box runs). It starts enabled with an interval of 1000 ms, ticking from the moment it
// is made; a tick without an OnTimer does nothing. Forms own their timers through
// TForm::AddComponent.
//
//   Construction  - ticking stops when the timer is destroyed
//   Settings      - Interval (0 stops it), Enabled; a change starts the period afresh
//   Event         - OnTimer
#pragma once

#include "forms/form_types.h"

class TTimer : public TObject {
 public:
  TTimer();
  ~TTimer() override;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

 private:
  static void Tick(void* timer);
  void Restart();

  unsigned interval_ = 1000;
  bool enabled_ = true;
};
