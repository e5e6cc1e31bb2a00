// forms.h - the whole form pack in one include: the windows, controls and services the game's
// two forms are built from.
//
// Index
//   form_types.h    TObject, TColor, TFont, event signatures, TRect
//   control.h       TControl: place, caption, visibility, enabled state, tab order, font
//   win_control.h   TWinControl: children, client area, hosting outside widgets (the 3D view)
//   form.h          TForm: top-level window, closing, keys, activation, owned components
//   application.h   TApplication and Application: forms, message loop, default error handler
//   button.h        TButton: OnClick, Default and Cancel
//   page_control.h  TPageControl: tabbed pages
//   tab_sheet.h     TTabSheet: one page
//   group_box.h     TGroupBox: captioned frame
//   radio_button.h  TRadioButton: one choice of the set in its parent
//   check_box.h     TCheckBox
//   label.h         TLabel
//   track_bar.h     TTrackBar: slider with ticks
//   timer.h         TTimer
//   message_box.h   ShowMessage and the message-box test seam
//   keyboard.h      IsKeyDown and virtual-key codes
#pragma once

#include "forms/application.h"
#include "forms/button.h"
#include "forms/check_box.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/form_types.h"
#include "forms/group_box.h"
#include "forms/keyboard.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/page_control.h"
#include "forms/radio_button.h"
#include "forms/tab_sheet.h"
#include "forms/timer.h"
#include "forms/track_bar.h"
#include "forms/win_control.h"
