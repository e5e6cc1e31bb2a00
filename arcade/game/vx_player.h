// vx_player.h - VxBase, the player's gun emplacement (part of the vx_game unit).
//
// The emplacement stands where the game puts it (the screen centre), turns its upper layers
// toward the mouse, draws the health bar in the lower-left corner and ends the game when its
// health is gone. One instance, Player, lives for the whole run. Load makes the art and quads;
// Draw checks for death, faces the mouse, draws the sprite layers and the health bar.
#pragma once

#include <array>
#include <cstdint>

#include "vx_gfx.h"
#include "vx_gl_objects.h"

class VxBase {
 public:
  VxGfx& GfxRef;
  GlList LargeQuad;                         // 64 by 64, centred
  GlList SmallQuad;                         // 44 by 44, centred
  GlTexture BodyTexture;                    // "data\char.tga"
  std::array<GlTexture, 3> OverlayTextures; // "data\ch_0.tga" .. "data\ch_2.tga"
  float Facing = 0;                         // degrees toward the mouse, set by every Draw
  float X = 0;                              // game coordinates (y from the top)
  float Y = 0;
  std::int32_t Radius = 0;
  float Health = 0;                         // may go below 0

  explicit VxBase(VxGfx& gfx) : GfxRef(gfx) {}
  VxBase(const VxBase&) = delete;
  VxBase& operator=(const VxBase&) = delete;

  void Load();
  // One drawn frame of the play state. A health not above 0 switches the game to StateGameOver;
  // the frame is still drawn in full.
  void Draw();
};
