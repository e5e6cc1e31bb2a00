// gl_render_context.h - what a drawing object learns about the frame being drawn.
#pragma once

#include <glm/glm.hpp>

#include "gl_state.h"

namespace scene {

// One per rendered frame, made by the viewer. Objects draw in their local frame: the world
// loads View * ModelMatrix into the modelview matrix before it calls an object's Draw. In the
// overlay pass View and ModelMatrix are identity and the projection maps window pixels
// (x right, y down from the top-left corner).
class TRenderContext {
 public:
  int ViewportWidth = 0;
  int ViewportHeight = 0;
  glm::mat4 Projection{1.0f};
  glm::mat4 View{1.0f};
  glm::vec3 EyePosition{0.0f};
  bool Lighting = false;
  bool InOverlay = false;
  // The background pass comes after the opaque objects: it draws only where the depth
  // buffer still holds the cleared far end (TGLWorld::Render).
  bool BackgroundAfterOpaque = false;
  TGLCapabilities Capabilities;

  // World matrix of the object being drawn.
  glm::mat4 ModelMatrix{1.0f};

  // Sets ModelMatrix and loads View * model into the modelview matrix (modelview mode).
  void LoadModelMatrix(const glm::mat4& model);

  // Texture units that take their coordinates from TexCoord (2 while a material with a
  // second texture is applied). Geometry gives its coordinates through TexCoord so that the
  // layered texture follows the first.
  int TextureLayers = 1;
  void TexCoord(float u, float v) const;

  // Whether what is drawn now reads vertex normals: lighting, or a sphere-mapped texture
  // unit. TAppliedMaterial says so for its lifetime; outside a material it stays true.
  // Geometry whose normals cost something to make (the actor's skinned ones) may leave
  // them out when false: the picture is the same without them.
  bool NormalsUsed = true;
};

}  // namespace scene
