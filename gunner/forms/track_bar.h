// track_bar.h - TTrackBar, a horizontal slider over whole positions from Min to Max, with a
// tick mark every Frequency positions (and at Max) drawn below the bar.
//
// Index
//   1. Construction
//   2. Range      - Min, Max, Position (always kept within Min..Max)
//   3. Ticks      - Frequency
//   4. Changes    - OnChange runs for every change the player makes (mouse or keys)
//
// Keys while it has the focus: Left/Up one position down, Right/Down one up, Page Up/Page Down
// by PageSize, Home and End to the ends.
#pragma once

#include "forms/control.h"

class TWinControl;

class TTrackBar : public TControl {
 public:
  // -- 1. Construction -------------------------------------------------------------------------
  explicit TTrackBar(TWinControl& parent);

  // -- 2. Range --------------------------------------------------------------------------------
  int Min() const;
  int Max() const;
  int Position() const;
  void SetMin(int value);  // Max follows when it would fall below
  void SetMax(int value);  // Min follows when it would rise above
  void SetPosition(int value);
  int PageSize() const;  // positions moved by Page Up and Page Down; 2 at first
  void SetPageSize(int value);

  // -- 3. Ticks --------------------------------------------------------------------------------
  int Frequency() const;
  void SetFrequency(int value);  // positions between ticks; 0 draws only the end ticks

  // -- 4. Changes ------------------------------------------------------------------------------
  TNotifyEvent OnChange;
};
