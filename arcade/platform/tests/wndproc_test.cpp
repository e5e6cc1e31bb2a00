// WndProc's effect on the context, and PumpMessage turning SDL events into messages.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "gl_test_window.h"
#include "vx_system.h"

namespace {
struct Message { std::uint32_t msg; WPARAM wParam; LPARAM lParam; };
}

TEST_F(GfxWindowTest, WndProcKeepsInputFlagsPerMessage) {
  VxGfx& g = gfx();
  const auto send = [&](Message m) { return WndProc(g.Wnd, m.msg, m.wParam, m.lParam); };

  EXPECT_EQ(send({WM_KEYDOWN, 'A', 0}), 0);
  EXPECT_TRUE(g.Keys['A']);
  g.Keys['A'] = false;  // the game consumes the press; an auto-repeat sets it again
  send({WM_KEYDOWN, 'A', 0});
  EXPECT_TRUE(g.Keys['A']);
  send({WM_KEYUP, 'A', 0});
  EXPECT_FALSE(g.Keys['A']);
  send({WM_KEYDOWN, 300, 0});  // outside the table: nothing changes
  send({WM_SYSKEYDOWN, VK_MENU, 0});
  EXPECT_FALSE(g.Keys[VK_MENU]);

  send({WM_MOUSEMOVE, 0, MakeLParam(123, 456)});
  EXPECT_EQ(g.MouseX, 123);
  EXPECT_EQ(g.MouseY, 456);
  send({WM_MOUSEMOVE, 0, MakeLParam(static_cast<std::uint16_t>(-3), 5)});
  EXPECT_EQ(g.MouseX, 65533);  // the low word widened without sign

  const struct { std::uint32_t msg; bool* flag; bool value; } buttons[] = {
      {WM_LBUTTONDOWN, &g.MouseLeft, true}, {WM_LBUTTONUP, &g.MouseLeft, false},
      {WM_RBUTTONDOWN, &g.MouseRight, true}, {WM_RBUTTONUP, &g.MouseRight, false},
  };
  for (const auto& b : buttons) {
    send({b.msg, 0, 0});
    EXPECT_EQ(*b.flag, b.value) << b.msg;
  }

  g.Active = false;
  send({WM_ACTIVATE, WA_INACTIVE, 0});  // any activation message, even a deactivation
  EXPECT_TRUE(g.Active);

  // A size message is the client area's: the field the game draws keeps its 800 by 600.
  send({WM_SIZE, 0, MakeLParam(640, 480)});
  EXPECT_EQ(g.ClientWidth, 640);
  EXPECT_EQ(g.ClientHeight, 480);
  EXPECT_EQ(g.Width, 800);
  EXPECT_EQ(g.Height, 600);
  send({WM_SIZE, 0, MakeLParam(0, 0)});  // minimised: accepted as it is
  EXPECT_EQ(g.ClientHeight, 0);
  EXPECT_EQ(g.View().W, 0);
  send({WM_SIZE, 0, MakeLParam(800, 600)});
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
}

TEST_F(GfxWindowTest, CloseRequestPostsQuitAndTheNextPumpSetsDone) {
  VxGfx& g = gfx();
  EXPECT_TRUE(g.Active);  // the window was activated while it opened
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(g.Wnd);
  SDL_PushEvent(&close);
  EXPECT_FALSE(g.PumpMessage());
  EXPECT_EQ(g.LastMsg.message, WM_CLOSE);
  EXPECT_FALSE(g.Done);
  EXPECT_FALSE(g.PumpMessage());
  EXPECT_EQ(g.LastMsg.message, WM_QUIT);
  EXPECT_TRUE(g.Done);
}

TEST_F(GfxWindowTest, PumpTranslatesKeysAndTakesOneMessagePerCall) {
  VxGfx& g = gfx();
  const auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  };
  const struct { SDL_Keycode sym; int vk; } table[] = {
      {SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_5, '5'}, {SDLK_RETURN, VK_RETURN}, {SDLK_SPACE, VK_SPACE},
      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT},
      {SDLK_DOWN, VK_DOWN}, {SDLK_F1, VK_F1}, {SDLK_F12, VK_F1 + 11},
  };
  for (const auto& k : table) {
    key(SDL_KEYDOWN, k.sym, KMOD_NONE);
    key(SDL_KEYDOWN, k.sym, KMOD_NONE);  // auto-repeat
  }
  int handled = 0;
  while (!g.PumpMessage()) ++handled;
  EXPECT_EQ(handled, 2 * static_cast<int>(std::size(table)));
  for (const auto& k : table) EXPECT_TRUE(g.Keys[static_cast<std::size_t>(k.vk)]) << k.vk;

  // The keypad: with Num Lock off its keys are the cursor block's, with Num Lock on the digits.
  const SDL_Keycode keypad[] = {SDLK_KP_8, SDLK_KP_2, SDLK_KP_4, SDLK_KP_6, SDLK_KP_7, SDLK_KP_1,
                                SDLK_KP_9, SDLK_KP_3, SDLK_KP_0, SDLK_KP_PERIOD, SDLK_KP_5};
  const int numLockOff[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END,
                            VK_PRIOR, VK_NEXT, VK_INSERT, VK_DELETE, VK_CLEAR};
  const int numLockOn[] = {VK_NUMPAD0 + 8, VK_NUMPAD0 + 2, VK_NUMPAD0 + 4, VK_NUMPAD0 + 6,
                           VK_NUMPAD0 + 7, VK_NUMPAD0 + 1, VK_NUMPAD0 + 9, VK_NUMPAD0 + 3,
                           VK_NUMPAD0 + 0, VK_DECIMAL, VK_NUMPAD0 + 5};
  for (const auto& [mod, row] : {std::pair{KMOD_NONE, numLockOff}, std::pair{KMOD_NUM, numLockOn}}) {
    g.Keys.fill(false);
    for (std::size_t i = 0; i < std::size(keypad); ++i) {
      key(SDL_KEYDOWN, keypad[i], static_cast<Uint16>(mod));
      DrainMessages();
      EXPECT_EQ(g.LastMsg.message, WM_KEYDOWN);
      EXPECT_EQ(g.LastMsg.wParam, static_cast<WPARAM>(row[i])) << "keypad key " << i << " mod " << mod;
    }
    EXPECT_EQ(std::count(g.Keys.begin(), g.Keys.end(), true), static_cast<long>(std::size(keypad)));
  }

  // With Alt held a key is a system key and sets nothing.
  key(SDL_KEYDOWN, SDLK_q, KMOD_LALT);
  DrainMessages();
  EXPECT_FALSE(g.Keys['Q']);
  EXPECT_EQ(g.LastMsg.message, WM_SYSKEYDOWN);
}
