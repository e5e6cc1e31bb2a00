// track_bar.h - TTrackBar, a horizontal slider over whole positions from Min to Max, with a
// tick mark every Frequency positions (and at Max) drawn below the bar.
//
//   Range      - Min, Max, Position (always kept within Min..Max)
//   Ticks      - Frequency
//   Changes    - OnChange runs for every change the player makes (mouse or keys)
//
// Keys while it has the focus: Left/Up one position down, Right/Down one up, Page Up/Page Down
// by PageSize, Home and End to the ends.
#pragma once

#include "forms/control.h"

class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TWinControl& parent);

  int Min() const;
  int Max() const;
  int Position() const;
  void SetMin(int value);  // Max follows when it would fall below
  void SetMax(int value);  // Min follows when it would rise above
  void SetPosition(int value);
  int PageSize() const;  // positions moved by Page Up and Page Down; 2 at first
  void SetPageSize(int value);

  int Frequency() const;
  void SetFrequency(int value);  // positions between ticks; 0 draws only the end ticks

  TNotifyEvent OnChange;
};
