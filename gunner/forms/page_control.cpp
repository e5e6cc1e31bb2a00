// page_control.cpp - TPageControl and TTabSheet, and their widgets.
#include "forms/page_control.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Tabs.H>

#include <algorithm>
#include <memory>

#include "forms/events.h"
#include "forms/native.h"

namespace {

// The page area starts this far inside the control: the row of tabs above, a thin frame around.
// FLTK measures its tab height from the top of the control to the top of the pages.
constexpr int kTabRowHeight = 24;
constexpr int kFrame = 4;

class TabsWidget : public Fl_Tabs, public forms_native::NativeLink {
 public:
  TabsWidget() : Fl_Tabs(0, 0, 0, 0) {}
};

class SheetWidget : public Fl_Group, public forms_native::NativeLink {
 public:
  SheetWidget() : Fl_Group(0, 0, 0, 0) { box(FL_NO_BOX); }
};

Fl_Tabs& TabsOf(const TPageControl& control) {
  return *static_cast<Fl_Tabs*>(control.NativeWidget());
}

}  // namespace

TPageControl::TPageControl(TWinControl& parent)
    : TWinControl(&parent, forms_native::MakeNative<TabsWidget>()) {
  Fl_Tabs& tabs = TabsOf(*this);
  // FLTK paints the front tab in the control's selection colour and every other tab in its
  // page's: the front tab takes the page's grey and merges with it, the others stay darker.
  tabs.selection_color(FL_BACKGROUND_COLOR);
  tabs.callback(&RaiseNotify<TPageControl, &TPageControl::OnChange>, this);
}

TTabSheet& TPageControl::AddPage(std::string caption) {
  auto page = std::make_unique<TTabSheet>(*this, std::move(caption));
  TTabSheet& result = *page;
  Adopt(std::move(page));
  const TRect client = ClientRect();
  result.SetBounds(0, 0, client.Width, client.Height);
  // The first page shows; later ones wait behind it.
  if (PageCount() > 1) result.NativeWidget()->hide();
  return result;
}

TTabSheet* TPageControl::Pages(int index) const { return static_cast<TTabSheet*>(Controls(index)); }

TTabSheet* TPageControl::ActivePage() const {
  Fl_Widget* shown = TabsOf(*this).value();
  return shown != nullptr ? static_cast<TTabSheet*>(forms_native::OwnerOf(shown)) : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page == nullptr || page->PageControl() != this || !page->TabVisible()) return;
  TabsOf(*this).value(page->NativeWidget());
}

int TPageControl::ActivePageIndex() const {
  const TTabSheet* page = ActivePage();
  return page != nullptr ? page->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) { SetActivePage(Pages(index)); }

TRect TPageControl::ClientRect() const {
  const Fl_Widget* widget = NativeWidget();
  return {widget->x() + kFrame, widget->y() + kTabRowHeight, std::max(0, widget->w() - 2 * kFrame),
          std::max(0, widget->h() - kTabRowHeight - kFrame)};
}

void TPageControl::AlignControls() {
  const TRect client = ClientRect();
  for (int i = 0; i < PageCount(); ++i) Pages(i)->SetBounds(0, 0, client.Width, client.Height);
}

void TPageControl::TabShown(TTabSheet& page) {
  Fl_Tabs& tabs = TabsOf(*this);
  int position = 0;
  for (int i = 0; i < page.PageIndex(); ++i) {
    if (Pages(i)->TabVisible()) ++position;
  }
  page.NativeWidget()->hide();
  tabs.insert(*page.NativeWidget(), position);
  if (tabs.children() == 1) tabs.value(page.NativeWidget());
  tabs.redraw();
}

void TPageControl::TabHidden(TTabSheet& page) {
  Fl_Tabs& tabs = TabsOf(*this);
  const bool was_active = tabs.value() == page.NativeWidget();
  tabs.remove(page.NativeWidget());
  if (was_active && tabs.children() > 0) tabs.value(tabs.child(0));
  tabs.redraw();
}

// -- TTabSheet ----------------------------------------------------------------------------------

TTabSheet::TTabSheet(TPageControl& pageControl, std::string caption)
    : TWinControl(&pageControl, forms_native::MakeNative<SheetWidget>()),
      page_control_(&pageControl) {
  NativeWidget()->color(FL_BACKGROUND_COLOR);
  NativeWidget()->selection_color(FL_DARK1);  // its tab while another page is in front
  SetCaption(std::move(caption));
}

int TTabSheet::PageIndex() const {
  for (int i = 0; i < page_control_->PageCount(); ++i) {
    if (page_control_->Pages(i) == this) return i;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool visible) {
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
  page_control_->NativeWidget()->redraw();
}
