// vx_weapon.h - the fireballs (part of the vx_game unit).
//
// A click lobs a fireball from the player at the clicked point; it flies there on a slightly
// curved path and bursts, and the blast takes 96 minus the distance from the player and from
// every tank within 96 pixels. VxWeaponList is the pool: an idle fireball is reused by the next
// launch, so the pool grows to the largest number ever in flight together.
//
// Index
//   1. VxWeapon      - one fireball: fields, Launch, Update (flight, detonation, blast)
//   2. VxWeaponList  - the pool with its art: Load, FreeSlot, DrawAll
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vx_gfx.h"
#include "vx_gl_objects.h"

// -- 1. VxWeapon --------------------------------------------------------------------------------
class VxWeapon {
 public:
  VxGfx& GfxRef;
  bool InFlight = false;
  float Spin = 0;       // degrees; kept from one launch to the next
  float X = 0;          // game coordinates (y from the top)
  float Y = 0;
  float TargetX = 0;
  float TargetY = 0;
  float Speed = 0;

  explicit VxWeapon(VxGfx& gfx) : GfxRef(gfx) {}
  VxWeapon(const VxWeapon&) = delete;
  VxWeapon& operator=(const VxWeapon&) = delete;

  void Launch(float startX, float startY, float targetX, float targetY);
  // One drawn frame in flight: the arrival test, a detonation with its blast when both axes
  // pass, then (detonated or not) one step toward the target.
  void Update();
};

// -- 2. VxWeaponList ----------------------------------------------------------------------------
class VxWeaponList {
 public:
  VxGfx& GfxRef;
  GlList Quad;                                   // 16 by 16, centred
  GlTexture Texture;                             // "data\fireball.tga"
  std::vector<std::unique_ptr<VxWeapon>> Items;  // the pool, in order of creation
  std::int32_t Count = 0;                        // Items.size(), kept alongside

  explicit VxWeaponList(VxGfx& gfx) : GfxRef(gfx) {}
  VxWeaponList(const VxWeaponList&) = delete;
  VxWeaponList& operator=(const VxWeaponList&) = delete;

  void Load();
  // The first idle fireball, or a new one appended to the pool.
  VxWeapon& FreeSlot();
  // Updates and draws every fireball in flight, additively blended.
  void DrawAll();
};
