// page_control.h - TPageControl, a set of pages with a row of tabs above them; one page shows at
// a time. Its client area, where the pages lie, is the part inside the frame below the tabs.
//
// Index
//   1. Construction
//   2. Pages        - AddPage, PageCount, Pages (tab order is the order of adding)
//   3. Active page  - ActivePage, ActivePageIndex; OnChange when the player picks a tab
#pragma once

#include <string>

#include "forms/win_control.h"

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TPageControl(TWinControl& parent);

  // -- 2. Pages --------------------------------------------------------------------------------
  TTabSheet& AddPage(std::string caption);
  int PageCount() const { return ControlCount(); }
  TTabSheet* Pages(int index) const;

  // -- 3. Active page --------------------------------------------------------------------------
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
