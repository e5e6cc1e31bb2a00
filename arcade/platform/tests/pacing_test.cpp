// The frame pacing: at most one frame per tick of the game clock, sleeping between ticks, yet
// taking a message the moment it comes; and the benchmark's switch that turns it off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "gl_test_window.h"
#include "vx_system.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps until the real tick changes, so what follows starts early in a fresh tick.
void WaitForNextTick() {
  std::this_thread::sleep_for(std::chrono::microseconds(RealTickPhase().MicrosecondsLeft));
}

TEST_F(GfxWindowTest, PacedFramesComeOnePerTickAndEveryCallWaitsForItsFrame) {
  VxGfx& g = gfx();
  ASSERT_TRUE(g.Paced);  // the game's default
  // With no message coming, every call sleeps until its frame is due and then draws it, so
  // the calls are the frames: a loop that spun would make many calls per frame.
  std::set<std::uint64_t> ticks;
  int calls = 0, frames = 0;
  while (frames < 12) {
    ++calls;
    if (!g.BeginFrame()) continue;
    ++frames;
    // The tick the frame was drawn for, as BeginFrame recorded it: reading the clock here
    // instead would put a frame in the next tick whenever the test is descheduled in between.
    ticks.insert(g.LastFrameTick);
    g.SwapFrame();
  }
  EXPECT_EQ(calls, frames);
  EXPECT_EQ(ticks.size(), 12u) << "two frames in one tick";
}

TEST_F(GfxWindowTest, AMessageThatComesWhileTheFrameWaitsIsTakenAtOnce) {
  VxGfx& g = gfx();
  // A scheduling hiccup could hold the sending thread past the tick; then try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    g.Keys[VK_SPACE] = false;
    WaitForNextTick();
    ASSERT_TRUE(g.BeginFrame());  // this tick's frame
    g.SwapFrame();
    const std::uint64_t tick = g.LastFrameTick;
    std::thread sender([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_SPACE;
      e.key.state = SDL_PRESSED;
      SDL_PushEvent(&e);
    });
    const bool drew = g.BeginFrame();  // sleeps: the next frame is not due in this tick
    const std::uint64_t returnedIn = RealTickPhase().Index;
    sender.join();
    if (drew || returnedIn != tick) {
      DrainMessages();
      continue;  // the tick came first
    }
    EXPECT_TRUE(g.Keys[VK_SPACE]) << "the key came in the middle of the sleep and was handled";
    EXPECT_EQ(g.LastMsg.message, WM_KEYDOWN);
    return;
  }
  FAIL() << "the message never arrived before the tick";
}

TEST_F(GfxWindowTest, UnpacedFramesComeAsFastAsTheyAreAsked) {
  VxGfx& g = gfx();
  g.SetPacing(false);
  WaitForNextTick();
  const std::uint64_t first = RealTickPhase().Index;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(g.BeginFrame());
  // Ten paced frames would span ten ticks; unpaced, clearing ten times takes a tick or two.
  EXPECT_LT(RealTickPhase().Index - first, 9u);
  g.SetPacing(true);
  EXPECT_TRUE(g.Paced);
}

}  // namespace
