// timer.cpp - TTimer on FLTK's timeouts.
#include "forms/timer.h"

#include <FL/Fl.H>

#include "forms/events.h"

TTimer::TTimer() { Restart(); }

TTimer::~TTimer() { Fl::remove_timeout(&TTimer::Tick, this); }

void TTimer::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  Fl::remove_timeout(&TTimer::Tick, this);
  if (enabled_ && interval_ > 0) Fl::add_timeout(interval_ / 1000.0, &TTimer::Tick, this);
}

// The next tick is booked before the handler runs: counted from this tick's due time it keeps
// the period steady, and a handler that stops, changes or destroys the timer undoes it as usual.
// The handler is copied first, because it may destroy the timer that holds it.
void TTimer::Tick(void* data) {
  auto* timer = static_cast<TTimer*>(data);
  Fl::repeat_timeout(timer->interval_ / 1000.0, &TTimer::Tick, timer);
  TNotifyEvent handler = timer->OnTimer;
  if (handler) RunGuarded([&] { handler(timer); });
}
