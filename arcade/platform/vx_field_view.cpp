// vx_field_view.cpp - the letterbox arithmetic.
#include "vx_field_view.h"

#include <algorithm>
#include <cmath>

// Turns a window size into a centred field rectangle and carries window pixels back through it.
// FitField settles the size first, then derives offsets, scales and filter from that rounded size,
// so they agree with each other. ClientToField expects the field size the view was fitted with. No
// state is kept between calls.
FieldView FitField(std::int32_t clientW, std::int32_t clientH, std::int32_t fieldW, std::int32_t fieldH) {
  FieldView view;
  if (clientW <= 0 || clientH <= 0 || fieldW <= 0 || fieldH <= 0) {
    view.W = view.H = 0;
    return view;
  }
  // Whole-number scales are found in integers, so 1600 by 1200 is exactly 2 and not 1.9999.
  const std::int32_t whole = std::min(clientW / fieldW, clientH / fieldH);
  const double scale = std::min(static_cast<double>(clientW) / fieldW, static_cast<double>(clientH) / fieldH);
  if (whole >= 1 && whole * fieldW == clientW) {
    view.W = clientW;
    view.H = whole * fieldH;
  } else if (whole >= 1 && whole * fieldH == clientH) {
    view.W = whole * fieldW;
    view.H = clientH;
  } else {
    // For 1000 by 700 and an 800 by 600 field, scale is 7/6: W rounds to 933, H is 700, X becomes
    // 33. The lower bound keeps a very thin fit from rounding to 0.
    view.W = std::clamp(static_cast<std::int32_t>(std::lround(fieldW * scale)), 1, clientW);
    view.H = std::clamp(static_cast<std::int32_t>(std::lround(fieldH * scale)), 1, clientH);
  }
  view.X = (clientW - view.W) / 2;
  view.Y = (clientH - view.H) / 2;
  view.ScaleX = static_cast<double>(view.W) / fieldW;
  view.ScaleY = static_cast<double>(view.H) / fieldH;
  if (view.W == fieldW && view.H == fieldH) {
    view.Filter = FieldFilter::Identity;
  } else if (view.W % fieldW == 0 && view.H % fieldH == 0 && view.W / fieldW == view.H / fieldH) {
    // Tested after Identity, which would also pass here with a factor of 1.
    view.Filter = FieldFilter::Whole;
  } else if (view.W > fieldW && view.H > fieldH) {
    view.Filter = FieldFilter::Between;
  } else {
    view.Filter = FieldFilter::Shrink;
  }
  return view;
}

FieldPoint ClientToField(const FieldView& view, std::int32_t x, std::int32_t y, std::int32_t fieldW,
                         std::int32_t fieldH) {
  // An empty view would make map divide by zero.
  if (view.W <= 0 || view.H <= 0) return {std::clamp(x, 0, fieldW - 1), std::clamp(y, 0, fieldH - 1)};
  // The pixel's centre, carried into the field; floor, so the n pixels of a square all land on it.
  const auto map = [](std::int32_t p, std::int32_t origin, std::int32_t size, std::int32_t field) {
    const double f = std::floor((p - origin + 0.5) * field / size);
    // Bar pixels fall outside 0 to field - 1 and are pulled to the edge here.
    return static_cast<std::int32_t>(std::clamp(f, 0.0, static_cast<double>(field - 1)));
  };
  return {map(x, view.X, view.W, fieldW), map(y, view.Y, view.H, fieldH)};
}

std::int32_t FirstStartScale(std::int32_t workW, std::int32_t workH, std::int32_t fieldW, std::int32_t fieldH) {
  if (fieldW <= 0 || fieldH <= 0) return 1;
  // A work area smaller than the field divides to 0, which is raised to 1.
  return std::max(1, std::min(workW / fieldW, workH / fieldH));
}
