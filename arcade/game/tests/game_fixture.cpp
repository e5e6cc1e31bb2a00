#include "game_fixture.h"

#include <GL/gl.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "vx_game.h"
#include "vx_state.h"
#include "vx_system.h"

void GameTest::SetUp() {
  // The player's files in a scratch folder that is the working folder, as on Linux; the art
  // from where the build left it.
  previousDir_ = std::filesystem::current_path();
  scratchFolder_ = std::make_unique<ScratchFolder>("vx_game_test_");
  scratch_ = scratchFolder_->Path();
  std::filesystem::current_path(scratch_);
  UseFolders(std::filesystem::path(ARCADE_DATA_DIR).parent_path().string() + "/", "");

  ticks_ = std::make_unique<ScopedTicks>(1000);
  GfxWindowTest::SetUp();
  GfxRef = &Gfx;
}

void GameTest::TearDown() {
  // Game objects hold names of the window's context: they go before the window does.
  ReleaseGame();
  GfxWindowTest::TearDown();
  ticks_.reset();
  UseFolders("", "");
  std::filesystem::current_path(previousDir_);
  scratchFolder_.reset();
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
