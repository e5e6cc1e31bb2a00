// label.cpp - TLabel and its widget.
#include "forms/label.h"

#include <FL/Fl_Box.H>

#include "forms/native.h"

namespace {

class LabelWidget : public Fl_Box, public forms_native::NativeLink {
 public:
  LabelWidget() : Fl_Box(0, 0, 0, 0) {
    box(FL_NO_BOX);
    // Without FL_ALIGN_INSIDE the parent group would draw the caption above the widget's box;
    // leaving out FL_ALIGN_CLIP lets long text run past its edge.
    align(FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  }
};

}  // namespace

TLabel::TLabel(TWinControl& parent) : TControl(&parent, forms_native::MakeNative<LabelWidget>()) {}
