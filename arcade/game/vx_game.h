// vx_game.h - the vx_game unit: the game of VxGloam, the loop that runs its states and the
// state procedures. The module state that owns every game object is declared in vx_state.h and
// defined in vx_game.cpp.
//
// RunGame runs one state procedure per pass while the context's Done is clear. A drawing state
// calls BeginFrame, which takes at most one window message, so a pass either handles one message
// or draws one frame. Objects move only inside their draw operations, by steps scaled by the
// frame-rate reading. Game positions count y downward from the top of the window (like MouseY);
// drawing happens in the pixel overlay, where a game position (x, y) is drawn at (x, Height - y).
//
// The library's headers, bottom to top:
//   vx_motion.h, vx_collision.h  - rounding, directions, steps, arrival and distance tests
//   vx_gl_objects.h              - owned texture and display-list names, the sprites' quad
//   vx_texts.h                   - the screens' Windows-1251 texts
//   vx_bestscore.h               - reading and saving "bs.vxt"
//   vx_player.h, vx_monst.h, vx_weapon.h, vx_expl.h
//                                - the player, the tanks, the fireballs, the explosions
//   vx_state.h                   - GameState and the module variables the parts share
//   vx_screens.h                 - the title, play, game-over and records screens
//   vx_game.h (this one)         - RunGame and the state procedures
//
// Index
//   1. The loop           - RunGame, RunPass, ReleaseGame
//   2. State procedures   - LoadGame, ShowMenu, NewGame, PlayInput, PlayFrame, ShowGameOver,
//                           ShowRecords
#pragma once

#include <memory>

#include "vx_gfx.h"

// -- 1. The loop --------------------------------------------------------------------------------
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

// -- 2. State procedures ------------------------------------------------------------------------
void LoadGame();      // StateLoad: best score, background, player, tanks, fireballs, explosions
void ShowMenu();      // StateMenu: title screen; Down, Up, Enter
void NewGame();       // StateNewGame: fresh tank and fireball lists, player and score reset
void PlayInput();     // StatePlay: Up moves the player, a click launches a fireball; then PlayFrame
void PlayFrame();     // one play frame: background, player, tanks, fireballs, explosions, HUD
void ShowGameOver();  // StateGameOver: Space returns to the menu, saving a beaten best score
void ShowRecords();   // StateRecords: Space returns to the menu
