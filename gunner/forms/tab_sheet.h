// tab_sheet.h - TTabSheet, one page of a TPageControl: a tab with the sheet's caption and the
// controls on the page. The page control sizes every sheet to its display area.
//
// Index
//   1. Construction  - sheets are made by TPageControl::AddPage
//   2. Page          - PageControl, PageIndex, TabVisible
//
// Visible() tells whether the sheet is the page in front; the page control decides that.
// A disabled sheet (SetEnabled(false)) can still be brought to the front by its tab, shows its
// controls with their states, and none of them takes input.
#pragma once

#include <string>

#include "forms/win_control.h"

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  TTabSheet(TPageControl& pageControl, std::string caption);

  // -- 2. Page ---------------------------------------------------------------------------------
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
