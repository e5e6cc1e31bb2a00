// label.h - TLabel, a caption drawn on its parent; it takes no input.
//
// Index
//   1. Construction  - the caption is TControl's; it is drawn from the top-left corner and is
//                      never cut off at the label's width
#pragma once

#include "forms/control.h"

class TWinControl;

class TLabel : public TControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TLabel(TWinControl& parent);
};
