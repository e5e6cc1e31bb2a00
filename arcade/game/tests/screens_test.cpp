// The screens: how the states hand over to one another (with the generator seeded), and where
// each screen's texts land, read back from the frame against the texts written out here.
#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "vx_expl.h"
#include "vx_game.h"
#include "vx_player.h"
#include "vx_screens.h"
#include "vx_state.h"
#include "vx_texts.h"
#include "vx_utils.h"
#include "vx_weapon.h"

namespace {

using GameScreens = GameTest;

// -- Transitions ---------------------------------------------------------------------------------
TEST_F(GameScreens, SpaceHeldWhenThePlayerDiesLeavesTheGameOverScreenAtOnceSavingTheScore) {
  LoadGame();
  SetFrameRate(0);
  NewGame();
  VxGfx& g = gfx();
  BestScore = 2;
  Score = 4;
  g.Keys[VK_SPACE] = true;  // play does not read Space, so nothing consumes it
  Player->Health = 0;
  DrawnPass(PlayInput);
  EXPECT_EQ(CurrentState, StateGameOver);
  EXPECT_TRUE(g.Keys[VK_SPACE]);

  glClear(GL_COLOR_BUFFER_BIT);
  ShowGameOver();
  EXPECT_EQ(CurrentState, StateMenu);
  EXPECT_FALSE(g.Keys[VK_SPACE]);
  EXPECT_EQ(BestScore, 4u);
  std::ifstream file(scratch_ / "bs.vxt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "4");
  EXPECT_TRUE(BackBufferIsBlack()) << "the game-over screen was never drawn";
}

// A seed whose first draw from 0..99 is (or is not) 33, the one chance in a hundred of a burst.
std::uint32_t SeedWhoseFirstDrawIs33(bool burst) {
  for (std::uint32_t seed = 1;; ++seed) {
    Randomize(seed);
    if ((Random(100) == 33) == burst) return seed;
  }
}

TEST_F(GameScreens, TheGameOverAndRecordsScreensBurstOncePerHundredPassesAtRandomPlaces) {
  LoadGame();
  SetFrameRate(0);
  const struct {
    const char* what;
    GameState state;
    void (*procedure)();
  } screens[] = {{"game over", StateGameOver, ShowGameOver}, {"records", StateRecords, ShowRecords}};
  for (const auto& screen : screens) {
    for (const bool burst : {true, false}) {
      Explosions->Clear();
      CurrentState = screen.state;
      const std::uint32_t seed = SeedWhoseFirstDrawIs33(burst);
      Randomize(seed);
      Random(100);
      const float x = static_cast<float>(Random(800));  // anywhere in the window
      const float y = static_cast<float>(Random(600));
      Randomize(seed);
      DrawnPass(screen.procedure);
      EXPECT_EQ(CurrentState, screen.state) << screen.what;
      ASSERT_EQ(Explosions->Count, burst ? 1 : 0) << screen.what;
      if (burst) {
        EXPECT_EQ(Explosions->Items[0]->OriginX, x) << screen.what;
        EXPECT_EQ(Explosions->Items[0]->OriginY, y) << screen.what;  // overlay coordinates
        EXPECT_EQ(Explosions->Items[0]->Fire.size(), 5u) << screen.what;
      }
    }
  }
}

TEST_F(GameScreens, AClickOnTheMenuDoesNothingButHeldIntoPlayItFiresAtOnce) {
  LoadGame();
  SetFrameRate(0);
  VxGfx& g = gfx();
  g.MouseLeft = true;
  g.MouseX = 100;
  g.MouseY = 100;
  DrawnPass(ShowMenu);
  EXPECT_EQ(CurrentState, StateMenu);
  EXPECT_EQ(MenuChoice, 0);
  EXPECT_TRUE(g.MouseLeft) << "the menu does not consume a click";
  EXPECT_EQ(Fireballs->Count, 0);

  g.Keys[VK_RETURN] = true;
  DrawnPass(ShowMenu);
  g.Keys[VK_RETURN] = false;
  EXPECT_EQ(CurrentState, StateNewGame);
  NewGame();
  DrawnPass(PlayInput);
  EXPECT_FALSE(g.MouseLeft);
  ASSERT_EQ(Fireballs->Count, 1);
  EXPECT_TRUE(Fireballs->Items[0]->InFlight);
}

// -- Texts ---------------------------------------------------------------------------------------
std::vector<unsigned char> ReadFrame() {
  std::vector<unsigned char> rgb(800 * 600 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// Draws `draw` in the overlay on a black frame and reads the frame back.
std::vector<unsigned char> Frame(VxGfx& gfx, const std::function<void()>& draw) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gfx.BeginOverlay();
  draw();
  gfx.EndOverlay();
  return ReadFrame();
}

// The number of pixels in which two frames differ.
long Differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  long count = 0;
  for (std::size_t i = 0; i < a.size(); i += 3) {
    if (!std::equal(&a[i], &a[i] + 3, &b[i])) ++count;
  }
  return count;
}

struct Text {
  float r, g, b;
  int x, y;  // as PrintText takes them: y from the top to the baseline
  std::string bytes;
};

// Every screen against the same screen made by hand: its background as the screen tints it, then
// the texts written out in full with their numbers, each at its place. Identical frames mean every
// text landed where it belongs with the right letters and digits; the cursor diamond of the play
// screen is left out of both by placing the mouse off the window.
TEST_F(GameScreens, EachScreensTextsLandInPlaceWithTheirNumbers) {
  LoadGame();
  SetFrameRate(60);
  VxGfx& g = gfx();
  g.MouseX = 2000;
  g.MouseY = -2000;
  Score = 12;
  BestScore = 2147483648u;  // past the signed range: shown negative
  const std::string fps = "FPS: 60";
  const struct {
    const char* what;
    void (*screen)();
    bool background;
    float tintR, tintG, tintB;
    std::vector<Text> texts;
  } screens[] = {
      {"play", DrawPlayHud, false, 1, 1, 1,
       {{1, 0, 0, 10, 20, std::string(ToCp1251(u8"Очки: 12").View())}, {1, 1, 0, 700, 590, fps}}},
      {"game over", DrawGameOverScreen, true, 1, 0, 1,
       {{1, 0, 0, 200, 200, std::string(ToCp1251(u8"Вы набрали 12 очков!").View())},
        {1, 0, 0, 200, 240, std::string(ToCp1251(u8"Нажмите пробел!").View())},
        {1, 1, 0, 700, 590, fps}}},
      {"records", DrawRecordsScreen, true, 1, 1, 1,
       {{1, 1, 1, 50, 50, "Vx Gloam"},
        {1, 0, 0, 200, 200, std::string(ToCp1251(u8"Лучший результат: -2147483648").View())},
        {1, 0, 0, 200, 240, std::string(ToCp1251(u8"Нажмите пробел!").View())},
        {1, 1, 0, 700, 590, fps}}},
  };
  for (const auto& s : screens) {
    const auto drawn = Frame(g, s.screen);
    const auto expected = Frame(g, [&] {
      if (s.background) {
        glColor3f(s.tintR, s.tintG, s.tintB);
        DrawBackground();
      }
      for (const Text& t : s.texts) {
        glColor3f(t.r, t.g, t.b);
        g.PrintText(t.x, t.y, t.bytes);
      }
    });
    EXPECT_EQ(Differences(drawn, expected), 0) << s.what;
    // And the texts are there at all: without them the frame differs.
    const auto bare = Frame(g, [&] {
      glColor3f(s.tintR, s.tintG, s.tintB);
      if (s.background) DrawBackground();
    });
    EXPECT_GT(Differences(drawn, bare), 200) << s.what;
  }
}

// The title screen's menu: the chosen entry is red on its own line, at 500 and 200 + 20 x its
// place from the top, and the others white. What changes between two choices is exactly those
// two entries' colours: red where the chosen one is written, white where the other one is.
TEST_F(GameScreens, TheTitleScreensMenuShowsTheChoiceInRedOnItsOwnLine) {
  LoadGame();
  VxGfx& g = gfx();
  std::vector<std::vector<unsigned char>> frames;
  for (const std::uint8_t choice : {0, 1, 2}) {
    MenuChoice = choice;
    frames.push_back(Frame(g, DrawTitleScreen));
  }
  for (int choice = 0; choice < 3; ++choice) {
    const int other = (choice + 1) % 3;
    struct Box {
      int count = 0, left = 800, right = -1, bottom = 600, top = -1;
    } red, white;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const std::size_t i = static_cast<std::size_t>((y * 800 + x) * 3);
        const unsigned char* p = &frames[static_cast<std::size_t>(choice)][i];
        if (std::equal(p, p + 3, &frames[static_cast<std::size_t>(other)][i])) continue;
        Box& box = p[1] == 0 ? red : white;  // red (255, 0, 0) or white (255, 255, 255)
        ++box.count;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
    }
    // Baselines from the bottom; letters reach about 13 pixels above and 4 below theirs.
    const struct {
      const char* what;
      Box box;
      int baseline;
    } entries[] = {{"chosen, red", red, 600 - (200 + 20 * choice)},
                   {"other, white", white, 600 - (200 + 20 * other)}};
    for (const auto& e : entries) {
      EXPECT_GT(e.box.count, 50) << e.what << " " << choice;
      EXPECT_GE(e.box.left, 500) << e.what << " " << choice;
      EXPECT_LE(e.box.left, 503) << e.what << " " << choice;
      EXPECT_GE(e.box.bottom, e.baseline - 5) << e.what << " " << choice;
      EXPECT_LE(e.box.bottom, e.baseline + 1) << e.what << " " << choice;
      EXPECT_LE(e.box.top, e.baseline + 14) << e.what << " " << choice;
    }
  }
}

}  // namespace
