// FrameRate driven by a tick source the test controls: no window needed.
#include <gtest/gtest.h>

#include "gl_test_window.h"
#include "vx_gfx.h"

TEST(FrameRate, IsZeroUntilTheFirstWindowClosesThenDoublesTickChanges) {
  ScopedTicks ticks(1000);
  VxGfx gfx;
  gfx.StartTimer();
  // 30 tick changes of 16 ms (480 ms) publish nothing; calls within one tick count once.
  for (int i = 0; i < 30; ++i) {
    ticks.Advance(16);
    for (int call = 0; call < 40; ++call) EXPECT_EQ(gfx.FrameRate(), 0u);
  }
  ticks.Advance(20);  // 500 ms reached: 31 changes
  EXPECT_EQ(gfx.FrameRate(), 62u);
  EXPECT_EQ(gfx.TickAccum, 0u);
  EXPECT_EQ(gfx.TickFrames, 0u);
  // A pause of 500 ms or more closes a window holding a single change.
  ticks.Advance(900);
  EXPECT_EQ(gfx.FrameRate(), 2u);
}

TEST(FrameRate, TickWrapAroundCostsOneSampleAtMost) {
  ScopedTicks ticks(0xFFFFFFF0u);
  VxGfx gfx;
  gfx.StartTimer();
  for (int i = 0; i < 32; ++i) {
    ticks.Advance(16);
    gfx.FrameRate();
  }
  EXPECT_EQ(gfx.Fps, 64u);
}
