// vx_field_view.h - where the game's fixed field sits in a window of any size: the letterbox
// (scale, place), the mapping of window pixels back to field pixels, and the window size of a
// first start. Plain arithmetic: no SDL, no OpenGL.
//
// Index
//   1. FieldView        - the field's rectangle in the client area, and how it is filtered
//   2. FitField         - the largest rectangle of the field's proportions, centred
//   3. ClientToField    - a client pixel to the field pixel shown under it
//   4. FirstStartScale  - the whole-number scale of a first start's window
//   5. WindowPlacement  - the window's size, place and full screen, as remembered between runs
#pragma once

#include <cstdint>

// -- 1. FieldView -------------------------------------------------------------------------------
// How the field is shown: whole-number scales copy each field pixel to an n by n square;
// larger scales between whole numbers blend only along the squares' edges (sharp bilinear);
// a window smaller than the field is filtered linearly.
enum class FieldFilter : std::uint8_t { Identity, Whole, Between, Shrink };

struct FieldView {
  // The field's rectangle in client pixels, x from the left and y from the top.
  std::int32_t X = 0, Y = 0, W = 0, H = 0;
  double ScaleX = 1, ScaleY = 1;  // client pixels per field pixel along each axis
  FieldFilter Filter = FieldFilter::Identity;
};

// -- 2. FitField --------------------------------------------------------------------------------
// The field (fieldW by fieldH) fitted into a client area of clientW by clientH with its
// proportions kept and the bars split evenly. A whole-number fit is exact (W = n * fieldW);
// other fits round W and H to whole pixels. An empty client area (a minimised window) gives an
// empty rectangle.
FieldView FitField(std::int32_t clientW, std::int32_t clientH, std::int32_t fieldW, std::int32_t fieldH);

// -- 3. ClientToField ---------------------------------------------------------------------------
// The field pixel whose picture covers the centre of client pixel (x, y); points on the bars
// go to the nearest field edge. fieldW and fieldH are the field's size.
struct FieldPoint {
  std::int32_t X = 0, Y = 0;
};
FieldPoint ClientToField(const FieldView& view, std::int32_t x, std::int32_t y, std::int32_t fieldW,
                         std::int32_t fieldH);

// -- 4. FirstStartScale -------------------------------------------------------------------------
// The largest whole number n such that a window of n * fieldW by n * fieldH fits in the
// desktop's work area of workW by workH; 1 at least, whatever the work area.
std::int32_t FirstStartScale(std::int32_t workW, std::int32_t workH, std::int32_t fieldW, std::int32_t fieldH);

// -- 5. WindowPlacement -------------------------------------------------------------------------
// The windowed size and place (the client area's, in desktop pixels) and whether the window is
// full screen; while it is, the size and place are those it goes back to. A width or height of
// 0 means "none remembered": the window then opens at FirstStartScale times the field.
struct WindowPlacement {
  std::int32_t Width = 0, Height = 0;
  std::int32_t X = 0, Y = 0;
  bool Fullscreen = false;
};
