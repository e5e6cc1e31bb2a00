// The field shown in a window of any size: the picture pixel for pixel at whole-number scales,
// black bars, even sharp-bilinear scaling between, the mouse in field pixels, full screen by
// F11 and Alt+Enter, and the remembered window. Run under an Xvfb screen of 1280 by 1024.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gl_test_window.h"

namespace {

using Pixels = std::vector<std::uint8_t>;  // RGB rows, bottom row first

class ScalingTest : public GfxWindowTest {
 protected:
  void SetUp() override {
    GfxWindowTest::SetUp();
    gfx().SetPacing(false);
  }

  // Pumps until the client area is w by h (the size message has come), at most two seconds.
  void WaitForClient(std::int32_t w, std::int32_t h) {
    for (int i = 0; i < 200 && (gfx().ClientWidth != w || gfx().ClientHeight != h); ++i) {
      DrainMessages();
      SDL_Delay(10);
    }
    DrainMessages();
    ASSERT_EQ(gfx().ClientWidth, w);
    ASSERT_EQ(gfx().ClientHeight, h);
  }
  void ResizeTo(std::int32_t w, std::int32_t h) {
    SDL_SetWindowSize(gfx().Wnd, w, h);
    WaitForClient(w, h);
    SDL_GL_SwapWindow(gfx().Wnd);  // the driver takes the window's new size at a swap
  }

  // A frame opened the game's way, with `draw` in the overlay, shown but not swapped.
  template <typename Draw>
  void Frame(Draw draw) {
    DrainMessages();
    ASSERT_TRUE(gfx().BeginFrame());
    gfx().BeginOverlay();
    draw();
    gfx().EndOverlay();
    gfx().PresentFrame();
  }

  // Points of many colours, lines and text: a picture where any misplaced pixel shows.
  void Pattern() {
    Frame([this] {
      std::uint32_t seed = 12345;
      const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
      glBegin(GL_POINTS);
      for (int i = 0; i < 4000; ++i) {
        glColor3ub(static_cast<GLubyte>(next() >> 24), static_cast<GLubyte>(next() >> 24),
                   static_cast<GLubyte>(next() >> 24));
        glVertex2f(static_cast<float>(next() % 800) + 0.5f, static_cast<float>(next() % 600) + 0.5f);
      }
      glEnd();
      glColor3f(0, 1, 0);
      glBegin(GL_LINES);
      glVertex2f(10, 10); glVertex2f(790, 590);
      glEnd();
      glColor3f(1, 1, 0);
      gfx().PrintText(20, 40, "VxGloam 1234567890");
    });
  }

  static Pixels Read(std::int32_t w, std::int32_t h) {
    Pixels p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  static const std::uint8_t* At(const Pixels& p, std::int32_t w, std::int32_t x, std::int32_t y) {
    return &p[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
  }
  static bool Same(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
};

TEST_F(ScalingTest, AtTwiceTheSizeEveryFieldPixelIsATwoByTwoSquare) {
  Pattern();
  const Pixels one = Read(800, 600);
  ResizeTo(1600, 1200);
  Pattern();
  const Pixels two = Read(1600, 1200);
  int wrong = 0;
  for (std::int32_t y = 0; y < 1200; ++y) {
    for (std::int32_t x = 0; x < 1600; ++x) wrong += !Same(At(two, 1600, x, y), At(one, 800, x / 2, y / 2));
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(gfx().Width, 800);  // the game's field keeps its size
  EXPECT_EQ(gfx().Height, 600);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScalingTest, AWiderWindowCentresTheFieldBetweenBlackBars) {
  glClearColor(0.5f, 0.5f, 1, 1);  // whatever the game clears its field to, the bars are black
  Pattern();
  const Pixels one = Read(800, 600);
  ResizeTo(1000, 600);
  Pattern();
  glClearColor(0, 0, 0, 0);
  const Pixels wide = Read(1000, 600);
  int wrongField = 0, litBar = 0;
  for (std::int32_t y = 0; y < 600; ++y) {
    for (std::int32_t x = 0; x < 1000; ++x) {
      const std::uint8_t* p = At(wide, 1000, x, y);
      if (x < 100 || x >= 900) {
        litBar += p[0] + p[1] + p[2] != 0;
      } else {
        wrongField += !Same(p, At(one, 800, x - 100, y));
      }
    }
  }
  EXPECT_EQ(litBar, 0);
  EXPECT_EQ(wrongField, 0);
}

TEST_F(ScalingTest, BetweenWholeScalesEveryFieldPixelIsAsWideAndKeepsASharpCore) {
  // White one-pixel columns on black, shown at 1.6: each column must come out as bright and as
  // wide as every other (nearest filtering would make some one window pixel wide and others
  // two), on at most three window pixels with a peak of at least 80 per cent (linear filtering
  // spreads a column over four, its peak down to 69 per cent).
  ResizeTo(1280, 960);
  const int columns[] = {101, 111, 122, 133, 144, 155, 166, 177, 188, 199};
  Frame([&] {
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    for (const int c : columns) {
      glVertex2i(c, 0); glVertex2i(c + 1, 0); glVertex2i(c + 1, 600); glVertex2i(c, 600);
    }
    glEnd();
    // The game's states that the pass must leave as they were.
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
  });
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  GLint viewport[4], mode = 0;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  EXPECT_EQ(mode, GL_MODELVIEW);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const Pixels shown = Read(1280, 960);
  for (const int c : columns) {
    int sum = 0, peak = 0, lit = 0;
    for (std::int32_t x = c * 16 / 10 - 3; x <= (c + 1) * 16 / 10 + 3; ++x) {
      const int v = At(shown, 1280, x, 480)[0];
      sum += v;
      lit += v > 0;
      peak = std::max(peak, v);
    }
    EXPECT_GE(peak, 204) << "column " << c;
    EXPECT_LE(lit, 3) << "column " << c;
    EXPECT_NEAR(sum, 408, 6) << "column " << c;  // 1.6 window pixels of white
  }
}

TEST_F(ScalingTest, MousePositionsArriveInFieldPixels) {
  ResizeTo(1600, 1200);
  VxGfx& g = gfx();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(g.Wnd);
  move.motion.x = 1001;
  move.motion.y = 701;
  SDL_PushEvent(&move);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = move.motion.windowID;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 3;
  click.button.y = 1198;
  SDL_PushEvent(&click);
  g.PumpMessage();
  EXPECT_EQ(g.MouseX, 500);
  EXPECT_EQ(g.MouseY, 350);
  g.PumpMessage();
  EXPECT_TRUE(g.MouseLeft);
  EXPECT_EQ(g.LastMsg.lParam, MakeLParam(1, 599));
}

void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

TEST_F(ScalingTest, F11AndAltEnterSwitchFullScreenAndBack) {
  VxGfx& g = gfx();
  const struct { const char* name; SDL_Keycode sym; Uint16 mod; } keys[] = {
      {"F11", SDLK_F11, KMOD_NONE}, {"Alt+Enter", SDLK_RETURN, KMOD_LALT}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    PushKey(SDL_KEYDOWN, key.sym, key.mod);
    PushKey(SDL_KEYDOWN, key.sym, key.mod, 1);  // held: no second switch
    PushKey(SDL_KEYUP, key.sym, key.mod);
    DrainMessages();
    EXPECT_TRUE(g.Fullscreen);
    WaitForClient(1280, 1024);
    int x = -1, y = -1;
    SDL_GetWindowPosition(g.Wnd, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const WindowPlacement kept = g.CurrentPlacement();  // the window to come back to
    EXPECT_EQ(kept.Width, 800);
    EXPECT_EQ(kept.Height, 600);
    EXPECT_TRUE(kept.Fullscreen);

    PushKey(SDL_KEYDOWN, key.sym, key.mod);
    PushKey(SDL_KEYUP, key.sym, key.mod);
    DrainMessages();
    EXPECT_FALSE(g.Fullscreen);
    WaitForClient(800, 600);
    EXPECT_FALSE(g.Keys[VK_RETURN]) << "the Enter of Alt+Enter reached the game";
    EXPECT_FALSE(g.Keys[VK_F11]);
  }
}

TEST_F(ScalingTest, OpensTheRememberedWindowAndFullScreen) {
  Gfx->KillFont();
  Gfx = std::make_unique<VxGfx>();
  Gfx->WndProcPtr = WndProc;
  Gfx->Placement = WindowPlacement{1000, 700, 30, 40, true};
  Gfx->InitWindow("Vx Gloam", 800, 600, 32, false);
  Gfx->BuildFont();
  VxGfx& g = gfx();
  EXPECT_TRUE(g.Fullscreen);
  WaitForClient(1280, 1024);
  g.ToggleFullscreen();
  WaitForClient(1000, 700);
  const WindowPlacement now = g.CurrentPlacement();
  EXPECT_EQ(now.X, 30);
  EXPECT_EQ(now.Y, 40);
  EXPECT_FALSE(now.Fullscreen);
  EXPECT_EQ(g.Width, 800);
}

}  // namespace
