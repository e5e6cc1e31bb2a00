// vx_expl.h - the vx_expl unit: explosions, a short particle effect that has no effect on play.
//
// An explosion is n fire sprites that swell and fade in place, drawn additively, over 2n smoke
// sprites that drift outward, swell and fade, drawn with ordinary transparency. Fire burns down
// one life per drawn frame; smoke fades with the frame-rate reading. An explosion ends as soon as
// either kind is gone. Positions here are OVERLAY coordinates (y from the bottom of the window);
// callers convert game positions with Height - y.
//
// Index
//   1. Particle    - one sprite's life, rate, position and rotation
//   2. VxExpl      - one explosion: Start, Draw
//   3. VxExplList  - the running explosions and the art they share: Add, DrawAll, Clear
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vx_gfx.h"
#include "vx_gl_objects.h"

// -- 1. Particle --------------------------------------------------------------------------------
struct Particle {
  float Life = 0;   // 100 at the start, falls to 0
  float Rate = 0;   // speed of fading and drifting (1.0 in every use)
  float X = 0;      // overlay coordinates
  float Y = 0;
  float Angle = 0;  // degrees
};

// -- 2. VxExpl ----------------------------------------------------------------------------------
class VxExpl {
 public:
  VxGfx& GfxRef;
  std::vector<Particle> Fire;
  std::vector<Particle> Smoke;
  float OriginX = 0;  // the centre the smoke drifts away from
  float OriginY = 0;
  GLuint FireTexture = 0;   // shared with the list, not owned
  GLuint SmokeTexture = 0;  // shared with the list, not owned
  GLuint Quad = 0;          // shared with the list, not owned

  VxExpl(VxGfx& gfx, GLuint fireTexture, GLuint smokeTexture, GLuint quad)
      : GfxRef(gfx), FireTexture(fireTexture), SmokeTexture(smokeTexture), Quad(quad) {}
  VxExpl(const VxExpl&) = delete;
  VxExpl& operator=(const VxExpl&) = delete;

  void Start(std::int32_t n, float x, float y, float rate);
  // Draws and advances one frame; false (and nothing drawn) once fire or smoke is all gone.
  bool Draw();
};

// -- 3. VxExplList ------------------------------------------------------------------------------
class VxExplList {
 public:
  VxGfx& GfxRef;
  std::vector<std::unique_ptr<VxExpl>> Items;  // running explosions
  std::int32_t Count = 0;                      // Items.size(), kept alongside
  GlTexture FireTexture;
  GlTexture SmokeTexture;
  GlList Quad;                                 // 64 by 64, centred

  // Loads the fire and smoke art and compiles the shared quad.
  VxExplList(VxGfx& gfx, std::string_view fireArt, std::string_view smokeArt);
  VxExplList(const VxExplList&) = delete;
  VxExplList& operator=(const VxExplList&) = delete;

  void Add(std::int32_t n, float x, float y, float rate);
  // Draws every running explosion once and destroys the finished ones.
  void DrawAll();
  void Clear();
};
