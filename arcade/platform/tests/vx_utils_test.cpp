/*
 * Checks integer-to-text conversion up to both 32-bit limits, and that the seeded generator stays
 * in range and replays its sequence.
 */
#include <gtest/gtest.h>

#include <climits>

#include "vx_utils.h"

TEST(IntToString, WritesDecimalWithSignAndNoPadding) {
  const struct { std::int32_t value; const char* text; } cases[] = {
      {0, "0"}, {7, "7"}, {-5, "-5"}, {1000, "1000"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToString(c.value), c.text) << c.value;
}

TEST(Random, StaysInRangeAndRepeatsForTheSameSeed) {
  Randomize(42);
  std::int32_t first[20];
  bool seen[6] = {};
  for (int i = 0; i < 20; ++i) {
    first[i] = Random(6);
    ASSERT_GE(first[i], 0);
    ASSERT_LT(first[i], 6);
    seen[first[i]] = true;
  }
  for (int i = 0; i < 1000; ++i) {
    const double r = Random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  Randomize(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random(6), first[i]);
  EXPECT_EQ(Random(0), 0);
  int distinct = 0;
  for (bool s : seen) distinct += s;
  // A generator stuck on one value would pass the range and repeat checks, so the twenty draws
  // must hit at least four of the six values.
  EXPECT_GE(distinct, 4);
}
