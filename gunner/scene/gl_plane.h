// gl_plane.h - a flat rectangle.
//
// Index
//   1. TGLPlaneStyle - single quad, tiled texture
//   2. TGLPlane      - Width x Height in the local x-y plane, facing its Direction
#pragma once

#include <cstdint>

#include "gl_scene_object.h"

namespace scene {

// -- 1. TGLPlaneStyle ---------------------------------------------------------------------------
enum TGLPlaneStyle : std::uint8_t {
  psSingleQuad,  // one quad; without it the plane is XTiles x YTiles quads
  psTileTexture  // the texture repeats once per tile; without it it spans the whole plane
};
using TGLPlaneStyles = TEnumSet<TGLPlaneStyle>;

// -- 2. TGLPlane --------------------------------------------------------------------------------
// Centred on the object's position; x runs along the local x axis (Up x Direction) with
// texture u from 0 to 1, y along Up with v from 0 to 1; the front faces Direction.
class TGLPlane : public TGLMaterialObject {
 public:
  float Width = 1.0f;
  float Height = 1.0f;
  int XTiles = 1;
  int YTiles = 1;
  TGLPlaneStyles Style{psSingleQuad, psTileTexture};
  bool NoZWrite = false;  // drawn without writing depth
  bool WritesDepth() const override { return !NoZWrite; }
  TDepthBounds DepthBounds() const override;

  void BuildList(TRenderContext& ctx) override;
};

}  // namespace scene
