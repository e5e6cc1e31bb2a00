// gl_sprite.h - a rectangle that always faces the camera.
#pragma once

#include "gl_scene_object.h"

namespace scene {

// Drawn in the eye's plane at the object's place, scaled by its absolute scale. Rotation (in
// degrees) turns the picture about the line of sight, counter-clockwise on screen. A sprite
// of zero width or height draws nothing.
class TGLSprite : public TGLMaterialObject {
 public:
  float Width = 1.0f;
  float Height = 1.0f;
  float Rotation = 0.0f;
  bool NoZWrite = false;
  bool WritesDepth() const override { return !NoZWrite; }
  // Nowhere when it draws nothing or writes no depth; a billboard's extent is not worked out.
  TDepthBounds DepthBounds() const override {
    if (NoZWrite || Width == 0.0f || Height == 0.0f) return TDepthBounds::Nowhere();
    return {};
  }
  bool MirrorU = false;  // picture flipped left to right
  bool MirrorV = false;  // picture flipped top to bottom

  // A sprite of zero size only readies its textures (see gl_sprite.cpp).
  void Draw(TRenderContext& ctx) override;
  void BuildList(TRenderContext& ctx) override;

 protected:
  // The textured quad from (-w/2, -h/2) to (w/2, h/2) in the current frame, with its top
  // edge at +y carrying the top of the picture (yDown flips that for the pixel overlay).
  void DrawQuad(TRenderContext& ctx, float w, float h, bool yDown) const;
};

}  // namespace scene
