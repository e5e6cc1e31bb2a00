// vx_game.cpp - the module state (declared in vx_state.h), the loop and the state procedures.
#include "vx_game.h"

#include <GL/gl.h>

#include "vx_bestscore.h"
#include "vx_expl.h"
#include "vx_monst.h"
#include "vx_player.h"
#include "vx_screens.h"
#include "vx_state.h"
#include "vx_system.h"
#include "vx_types.h"
#include "vx_utils.h"
#include "vx_weapon.h"

std::unique_ptr<VxGfx>* GfxRef = nullptr;
GameState CurrentState = StateLoad;
std::uint8_t MenuChoice = 0;
std::unique_ptr<VxBase> Player;
std::unique_ptr<VxMonstList> Monsters;
std::unique_ptr<VxWeaponList> Fireballs;
std::unique_ptr<VxExplList> Explosions;
GlList BackgroundList;
GlTexture BackgroundTexture;
std::uint32_t Score = 0;
std::uint32_t BestScore = 0;
float CentreX = 0;
float CentreY = 0;

namespace {
constexpr const char* BestScoreFile = "bs.vxt";
}  // namespace

// ---------------------------------------------------------------------------------------------
// The loop
// ---------------------------------------------------------------------------------------------

void RunGame(std::unique_ptr<VxGfx>& gfx) {
  GfxRef = &gfx;
  struct ReleaseOnExit {
    ~ReleaseOnExit() { ReleaseGame(); }
  } releaseOnExit;
  while (!gfx->Done) RunPass();
}

void RunPass() {
  VxGfx& gfx = GameGfx();
  if (!gfx.Active) {
    // No state runs until the window is active, but its messages must still be taken, or the
    // activation that would let the game go on could never arrive. Waiting for the next one
    // keeps the loop from spinning a core.
    gfx.WaitMessage(1000 / 64);
    return;
  }
  switch (CurrentState) {
    case StateLoad: LoadGame(); break;
    case StateMenu: ShowMenu(); break;
    case StateRecords: ShowRecords(); break;
    case StatePlay: PlayInput(); break;
    case StateGameOver: ShowGameOver(); break;
    case StateQuit: gfx.Done = true; break;
    case StateNewGame: NewGame(); break;
  }
}

void ReleaseGame() {
  Player.reset();
  Monsters.reset();
  Fireballs.reset();
  Explosions.reset();
  BackgroundList.Release();
  BackgroundTexture.Release();
  CurrentState = StateLoad;
  MenuChoice = 0;
  Score = 0;
  BestScore = 0;
  CentreX = 0;
  CentreY = 0;
}

// ---------------------------------------------------------------------------------------------
// State procedures
// ---------------------------------------------------------------------------------------------

void LoadGame() {
  VxGfx& gfx = GameGfx();
  BestScore = ReadBestScore(PlayerFile(BestScoreFile));

  BackgroundList.Reset(glGenLists(1));
  glNewList(BackgroundList.Name, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(1, 0);
  glVertex2i(gfx.Width, 0);
  glTexCoord2f(1, 1);
  glVertex2i(gfx.Width, gfx.Height);
  glTexCoord2f(0, 1);
  glVertex2i(0, gfx.Height);
  glEnd();
  glEndList();
  LoadArt("data/bg2.tga", BackgroundTexture);

  CurrentState = StateMenu;
  CentreX = static_cast<float>(gfx.Width / 2);
  CentreY = static_cast<float>(gfx.Height / 2);

  Player = std::make_unique<VxBase>(gfx);
  Player->Load();
  Player->X = CentreX;
  Player->Y = CentreY;
  Player->Radius = 32;
  Player->Health = 100;

  Monsters = std::make_unique<VxMonstList>(gfx);
  Monsters->Load();
  Monsters->Add();

  Fireballs = std::make_unique<VxWeaponList>(gfx);
  Fireballs->Load();

  Explosions = std::make_unique<VxExplList>(gfx, "data\\expl.tga", "data\\smoke.tga");
  gfx.StartTimer();

  // Both blends the game uses (ordinary transparency and additive) leave a pixel as it was where
  // the fragment's alpha is 0, and everything drawn without blending has alpha 1. Discarding
  // alpha-0 fragments therefore changes no pixel and spares the blend of every sprite's
  // transparent corners, which is most of a software rasterizer's work in a busy frame.
  glAlphaFunc(GL_GREATER, 0.0f);
  glEnable(GL_ALPHA_TEST);
}

void ShowMenu() {
  VxGfx& gfx = GameGfx();
  if (!gfx.BeginFrame()) return;
  gfx.BeginOverlay();
  DrawTitleScreen();
  if (gfx.Keys[VK_DOWN]) {
    gfx.Keys[VK_DOWN] = false;
    MenuChoice = MenuChoice >= 2 ? 0 : static_cast<std::uint8_t>(MenuChoice + 1);
  }
  if (gfx.Keys[VK_UP]) {
    gfx.Keys[VK_UP] = false;
    MenuChoice = MenuChoice == 0 ? 2 : static_cast<std::uint8_t>(MenuChoice - 1);
  }
  // Enter stays set: still held on the way back to the menu, it chooses again.
  if (gfx.Keys[VK_RETURN]) {
    switch (MenuChoice) {
      case 0: CurrentState = StateNewGame; break;
      case 1: CurrentState = StateRecords; break;
      case 2: CurrentState = StateQuit; break;
      default: break;
    }
  }
  gfx.EndOverlay();
  gfx.SwapFrame();
}

void NewGame() {
  VxGfx& gfx = GameGfx();
  // The old lists go first, taking their tanks, fireballs and art with them.
  Monsters.reset();
  Monsters = std::make_unique<VxMonstList>(gfx);
  Monsters->Load();
  Monsters->Add();

  Fireballs.reset();
  Fireballs = std::make_unique<VxWeaponList>(gfx);
  Fireballs->Load();

  Explosions->Clear();

  Player->X = CentreX;
  Player->Y = CentreY;
  Player->Health = 100;
  Score = 0;
  CurrentState = StatePlay;
}

void PlayInput() {
  VxGfx& gfx = GameGfx();
  if (gfx.Keys[VK_UP]) {
    gfx.Keys[VK_UP] = false;
    Player->Y = static_cast<float>(Player->Y - 1.1);
  }
  if (gfx.MouseLeft) {
    gfx.MouseLeft = false;
    Fireballs->FreeSlot().Launch(Player->X, Player->Y, static_cast<float>(gfx.MouseX),
                                 static_cast<float>(gfx.MouseY));
  }
  PlayFrame();
}

void PlayFrame() {
  VxGfx& gfx = GameGfx();
  if (!gfx.BeginFrame()) return;
  gfx.BeginOverlay();
  DrawBackground();
  Player->Draw();
  Monsters->DrawAll();
  Fireballs->DrawAll();
  Explosions->DrawAll();
  DrawPlayHud();
  gfx.EndOverlay();
  gfx.SwapFrame();
}

namespace {

// The background bursts of the game-over and records screens: one pass in a hundred on average.
void MaybeRandomBurst(VxGfx& gfx) {
  if (Random(100) != 33) return;
  const std::int32_t x = Random(gfx.Width);
  const std::int32_t y = Random(gfx.Height);
  Explosions->Add(5, static_cast<float>(x), static_cast<float>(y), 1.0f);
}

}  // namespace

void ShowGameOver() {
  VxGfx& gfx = GameGfx();
  if (gfx.Keys[VK_SPACE]) {
    gfx.Keys[VK_SPACE] = false;
    CurrentState = StateMenu;
    // Another copy of the game may have saved a higher score since this one read the file: the
    // save keeps the higher of the two, and the records screen shows that one.
    if (Score > BestScore) BestScore = SaveBestScore(Score, PlayerFile(BestScoreFile));
    return;
  }
  MaybeRandomBurst(gfx);
  if (!gfx.BeginFrame()) return;
  gfx.BeginOverlay();
  DrawGameOverScreen();
  gfx.EndOverlay();
  gfx.SwapFrame();
}

void ShowRecords() {
  VxGfx& gfx = GameGfx();
  if (gfx.Keys[VK_SPACE]) {
    gfx.Keys[VK_SPACE] = false;
    CurrentState = StateMenu;
    return;
  }
  MaybeRandomBurst(gfx);
  if (!gfx.BeginFrame()) return;
  gfx.BeginOverlay();
  DrawRecordsScreen();
  gfx.EndOverlay();
  gfx.SwapFrame();
}
