#include "game_fixture.h"

#include <GL/gl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "vx_game.h"
#include "vx_state.h"
#include "vx_system.h"

void GameTest::SetUp() {
  previousDir_ = std::filesystem::current_path();
  char pattern[] = "/tmp/vx_game_test_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  scratch_ = pattern;
  std::filesystem::create_directory_symlink(ARCADE_DATA_DIR, scratch_ / "data");
  std::filesystem::current_path(scratch_);

  ticks_ = std::make_unique<ScopedTicks>(1000);
  GfxWindowTest::SetUp();
  GfxRef = &Gfx;
}

void GameTest::TearDown() {
  // Game objects hold names of the window's context: they go before the window does.
  ReleaseGame();
  GfxWindowTest::TearDown();
  ticks_.reset();
  std::filesystem::current_path(previousDir_);
  std::filesystem::remove_all(scratch_);
}

void GameTest::SetFrameRate(std::uint32_t fps) {
  VxGfx& g = gfx();
  g.Fps = fps;
  g.TickAccum = 0;
  g.TickFrames = 0;
  g.LastTick = GetTickCount();
}

void GameTest::DrawnPass(void (*procedure)()) {
  // A frame is drawn once per tick of the real clock: waiting for the next tick makes this
  // pass's frame due, so BeginFrame neither sleeps nor lets a stray message take its place.
  std::this_thread::sleep_for(std::chrono::microseconds(RealTickPhase().MicrosecondsLeft));
  DrainMessages();
  procedure();
}

void GameTest::PutBestScoreFile(const std::string& contents) {
  std::ofstream(scratch_ / "bs.vxt", std::ios::binary) << contents;
}

bool GameTest::BackBufferIsBlack() {
  std::vector<unsigned char> rgb(800 * 600 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  for (const unsigned char c : rgb) {
    if (c != 0) return false;
  }
  return true;
}
