// vx_collision.h - the integer distance estimate behind every contact and blast test.
#pragma once

#include <cstdint>

// Approximate length of (dx, dy): within about 7 per cent below and 5 per cent above the true
// length. Callers pass the nearest integers of the coordinate differences (NearestInt32).
std::int32_t ApproxDistance(std::int32_t dx, std::int32_t dy);
