// vx_game.h - the vx_game unit: the game of VxGloam, its states, the loop that runs them and the
// module state that owns every game object.
//
// RunGame runs one state procedure per pass while the context's Done is clear. A drawing state
// calls BeginFrame, which takes at most one window message, so a pass either handles one message
// or draws one frame. Objects move only inside their draw operations, by steps scaled by the
// frame-rate reading. Game positions count y downward from the top of the window (like MouseY);
// drawing happens in the pixel overlay, where a game position (x, y) is drawn at (x, Height - y).
//
// Index
//   1. Parts of the unit  - motion helpers, player, tanks, fireballs, screens, best-score file
//   2. GameState          - the states with their stored byte values
//   3. Module state       - the context reference, current state, menu choice, objects, scores
//   4. The loop           - RunGame, RunPass, ReleaseGame
//   5. State procedures   - LoadGame, ShowMenu, NewGame, PlayInput, PlayFrame, ShowGameOver,
//                           ShowRecords
#pragma once

#include <cstdint>
#include <memory>

// -- 1. Parts of the unit -----------------------------------------------------------------------
#include "vx_bestscore.h"
#include "vx_collision.h"
#include "vx_expl.h"
#include "vx_gfx.h"
#include "vx_gl_objects.h"
#include "vx_monst.h"
#include "vx_motion.h"
#include "vx_player.h"
#include "vx_screens.h"
#include "vx_weapon.h"

// -- 2. GameState -------------------------------------------------------------------------------
// No state has the number 2.
enum GameState : std::uint8_t {
  StateLoad = 0,
  StateMenu = 1,
  StateRecords = 3,
  StatePlay = 4,
  StateGameOver = 5,
  StateQuit = 6,
  StateNewGame = 7,
};

// -- 3. Module state ----------------------------------------------------------------------------
extern std::unique_ptr<VxGfx>* GfxRef;        // the program's Gfx variable, set by RunGame
extern GameState CurrentState;                // StateLoad at start
extern std::uint8_t MenuChoice;               // highlighted menu entry, 0..2; survives visits
extern std::unique_ptr<VxBase> Player;
extern std::unique_ptr<VxMonstList> Monsters;
extern std::unique_ptr<VxWeaponList> Fireballs;
extern std::unique_ptr<VxExplList> Explosions;
extern GlList BackgroundList;                 // full-screen textured quad, sized at load
extern GlTexture BackgroundTexture;           // "data/bg2.tga"
extern std::uint32_t Score;                   // tanks destroyed in this game
extern std::uint32_t BestScore;               // from "bs.vxt"
extern float CentreX;                         // Width div 2 and Height div 2 at load
extern float CentreY;

// The context behind GfxRef.
VxGfx& GameGfx();

// -- 4. The loop --------------------------------------------------------------------------------
// Runs the states until Done is set (quit chosen, or the window closed). However it ends, even
// by an escaping failure, the game's objects are released on the way out, while the context
// that made their textures and lists still exists.
void RunGame(std::unique_ptr<VxGfx>& gfx);
// One pass: the current state's procedure once when Active is set; otherwise one window message
// is handled, so that a window that is not active still answers.
void RunPass();
// Destroys every game object with its textures and lists and puts the module state back to its
// start values (GfxRef stays).
void ReleaseGame();

// -- 5. State procedures ------------------------------------------------------------------------
void LoadGame();      // StateLoad: best score, background, player, tanks, fireballs, explosions
void ShowMenu();      // StateMenu: title screen; Down, Up, Enter
void NewGame();       // StateNewGame: fresh tank and fireball lists, player and score reset
void PlayInput();     // StatePlay: Up moves the player, a click launches a fireball; then PlayFrame
void PlayFrame();     // one play frame: background, player, tanks, fireballs, explosions, HUD
void ShowGameOver();  // StateGameOver: Space returns to the menu, saving a beaten best score
void ShowRecords();   // StateRecords: Space returns to the menu
