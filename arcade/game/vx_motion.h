// vx_motion.h - the geometry of the game's moving objects (part of the vx_game unit).
//
// Positions are game coordinates: pixels, x to the right, y DOWNWARD from the top of the window.
// Angles are degrees counter-clockwise on the screen from the direction of growing x, the way
// glRotatef turns a sprite in the pixel overlay. The odd constants are the game's own and decide
// how it feels: 3.14 stands for pi in AngleTo, and MoveAlong converts degrees with pi/200, so
// tanks and fireballs reach their goals on gentle curves.
//
// Index
//   1. Nearest      - round half to even, as a 64-bit integer; NearestInt32 keeps the low 32 bits
//   2. AngleTo      - direction from one point toward another
//   3. MoveAlong    - one step along a direction
//   4. Arrived      - the one-axis arrival test of a fireball
#pragma once

#include <cstdint>

// -- 1. Nearest ---------------------------------------------------------------------------------
// v rounded to the nearest integer, a value exactly halfway going to the even neighbour. A value
// that is not a number or lies outside the 64-bit range gives INT64_MIN, the x87 "integer
// indefinite" that the game's arithmetic was built on.
std::int64_t Nearest(double v);
// The low 32 bits of Nearest(v), where a 32-bit integer is needed (the distance tests).
std::int32_t NearestInt32(double v);

// -- 2. AngleTo ---------------------------------------------------------------------------------
// Degrees from (x, y) toward (tx, ty), between about -90.05 and 270.05 (3.14 for pi makes every
// angle 0.05 per cent large: straight below is -90.0456). Coincident points give 0.
float AngleTo(float x, float y, float tx, float ty);

// -- 3. MoveAlong -------------------------------------------------------------------------------
// Moves (x, y) by `step` along `angle` taken as grads (pi/200): the motion runs along 0.9 of the
// given angle. y is decreased by the sine because game y grows downward.
void MoveAlong(float& x, float& y, float step, float angle);

// -- 4. Arrived ---------------------------------------------------------------------------------
// True when coordinate c and target t, each moved h/2 toward the other, have the same nearest
// integer. Fireballs pass h = step / 2.
bool Arrived(float h, float t, float c);
