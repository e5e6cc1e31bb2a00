// vx_collision.cpp - ApproxDistance.
#include "vx_collision.h"

#include <algorithm>
#include <cstdlib>

std::int32_t ApproxDistance(std::int32_t dx, std::int32_t dy) {
  // Worked in 64 bits so that |INT32_MIN| and the sum of two large legs cannot overflow; the
  // result keeps the low 32 bits, as 32-bit arithmetic would.
  const std::int64_t a = std::llabs(dx);
  const std::int64_t b = std::llabs(dy);
  const std::int64_t m = std::min(a, b);
  return static_cast<std::int32_t>(a + b - m / 2 - m / 4 + m / 16);
}
