// label.h - TLabel, a caption drawn on its parent; it takes no input. The caption is TControl's;
// it is drawn from the top-left corner and is never cut off at the label's width.
#pragma once

#include "forms/control.h"

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl& parent);
};
