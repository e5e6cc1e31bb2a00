// page_control.h - TPageControl, a set of pages with a row of tabs above them, one page showing
// at a time, and TTabSheet, one such page: a tab with the sheet's caption and the controls on
// the page. The two live in one unit because each needs the other: the control orders, sizes
// and shows its sheets, and a sheet tells its control when its tab comes and goes.
//
//   TPageControl  - AddPage, PageCount, Pages (tab order is the order of adding); ActivePage,
//                   ActivePageIndex; OnChange when the player picks a tab. Its client area,
//                   where the pages lie, is the part inside the frame below the tabs
//   TTabSheet     - made by TPageControl::AddPage and sized to its display area; PageControl,
//                   PageIndex, TabVisible
//
// A sheet's Visible() tells whether it is the page in front; the page control decides that.
// A disabled sheet (SetEnabled(false)) can still be brought to the front by its tab, shows its
// controls with their states, and none of them takes input.
#pragma once

#include <string>

#include "forms/control.h"

class TTabSheet;

// -- TPageControl -------------------------------------------------------------------------------
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TWinControl& parent);

  TTabSheet& AddPage(std::string caption);
  int PageCount() const { return ControlCount(); }
  TTabSheet* Pages(int index) const;

  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);  // a page of this control whose tab is visible
  int ActivePageIndex() const;          // -1 when there is none
  void SetActivePageIndex(int index);
  TNotifyEvent OnChange;

  TRect ClientRect() const override;

 protected:
  void AlignControls() override;

 private:
  friend class TTabSheet;
  void TabShown(TTabSheet& page);
  void TabHidden(TTabSheet& page);
};

// -- TTabSheet ----------------------------------------------------------------------------------
class TTabSheet : public TWinControl {
 public:
  TTabSheet(TPageControl& pageControl, std::string caption);

  TPageControl* PageControl() const { return page_control_; }
  int PageIndex() const;  // place among all pages, hidden tabs included
  // A sheet whose tab is hidden cannot be shown; it keeps its controls and their states.
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool visible);

 protected:
  void ApplyCaption() override;

 private:
  TPageControl* page_control_;
  bool tab_visible_ = true;
};
