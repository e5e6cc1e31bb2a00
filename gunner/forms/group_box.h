// group_box.h - TGroupBox, an etched frame with a caption in its top edge that holds controls.
// Its client area is the whole box: children count from its top-left corner, caption included.
// Radio buttons inside one group box form one set. The caption is TControl's.
#pragma once

#include "forms/control.h"

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl& parent);
};
