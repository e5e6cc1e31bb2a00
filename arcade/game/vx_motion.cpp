// vx_motion.cpp - Nearest, AngleTo, MoveAlong, Arrived.
//
// Intermediate results are computed in double precision and stored as 32-bit floats exactly where
// the game keeps 32-bit values; the original arithmetic carried its intermediates in a wider
// format than its stored floats, and double is the closest portable match.
#include "vx_motion.h"

#include <cmath>
#include <limits>
#include <numbers>

std::int64_t Nearest(double v) {
  // nearbyint rounds in the current rounding mode, which the program never changes from
  // round-to-nearest-even. The range test also refuses NaN (every comparison with it is false).
  const double r = std::nearbyint(v);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(r);
}

std::int32_t NearestInt32(double v) { return static_cast<std::int32_t>(Nearest(v)); }

float AngleTo(float x, float y, float tx, float ty) {
  const double dx = static_cast<double>(tx) - x;
  const double dy = static_cast<double>(ty) - y;
  if (dx == 0 && dy == 0) return 0;  // no direction between coincident points
  // A vertical direction is the quotient's infinity, written out rather than divided into.
  const double q = dx != 0 ? dy / dx : std::copysign(std::numeric_limits<double>::infinity(), dy);
  const float r = static_cast<float>(std::atan(q) * 180 / 3.14);
  return tx < x ? static_cast<float>(180 - static_cast<double>(r)) : -r;
}

void MoveAlong(float& x, float& y, float step, float angle) {
  const double theta = angle * std::numbers::pi / 200;
  x = static_cast<float>(x + std::cos(theta) * step);
  y = static_cast<float>(y - std::sin(theta) * step);
}

bool Arrived(float h, float t, float c) {
  const double quarter = static_cast<double>(h) / 2;
  if (c > t) return Nearest(c - quarter) == Nearest(t + quarter);
  return Nearest(c + quarter) == Nearest(t - quarter);
}
