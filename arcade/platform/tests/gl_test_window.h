// gl_test_window.h - test support: an open VxGfx window (the real one, under Xvfb) installed
// as Gfx with WndProc, and a message-box recorder instead of modal boxes.
//
// Index
//   1. GfxWindowTest   - fixture: Gfx open at 800x600, font built, boxes recorded
//   2. Pixel read-back - ReadPixel from the back buffer
//   3. ScopedTicks     - a tick source the test advances by hand
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vx_program.h"

// -- 1. GfxWindowTest ---------------------------------------------------------------------------
struct RecordedBox {
  std::string caption;
  std::string text;
};

class GfxWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pumps until the queue is empty (PumpMessage returns true) or `limit` calls were made.
  void DrainMessages(int limit = 1000);

  static std::vector<RecordedBox>& Boxes();
  VxGfx& gfx() { return *Gfx; }
};

// -- 2. Pixel read-back -------------------------------------------------------------------------
// RGB of the back-buffer pixel at (x, y), y counted from the bottom as OpenGL does.
std::array<int, 3> ReadPixel(int x, int y);

// -- 3. ScopedTicks -----------------------------------------------------------------------------
class ScopedTicks {
 public:
  explicit ScopedTicks(std::uint32_t start = 1000);
  ~ScopedTicks();
  void Set(std::uint32_t now);
  void Advance(std::uint32_t ms);
};
