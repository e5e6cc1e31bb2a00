// vx_monst.h - the tanks (part of the vx_game unit).
//
// Tanks enter from beyond the edges of the 800 by 600 field and drive from one random waypoint
// to the next; a tank that touches the player rams it, costing 5 health per drawn frame. A hull
// turns toward the waypoint and a turret points at the player. VxMonstList owns the tanks and
// their art; tanks are never removed one by one, the list only grows (a destroyed tank is
// re-placed at an edge and brings one more).
//
// Index
//   1. MonsterMode   - Driving / Turning
//   2. VxMonst       - one tank: fields, Respawn, NewWaypoint
//   3. VxMonstList   - the tanks with their art: Load, Add, UpdateAndDraw, DrawAll
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vx_gfx.h"
#include "vx_gl_objects.h"

// -- 1. MonsterMode -----------------------------------------------------------------------------
enum MonsterMode : std::uint8_t { Driving = 0, Turning = 1 };

// -- 2. VxMonst ---------------------------------------------------------------------------------
class VxMonst {
 public:
  VxGfx& GfxRef;
  float Heading = 0;      // hull, degrees
  float TurretAngle = 0;  // toward the player, degrees
  float X = 0;            // game coordinates (y from the top)
  float Y = 0;
  float WaypointX = 0;
  float WaypointY = 0;
  MonsterMode Mode = Driving;
  float Speed = 0;        // 5 to 14, drawn with each waypoint
  std::int32_t Radius = 0;
  float Health = 0;

  explicit VxMonst(VxGfx& gfx) : GfxRef(gfx) {}
  VxMonst(const VxMonst&) = delete;
  VxMonst& operator=(const VxMonst&) = delete;

  // Places the tank on or up to 99 pixels beyond an edge of the 800 by 600 field, with full
  // health and a new waypoint.
  void Respawn();
  // A random waypoint inside the window and a new speed; the tank first turns toward it.
  void NewWaypoint();
};

// -- 3. VxMonstList -----------------------------------------------------------------------------
class VxMonstList {
 public:
  VxGfx& GfxRef;
  std::vector<std::unique_ptr<VxMonst>> Items;  // in order of creation
  std::int32_t Count = 0;                       // Items.size(), kept alongside
  GlList Quad;                                  // 128 by 128, centred
  std::array<GlTexture, 5> Textures;            // "data\monst_0.tga" .. "data\monst_4.tga"

  explicit VxMonstList(VxGfx& gfx) : GfxRef(gfx) {}
  VxMonstList(const VxMonstList&) = delete;
  VxMonstList& operator=(const VxMonstList&) = delete;

  void Load();
  // Appends a new tank and places it at an edge.
  void Add();
  // One drawn frame of tank `index`: contact, waypoint, turning or driving, turret, sprite and
  // the waypoint marker.
  void UpdateAndDraw(std::int32_t index);
  // UpdateAndDraw of every tank that exists when the call starts.
  void DrawAll();
};
