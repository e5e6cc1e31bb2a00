// tab_sheet.cpp - TTabSheet and its widget.
#include "forms/tab_sheet.h"

#include <FL/Fl_Group.H>

#include "forms/native.h"
#include "forms/page_control.h"

namespace {

class SheetWidget : public Fl_Group, public forms_native::NativeLink {
 public:
  SheetWidget() : Fl_Group(0, 0, 0, 0) { box(FL_NO_BOX); }
};

}  // namespace

TTabSheet::TTabSheet(TPageControl& pageControl, std::string caption)
    : TWinControl(&pageControl, forms_native::MakeNative<SheetWidget>()),
      page_control_(&pageControl) {
  NativeWidget()->color(FL_BACKGROUND_COLOR);
  NativeWidget()->selection_color(FL_DARK1);  // its tab while another page is in front
  // page_control_ is already set by now, which ApplyCaption relies on.
  SetCaption(std::move(caption));
}

// Searched anew on each call, so there is no stored index to keep in step; -1 when the control
// does not list this sheet.
int TTabSheet::PageIndex() const {
  for (int i = 0; i < page_control_->PageCount(); ++i) {
    if (page_control_->Pages(i) == this) return i;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool visible) {
  // Without this, a repeated call would insert or remove the same tab twice.
  if (visible == tab_visible_) return;
  tab_visible_ = visible;
  if (visible) {
    page_control_->TabShown(*this);
  } else {
    page_control_->TabHidden(*this);
  }
}

void TTabSheet::ApplyCaption() {
  TWinControl::ApplyCaption();
  // The tabs are drawn by the page control's widget, not the sheet's.
  page_control_->NativeWidget()->redraw();
}
