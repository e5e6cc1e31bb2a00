// vx_utils.cpp - IntToString and the random generator.
#include "vx_utils.h"

#include <random>

std::string IntToString(std::int32_t value) {
  // Digits come from the magnitude as an unsigned number, so -2147483648 is written in full.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string text;
  if (value < 0) text.push_back('-');
  while (n > 0) text.push_back(digits[--n]);
  return text;
}

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}
}  // namespace

void Randomize(std::uint32_t seed) { Generator().seed(seed); }

std::int32_t Random(std::int32_t n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<std::int32_t>(0, n - 1)(Generator());
}

// One 32-bit draw scaled by 2^-32: never reaches 1.
double Random() { return Generator()() * (1.0 / 4294967296.0); }
