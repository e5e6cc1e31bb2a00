/*
 * Gives each test a real 800x600 window and replaces message boxes and the clock through plain
 * function hooks. The hooks carry no state of their own, so the recorded boxes and the current
 * tick are file-level variables. SetUp empties the boxes, and two ScopedTicks alive together would
 * share one clock.
 */
#include "gl_test_window.h"

#include <GL/gl.h>

#include "vx_system.h"

namespace {
std::uint32_t g_now = 0;
std::uint32_t ManualTick() { return g_now; }
std::vector<RecordedBox> g_boxes;
void RecordBox(std::string_view caption, std::string_view text) {
  g_boxes.push_back({std::string(caption), std::string(text)});
}
}  // namespace

void GfxWindowTest::SetUp() {
  g_boxes.clear();
  SetMessageBoxHook(RecordBox);
  Gfx = std::make_unique<VxGfx>();
  Gfx->WndProcPtr = WndProc;
  Gfx->Placement = WindowPlacement{800, 600, 0, 0, false};  // whatever the screen's size
  Gfx->InitWindow("Vx Gloam", 800, 600, 32, false);
  Gfx->BuildFont();
  DrainMessages();
}

void GfxWindowTest::TearDown() {
  if (Gfx) {
    Gfx->KillFont();
    Gfx.reset();
  }
  SetMessageBoxHook(nullptr);
}

void GfxWindowTest::DrainMessages(int limit) {
  for (int i = 0; i < limit && !Gfx->PumpMessage(); ++i) {
  }
}

std::vector<RecordedBox>& GfxWindowTest::Boxes() { return g_boxes; }

std::array<int, 3> ReadPixel(int x, int y) {
  unsigned char rgb[3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

ScopedTicks::ScopedTicks(std::uint32_t start) {
  g_now = start;
  SetTickSource(ManualTick);
}
ScopedTicks::~ScopedTicks() { SetTickSource(nullptr); }
void ScopedTicks::Set(std::uint32_t now) { g_now = now; }
// Unsigned addition wraps, so a clock started at 0xFFFFFFF0 reads 0 after advancing 16.
void ScopedTicks::Advance(std::uint32_t ms) { g_now += ms; }
