// forms.h - the whole form pack in one include: the windows, controls and services the game's
// two forms are built from.
//
// Index
//   form_types.h    TObject, TColor, TFont, event signatures, TRect
//   events.h        RunGuarded, ReportException and the exception reporter; the one callback
//                   template through which every control raises its events
//   control.h       TControl: place, caption, visibility, enabled state, tab order, font;
//                   TWinControl: children, client area, hosting outside widgets (the 3D view)
//   form.h          TForm: top-level window, closing (and the close hook), keys, activation,
//                   owned components
//   application.h   TApplication and Application: forms, message loop, default error handler;
//                   ShowMessage
//   button.h        TButton: OnClick, Default and Cancel
//   page_control.h  TPageControl: tabbed pages; TTabSheet: one page
//   group_box.h     TGroupBox: captioned frame
//   radio_button.h  TRadioButton: one choice of the set in its parent
//   check_box.h     TCheckBox
//   label.h         TLabel
//   track_bar.h     TTrackBar: slider with ticks
//   timer.h         TTimer
//   message_box.h   ShowMessageBox and the message-box test seam
//   keyboard.h      IsKeyDown and virtual-key codes
//
// Layers, lowest first; a unit (header and source) includes only units of lower layers:
//   form_types, keyboard, message_box   vocabulary and stand-alone services
//   native, native_wm                   the pack's private glue to FLTK and to X (not in here)
//   events                              guarded handlers and the exception report
//   control                             the control tree
//   button ... track_bar, timer         the controls and the timer
//   form                                the top-level window
//   application                         the application object; it plugs itself in below
//                                       through SetExceptionReporter and TForm::SetCloseHook
#pragma once

#include "forms/application.h"
#include "forms/button.h"
#include "forms/check_box.h"
#include "forms/control.h"
#include "forms/events.h"
#include "forms/form.h"
#include "forms/form_types.h"
#include "forms/group_box.h"
#include "forms/keyboard.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/page_control.h"
#include "forms/radio_button.h"
#include "forms/timer.h"
#include "forms/track_bar.h"
