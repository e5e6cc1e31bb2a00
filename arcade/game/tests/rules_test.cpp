// The game's rules through its real objects on the real window: blasts, kills, ramming,
// explosion lifetimes, the menu, game over, and what a new game leaves behind in OpenGL.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "game_fixture.h"
#include "vx_expl.h"
#include "vx_game.h"
#include "vx_monst.h"
#include "vx_player.h"
#include "vx_screens.h"
#include "vx_state.h"
#include "vx_types.h"
#include "vx_utils.h"
#include "vx_weapon.h"

namespace {

using GameRules = GameTest;

// Places tank `index` at (x, y) with full health, turning toward a waypoint far from everything.
void PlaceTank(std::size_t index, float x, float y) {
  VxMonst& m = *Monsters->Items[index];
  m.X = x;
  m.Y = y;
  m.Health = 100;
}

// A fireball launched from its target point: at a frame-rate reading of 0 it does not move and
// bursts on its first update, right there.
void BurstAt(float x, float y) { Fireballs->FreeSlot().Launch(x, y, x, y); }

std::string FileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_F(GameRules, LoadingReadsTheBestScoreAndSetsUpOneTankAndThePlayerAtTheCentre) {
  PutBestScoreFile("17\n");
  LoadGame();
  EXPECT_EQ(BestScore, 17u);
  EXPECT_EQ(CurrentState, StateMenu);
  EXPECT_EQ(Player->X, 400);
  EXPECT_EQ(Player->Y, 300);
  EXPECT_EQ(Player->Radius, 32);
  EXPECT_EQ(Player->Health, 100);
  EXPECT_EQ(Monsters->Count, 1);
  EXPECT_EQ(Fireballs->Count, 0);
  EXPECT_EQ(Explosions->Count, 0);
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;  // every piece of art was accepted
}

TEST_F(GameRules, ABlastTakesNinetySixLessTheDistanceFromThePlayerAndEveryTankInReach) {
  LoadGame();
  SetFrameRate(0);
  Monsters->Add();
  PlaceTank(0, 490, 370);  // (30, 40) from the burst: approximate distance 49
  PlaceTank(1, 100, 100);  // far out of reach
  BurstAt(460, 330);       // the player at (400, 300) is (60, 30) away: distance 69

  Fireballs->DrawAll();

  EXPECT_FALSE(Fireballs->Items[0]->InFlight);
  EXPECT_FLOAT_EQ(Player->Health, 100 - (96 - 69));
  EXPECT_FLOAT_EQ(Monsters->Items[0]->Health, 100 - (96 - 49));
  EXPECT_FLOAT_EQ(Monsters->Items[1]->Health, 100);
  EXPECT_EQ(Score, 0u);
  EXPECT_EQ(Monsters->Count, 2);
  // The burst is shown where the fireball was, in overlay coordinates (y from the bottom).
  ASSERT_EQ(Explosions->Count, 1);
  EXPECT_EQ(Explosions->Items[0]->OriginX, 460);
  EXPECT_EQ(Explosions->Items[0]->OriginY, 600 - 330);
}

TEST_F(GameRules, TwoBurstsOnATankKillItOnceRespawningItAndAddingOneTank) {
  LoadGame();
  SetFrameRate(0);
  PlaceTank(0, 100, 100);
  BurstAt(100, 100);  // 96 of 100: one burst never kills
  BurstAt(100, 100);  // the second, applied after the first in the same frame, does

  Fireballs->DrawAll();

  EXPECT_EQ(Score, 1u);
  ASSERT_EQ(Monsters->Count, 2);
  EXPECT_EQ(Monsters->Items.size(), 2u);
  for (const auto& tank : Monsters->Items) {
    EXPECT_EQ(tank->Health, 100);
    // Placed on or beyond an edge of the 800 by 600 field.
    EXPECT_TRUE(tank->X <= 0 || tank->X >= 800 || tank->Y <= 0 || tank->Y >= 600)
        << tank->X << "," << tank->Y;
  }
  EXPECT_FLOAT_EQ(Player->Health, 100);  // (300, 200) away: out of reach
  Fireballs->DrawAll();                  // nothing in flight: nothing more happens
  EXPECT_EQ(Score, 1u);
  EXPECT_EQ(Monsters->Count, 2);
}

TEST_F(GameRules, ARammingTankCostsFivePerFrameAndIsNeitherMovedNorDrawn) {
  LoadGame();
  SetFrameRate(60);  // tanks would move at this reading
  CurrentState = StatePlay;
  PlaceTank(0, 420, 300);  // 20 pixels from the player's centre
  VxMonst& tank = *Monsters->Items[0];
  const float heading = tank.Heading;

  for (int frame = 0; frame < 3; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT);
    gfx().BeginOverlay();
    Monsters->UpdateAndDraw(0);
    gfx().EndOverlay();
    EXPECT_TRUE(BackBufferIsBlack()) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(Player->Health, 85);
  EXPECT_EQ(Explosions->Count, 3);
  EXPECT_EQ(tank.X, 420);
  EXPECT_EQ(tank.Y, 300);
  EXPECT_EQ(tank.Heading, heading);
  EXPECT_EQ(tank.Mode, Turning);

  // Out of reach the tank and its waypoint marker are drawn again.
  tank.X = 700;
  glClear(GL_COLOR_BUFFER_BIT);
  gfx().BeginOverlay();
  Monsters->UpdateAndDraw(0);
  gfx().EndOverlay();
  EXPECT_FALSE(BackBufferIsBlack());
  EXPECT_FLOAT_EQ(Player->Health, 85);
}

TEST_F(GameRules, TheGameEndsOnTheFrameAfterTheHealthRunsOut) {
  LoadGame();
  SetFrameRate(0);
  CurrentState = StatePlay;
  Player->Health = 5;
  PlaceTank(0, 400, 330);
  // Play-frame order: the player's death check comes before the tanks' damage.
  Player->Draw();
  Monsters->DrawAll();
  EXPECT_FLOAT_EQ(Player->Health, 0);
  EXPECT_EQ(CurrentState, StatePlay);
  Player->Draw();
  EXPECT_EQ(CurrentState, StateGameOver);
}

TEST_F(GameRules, FireDecidesAnExplosionsLifeOf101DrawnFrames) {
  LoadGame();
  SetFrameRate(60);  // smoke fades 0.42 a frame: far from gone after 101 frames
  Explosions->Add(5, 100, 100, 1.0f);
  VxExpl& explosion = *Explosions->Items[0];
  ASSERT_EQ(explosion.Fire.size(), 5u);
  ASSERT_EQ(explosion.Smoke.size(), 10u);
  for (int frame = 0; frame < 100; ++frame) Explosions->DrawAll();
  EXPECT_EQ(explosion.Fire.size(), 5u);
  EXPECT_EQ(explosion.Fire[0].Life, 0);
  Explosions->DrawAll();  // the 101st frame draws fire at life 0 and removes it
  EXPECT_EQ(explosion.Fire.size(), 0u);
  EXPECT_EQ(explosion.Smoke.size(), 10u);
  EXPECT_EQ(Explosions->Count, 1);
  Explosions->DrawAll();  // found without fire: removed, nothing drawn
  EXPECT_EQ(Explosions->Count, 0);
  EXPECT_TRUE(Explosions->Items.empty());
}

TEST_F(GameRules, SmokeGoesAtLifeOneHalfAndFireBelowZero) {
  LoadGame();
  SetFrameRate(0);  // smoke neither drifts nor fades
  Explosions->Add(1, 100, 100, 1.0f);
  VxExpl& explosion = *Explosions->Items[0];
  explosion.Smoke = {Particle{0.5f, 1, 100, 100, 0}, Particle{1.5f, 1, 100, 100, 0},
                     Particle{0.5f, 1, 100, 100, 0}};
  explosion.Fire = {Particle{0, 1, 100, 100, 0}, Particle{1, 1, 100, 100, 0}};

  EXPECT_TRUE(explosion.Draw());
  ASSERT_EQ(explosion.Smoke.size(), 1u);  // 0.5 has the nearest integer 0: gone
  EXPECT_EQ(explosion.Smoke[0].Life, 1.5f);
  ASSERT_EQ(explosion.Fire.size(), 1u);  // life 0 was drawn once more, then went
  EXPECT_EQ(explosion.Fire[0].Life, 0);
  EXPECT_TRUE(explosion.Draw());
  EXPECT_TRUE(explosion.Fire.empty());
  EXPECT_FALSE(explosion.Draw());
}

TEST_F(GameRules, EndingExplosionsNeitherSkipNorLoseTheOthers) {
  LoadGame();
  SetFrameRate(0);
  Explosions->Add(5, 100, 100, 1.0f);  // A
  for (int frame = 0; frame < 50; ++frame) Explosions->DrawAll();
  Explosions->Add(5, 200, 200, 1.0f);  // B and C, one frame younger than A by 50
  Explosions->Add(5, 300, 300, 1.0f);
  VxExpl* b = Explosions->Items[1].get();
  VxExpl* c = Explosions->Items[2].get();
  int frames = 0;
  while (Explosions->Count == 3) {
    Explosions->DrawAll();
    ++frames;
    ASSERT_LT(frames, 200);
  }
  // A ended (101 frames of fire, removed on the next): C took its place and was still drawn
  // in that same pass, so B and C remain in step.
  EXPECT_EQ(frames, 52);
  ASSERT_EQ(Explosions->Count, 2);
  const std::set<VxExpl*> left = {Explosions->Items[0].get(), Explosions->Items[1].get()};
  EXPECT_EQ(left, (std::set<VxExpl*>{b, c}));
  ASSERT_FALSE(b->Fire.empty());
  EXPECT_EQ(b->Fire[0].Life, c->Fire[0].Life);
  while (Explosions->Count == 2) Explosions->DrawAll();
  EXPECT_EQ(Explosions->Count, 0);  // B and C started together and end in the same pass
}

TEST_F(GameRules, TheMenuWrapsBothWaysAndEnterStaysHeld) {
  LoadGame();
  VxGfx& g = gfx();
  const std::uint8_t expected[] = {1, 2, 0};
  for (const std::uint8_t choice : expected) {
    g.Keys[VK_DOWN] = true;
    DrawnPass(ShowMenu);
    EXPECT_FALSE(g.Keys[VK_DOWN]) << "the key is consumed";
    EXPECT_EQ(MenuChoice, choice);
  }
  g.Keys[VK_UP] = true;
  DrawnPass(ShowMenu);
  EXPECT_FALSE(g.Keys[VK_UP]);
  EXPECT_EQ(MenuChoice, 2);  // from the first entry up to the last

  g.Keys[VK_UP] = true;
  g.Keys[VK_RETURN] = true;
  DrawnPass(ShowMenu);
  EXPECT_EQ(MenuChoice, 1);
  EXPECT_EQ(CurrentState, StateRecords);
  EXPECT_TRUE(g.Keys[VK_RETURN]) << "Enter is not consumed";

  // Back from the records screen with Enter still held: the menu chooses again at once.
  g.Keys[VK_SPACE] = true;
  DrawnPass(ShowRecords);
  EXPECT_EQ(CurrentState, StateMenu);
  DrawnPass(ShowMenu);
  EXPECT_EQ(CurrentState, StateRecords);
}

TEST_F(GameRules, GameOverSavesOnlyABeatenBestScore) {
  LoadGame();
  VxGfx& g = gfx();
  CurrentState = StateGameOver;
  BestScore = 3;
  Score = 3;  // equal: not beaten
  g.Keys[VK_SPACE] = true;
  ShowGameOver();
  EXPECT_EQ(CurrentState, StateMenu);
  EXPECT_FALSE(g.Keys[VK_SPACE]);
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "bs.vxt"));

  CurrentState = StateGameOver;
  Score = 5;
  g.Keys[VK_SPACE] = true;
  ShowGameOver();
  EXPECT_EQ(BestScore, 5u);
  EXPECT_EQ(FileContents(scratch_ / "bs.vxt"), "5");
}

TEST_F(GameRules, AClickLaunchesOneFireballAtTheMouseAndUpMovesThePlayer) {
  LoadGame();
  SetFrameRate(0);
  NewGame();
  VxGfx& g = gfx();
  g.MouseLeft = true;
  g.MouseX = 100;
  g.MouseY = 50;
  g.Keys[VK_UP] = true;
  PlayInput();
  EXPECT_FALSE(g.MouseLeft);
  EXPECT_FALSE(g.Keys[VK_UP]);
  ASSERT_EQ(Fireballs->Count, 1);
  const VxWeapon& fireball = *Fireballs->Items[0];
  EXPECT_TRUE(fireball.InFlight);
  EXPECT_EQ(fireball.TargetX, 100);
  EXPECT_EQ(fireball.TargetY, 50);
  EXPECT_EQ(fireball.Speed, 20);
  EXPECT_EQ(Player->Y, static_cast<float>(300 - 1.1));
  EXPECT_EQ(fireball.Y, Player->Y);
}

TEST_F(GameRules, InAScaledWindowAClickAimsAtTheFieldPointUnderThePointer) {
  LoadGame();
  SetFrameRate(0);
  VxGfx& g = gfx();
  // The window's size, the pointer in it, and the field point shown there.
  const struct { int w, h, x, y, fieldX, fieldY; } rows[] = {
      {1600, 1200, 1001, 701, 500, 350},  // doubled
      {1000, 600, 300, 150, 200, 150},    // bars of 100 on either side
      {1280, 960, 641, 481, 400, 300},    // 1.6
  };
  for (const auto& row : rows) {
    NewGame();
    SDL_SetWindowSize(g.Wnd, row.w, row.h);
    for (int i = 0; i < 200 && (g.ClientWidth != row.w || g.ClientHeight != row.h); ++i) {
      DrainMessages();
      SDL_Delay(10);
    }
    ASSERT_EQ(g.ClientWidth, row.w);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(g.Wnd);
    move.motion.x = row.x;
    move.motion.y = row.y;
    SDL_PushEvent(&move);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = move.motion.windowID;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = row.x;
    click.button.y = row.y;
    SDL_PushEvent(&click);
    DrainMessages();
    PlayInput();
    ASSERT_EQ(Fireballs->Count, 1) << row.w << "x" << row.h;
    EXPECT_EQ(Fireballs->Items[0]->TargetX, row.fieldX) << row.w << "x" << row.h;
    EXPECT_EQ(Fireballs->Items[0]->TargetY, row.fieldY) << row.w << "x" << row.h;
  }
}

// Every live texture and display-list name up to `limit`.
std::set<GLuint> LiveTextures(GLuint limit) {
  std::set<GLuint> live;
  for (GLuint name = 1; name <= limit; ++name) {
    if (glIsTexture(name)) live.insert(name);
  }
  return live;
}
std::set<GLuint> LiveLists(GLuint limit) {
  std::set<GLuint> live;
  for (GLuint name = 1; name <= limit; ++name) {
    if (glIsList(name)) live.insert(name);
  }
  return live;
}

TEST_F(GameRules, RepeatedNewGamesStartAfreshWithoutPilingUpTexturesOrLists) {
  LoadGame();
  NewGame();
  const GLuint oldMonsterTexture = Monsters->Textures[0].Name;
  const GLuint oldMonsterQuad = Monsters->Quad.Name;
  const GLuint oldFireballTexture = Fireballs->Texture.Name;
  const GLuint oldFireballQuad = Fireballs->Quad.Name;
  ASSERT_NE(oldMonsterTexture, 0u);
  ASSERT_NE(oldFireballTexture, 0u);
  const GLuint limit = 4096;
  const std::size_t textures = LiveTextures(limit).size();
  const std::size_t lists = LiveLists(limit).size();

  for (int game = 0; game < 3; ++game) {
    Monsters->Add();
    Fireballs->FreeSlot().Launch(1, 2, 3, 4);
    Explosions->Add(5, 1, 2, 1.0f);
    Player->X = 10;
    Player->Health = -3;
    Score = 5;
    CurrentState = StateNewGame;
    NewGame();
    EXPECT_EQ(CurrentState, StatePlay);
    EXPECT_EQ(Monsters->Count, 1);
    EXPECT_EQ(Fireballs->Count, 0);
    EXPECT_EQ(Explosions->Count, 0);
    EXPECT_EQ(Player->X, 400);
    EXPECT_EQ(Player->Y, 300);
    EXPECT_EQ(Player->Health, 100);
    EXPECT_EQ(Score, 0u);
  }
  EXPECT_EQ(LiveTextures(limit).size(), textures);
  EXPECT_EQ(LiveLists(limit).size(), lists);
  // The first lists' names are gone, unless OpenGL handed them out again to the present lists.
  const auto goneOrReused = [](bool live, GLuint name, std::set<GLuint> present) {
    return !live || present.count(name) == 1;
  };
  std::set<GLuint> presentTextures = {Fireballs->Texture.Name};
  for (const GlTexture& t : Monsters->Textures) presentTextures.insert(t.Name);
  const std::set<GLuint> presentLists = {Monsters->Quad.Name, Fireballs->Quad.Name};
  EXPECT_TRUE(goneOrReused(glIsTexture(oldMonsterTexture), oldMonsterTexture, presentTextures));
  EXPECT_TRUE(goneOrReused(glIsTexture(oldFireballTexture), oldFireballTexture, presentTextures));
  EXPECT_TRUE(goneOrReused(glIsList(oldMonsterQuad), oldMonsterQuad, presentLists));
  EXPECT_TRUE(goneOrReused(glIsList(oldFireballQuad), oldFireballQuad, presentLists));
}

}  // namespace

namespace {

// The play frame's sprites (without the HUD) drawn from the same state, read back whole.
std::vector<unsigned char> DrawSprites(VxGfx& gfx, const std::vector<std::pair<std::vector<Particle>, std::vector<Particle>>>& particles) {
  for (std::size_t i = 0; i < particles.size(); ++i) {
    Explosions->Items[i]->Fire = particles[i].first;
    Explosions->Items[i]->Smoke = particles[i].second;
  }
  for (std::size_t i = 0; i < Monsters->Items.size(); ++i) {
    PlaceTank(i, 120.0f + 110.0f * static_cast<float>(i), 150.0f + 60.0f * static_cast<float>(i % 3));
  }
  Randomize(5);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gfx.BeginOverlay();
  glColor3f(1, 1, 1);
  DrawBackground();
  Player->Draw();
  Monsters->DrawAll();
  Explosions->DrawAll();
  gfx.EndOverlay();
  std::vector<unsigned char> rgb(800 * 600 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

}  // namespace

TEST_F(GameRules, DiscardingTransparentFragmentsChangesNoPixel) {
  LoadGame();
  SetFrameRate(0);
  while (Monsters->Count < 6) Monsters->Add();
  Explosions->Add(5, 300, 300, 1.0f);
  Explosions->Add(5, 520, 410, 1.0f);
  std::vector<std::pair<std::vector<Particle>, std::vector<Particle>>> particles;
  for (const auto& e : Explosions->Items) particles.emplace_back(e->Fire, e->Smoke);

  ASSERT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  const std::vector<unsigned char> tested = DrawSprites(gfx(), particles);
  glDisable(GL_ALPHA_TEST);
  const std::vector<unsigned char> blended = DrawSprites(gfx(), particles);
  glEnable(GL_ALPHA_TEST);
  EXPECT_TRUE(tested == blended);
  EXPECT_NE(std::count(tested.begin(), tested.end(), 0), static_cast<long>(tested.size()));  // drawn
}
