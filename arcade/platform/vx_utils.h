// vx_utils.h - IntToString and the program's one random generator.
//
// Index
//   1. IntToString     - signed 32-bit to decimal text
//   2. Random numbers  - Randomize, Random(n), Random()
#pragma once

#include <cstdint>
#include <string>

// -- 1. IntToString -----------------------------------------------------------------------------
std::string IntToString(std::int32_t value);

// -- 2. Random numbers --------------------------------------------------------------------------
void Randomize(std::uint32_t seed);     // once at start-up, from the clock
std::int32_t Random(std::int32_t n);    // uniform in 0..n-1; 0 when n <= 0
double Random();                        // uniform in [0, 1)
