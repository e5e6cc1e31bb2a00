// gl_skybox.h - the sky: six pictures around the eye at infinity, and a drifting cloud layer.
//
// Index
//   1. TGLSkyBoxFace - the six faces and the direction every picture pixel looks along
//   2. TGLSkyBox     - face and cloud materials by name, cloud plane height and size
//   3. DrawSkyBoxes  - sky boxes that follow one another, drawn as one stack of layers
//
// Face convention. For a pixel at (u, v) of a face picture, u to the right and v downward
// (v = 0 is the top row of the picture as viewed), the pixel shows the sky in direction
//   front  (+z): (1 - 2u, 1 - 2v,  1)        back   (-z): (2u - 1, 1 - 2v, -1)
//   right  (-x): (-1, 1 - 2v, 1 - 2u)        left   (+x): ( 1, 1 - 2v, 2u - 1)
//   top    (+y): (2u - 1, 1, 1 - 2v)         bottom (-y): (1 - 2u, -1, 1 - 2v)
// so each picture is what an eye at the centre sees when it faces that side with y up (the
// top and bottom pictures: facing up with -z at the top of the picture, facing down with -z
// at the top). The scene is right-handed: facing +z, +x is on the left.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "gl_material.h"
#include "gl_scene_object.h"

namespace scene {

// -- 1. TGLSkyBoxFace ---------------------------------------------------------------------------
enum TGLSkyBoxFace : std::uint8_t { sbfFront, sbfBack, sbfRight, sbfLeft, sbfTop, sbfBottom };

// The point of the cube [-1, 1]^3 that picture pixel (u, v) of `face` shows (see above).
glm::vec3 SkyBoxFaceDirection(TGLSkyBoxFace face, float u, float v);

// -- 2. TGLSkyBox -------------------------------------------------------------------------------
// Drawn in the background pass (rcBackground) around the eye, without writing depth: whatever
// the scene draws lies in front of it, and moving the eye does not move it (only turning does). The
// object's own orientation turns the sky; its position and scale do not matter. A face whose
// material name is empty or not in MaterialLibrary is not drawn, so a sky box without face
// materials draws only its clouds. The faces are drawn unlit and their textures clamped at
// the edges, so no seam shows where two faces meet.
//
// The cloud layer is a horizontal square CloudsPlaneSize wide, CloudsPlaneOffset above the
// eye (the cube's faces are 1 away), drawn after the faces with MatNameClouds' material: its
// texture matrix (TextureScale, TextureOffset) repeats and drifts the picture, its blending
// lets the faces show through. Texture u runs along +x and v along -z over the square.
class TGLSkyBox : public TGLBaseSceneObject {
 public:
  TGLMaterialLibrary* MaterialLibrary = nullptr;
  std::string MatNameTop, MatNameBottom, MatNameLeft, MatNameRight, MatNameFront, MatNameBack,
      MatNameClouds;
  float CloudsPlaneOffset = 0.2f;
  float CloudsPlaneSize = 32.0f;
  // The pieces of the faces wholly out of view are left out of the sky pass, which changes
  // no pixel (gl_skybox.cpp); false draws every piece, for comparing.
  bool CullOutOfView = true;

  TRenderCategory RenderCategory() const override { return rcBackground; }
  // The sky is drawn with depth writes off.
  TDepthBounds DepthBounds() const override { return TDepthBounds::Nowhere(); }
  // Consecutive sky boxes are drawn as one run (DrawSkyBoxes).
  TGLRunDrawer RunDrawer() const override;
  void Draw(TRenderContext& ctx) override;
  // The faces and the cloud layer in the current frame, each with its material.
  void BuildList(TRenderContext& ctx) override;

  const std::string& FaceMaterialName(TGLSkyBoxFace face) const;

 private:
  friend struct TSkyBoxStack;
  void DrawClouds(TRenderContext& ctx) const;
};

// -- 3. DrawSkyBoxes ----------------------------------------------------------------------------
// Sky boxes that follow one another in the background pass, each with its world matrix, drawn
// in that order with the same picture as each box's Draw in turn. Where faces are followed by
// cloud layers that only mix in by a constant alpha, the faces and those layers take one pass
// (the essay in gl_skybox.cpp). A single box's Draw is the run of that box alone.
struct TSkyBoxInRun {
  TGLSkyBox* box;
  glm::mat4 world;
};
void DrawSkyBoxes(TRenderContext& ctx, std::span<const TSkyBoxInRun> run);

}  // namespace scene
