// group_box.h - TGroupBox, an etched frame with a caption in its top edge that holds controls.
// Its client area is the whole box: children count from its top-left corner, caption included.
// Radio buttons inside one group box form one set.
//
// Index
//   1. Construction  - the caption is TControl's
#pragma once

#include "forms/win_control.h"

class TGroupBox : public TWinControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TGroupBox(TWinControl& parent);
};
