// events.h - how the pack raises events. Every handler runs guarded: an exception that escapes
// it ends that handler only, is reported, and the program goes on.
//
//   RunGuarded(fn)             runs fn; an escaping exception goes to ReportException
//   ReportException            hands the exception to the installed reporter, or else writes
//                              "<program>: <message>" to standard error and shows it in a box
//   SetExceptionReporter       installs the reporter (the application installs its handler)
//   RaiseNotify<Sender, Event> the FLTK callback that raises a control's TNotifyEvent
//
// Controls include this header, not the application's: the application plugs itself in
// through SetExceptionReporter when it is made.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "forms/form_types.h"

class Fl_Widget;

// Receives every exception that escapes a handler. It must not throw; whatever it throws is
// written to standard error and dropped.
using TExceptionReporter = std::function<void(const std::exception& error)>;
// Returns the reporter it replaces; an empty one restores the default report.
TExceptionReporter SetExceptionReporter(TExceptionReporter reporter);

void ReportException(const std::exception& error) noexcept;
void ReportUnknownException() noexcept;

template <class Fn>
void RunGuarded(Fn&& handler) noexcept {
  try {
    std::forward<Fn>(handler)();
  } catch (const std::exception& error) {
    ReportException(error);
  } catch (...) {
    ReportUnknownException();
  }
}

// The one trampoline from an FLTK widget callback to a control's event: the callback's data is
// the control, Event the member that holds its handler. The handler is copied before it runs,
// since it may replace itself.
//   widget->callback(&RaiseNotify<TCheckBox, &TCheckBox::OnClick>, this);
template <class Sender, TNotifyEvent Sender::*Event>
void RaiseNotify(Fl_Widget*, void* data) {
  auto* sender = static_cast<Sender*>(data);
  RunGuarded([sender] {
    TNotifyEvent handler = sender->*Event;
    if (handler) handler(sender);
  });
}
