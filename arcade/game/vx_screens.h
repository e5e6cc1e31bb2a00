// vx_screens.h - what each drawing state puts on the screen (part of the vx_game unit).
//
// Every screen is drawn from scratch inside the pixel overlay (origin at the lower-left corner,
// depth test off, so later drawing covers earlier), from the game's variables alone. Text places
// are given as PrintText takes them: x from the left, y from the TOP to the baseline.
//
// Index
//   1. DrawBackground   - the full-screen picture, tinted by the current colour
//   2. DrawCursor       - the white diamond that stands for the hidden pointer (play only)
//   3. Screens          - title with story and menu, play HUD, game over, records
#pragma once

#include <cstdint>

// -- 1. DrawBackground --------------------------------------------------------------------------
void DrawBackground();

// -- 2. DrawCursor ------------------------------------------------------------------------------
// x, y in overlay coordinates (y from the bottom).
void DrawCursor(std::int32_t x, std::int32_t y);

// -- 3. Screens ---------------------------------------------------------------------------------
void DrawTitleScreen();     // StateMenu: background, title, episode, story, menu
void DrawPlayHud();         // StatePlay, after the objects: score, frame rate, cursor
void DrawGameOverScreen();  // StateGameOver: magenta background, bursts, score
void DrawRecordsScreen();   // StateRecords: background, title, bursts, best score
