// game_fixture.h - the game's objects on the real window, in a scratch working folder.
//
// Index
//   1. GameTest  - GfxWindowTest plus: an empty scratch folder made the working directory and
//                  the player's folder, the art read from the build's; the game attached to Gfx;
//                  a hand-driven tick; everything the game made released before the window goes
//   2. Helpers   - setting the frame-rate reading, one drawn pass of a state, reading frames
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "gl_test_window.h"
#include "scratch_folder.h"

class GameTest : public GfxWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // -- 2. Helpers -------------------------------------------------------------------------------
  // Makes every FrameRate() call return `fps` until it is set again: the tick stands still, so
  // no reading ever closes a measuring window.
  void SetFrameRate(std::uint32_t fps);
  // Waits for the next tick of the frame pacing and empties the message queue, then runs
  // `procedure`, whose BeginFrame then finds the queue empty and a frame due.
  void DrawnPass(void (*procedure)());
  // Writes `contents` to bs.vxt in the scratch folder.
  void PutBestScoreFile(const std::string& contents);
  // Whether every pixel of the 800 by 600 back buffer is black.
  static bool BackBufferIsBlack();

  std::unique_ptr<ScratchFolder> scratchFolder_;
  std::filesystem::path scratch_;

 private:
  std::filesystem::path previousDir_;
  std::unique_ptr<ScopedTicks> ticks_;
};
