// vx_state.h - the game's shared state: the states it moves through and the module variables of
// the vx_game unit that every part reads or changes (the player and its blast, the tanks that
// ram it, the fireballs that score, the screens that show it all).
//
// The variables are defined in vx_game.cpp, which owns them and runs the loop. The classes they
// hold are only named here: a part includes the headers of the objects it touches, so no object
// header depends on this one and the parts never include each other in a circle.
//
// Index
//   1. GameState     - the states with their stored byte values
//   2. Module state  - the context reference, current state, menu choice, objects, scores
#pragma once

#include <cstdint>
#include <memory>

#include "vx_gfx.h"
#include "vx_gl_objects.h"

class VxBase;
class VxMonstList;
class VxWeaponList;
class VxExplList;

// -- 1. GameState -------------------------------------------------------------------------------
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

// -- 2. Module state ----------------------------------------------------------------------------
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
inline VxGfx& GameGfx() { return **GfxRef; }
