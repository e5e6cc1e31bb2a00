// gl_render_context.h - what a drawing object learns about the frame being drawn.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "gl_state.h"

namespace scene {

// Corner `i` (0 to 7) of the box from `min` to `max`: bit 0 picks max.x, bit 1 max.y, bit 2
// max.z.
inline glm::vec3 BoxCorner(const glm::vec3& min, const glm::vec3& max, int i) {
  return {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
}

// Where depth may have been written in a frame so far, in window pixels, as a list of
// rectangles that together cover every pixel any object drew depth into (they may cover
// more). It starts as "anywhere": only the code that clears the depth buffer knows it holds
// nothing yet, and says so with Cleared(). An object whose extent is not known makes the
// whole window count again.
class TDepthFootprint {
 public:
  void Cleared() {
    rects_.clear();
    everywhere_ = false;
  }
  // A box in an object's local frame, drawn with `modelViewProjection` into a viewport of
  // `width` x `height` pixels.
  void AddBox(const glm::vec3& min, const glm::vec3& max, const glm::mat4& modelViewProjection,
              int width, int height);
  void AddEverywhere() { everywhere_ = true; }
  // Whether depth may have been written at window pixel (x, y).
  bool MayCover(int x, int y) const;

 private:
  struct TRect {
    float x0, y0, x1, y1;
  };
  std::vector<TRect> rects_;
  bool everywhere_ = true;
};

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
  // Of those, the units that generate both their s and t (bit k: unit k). An array of two
  // coordinates would give such a unit nothing but r = 0 and q = 1, so an array draw gives it
  // those as the current coordinate instead (DrawMeshArrays), as immediate-mode geometry
  // gives its own. Set only by TAppliedMaterial.
  unsigned GeneratedLayers = 0;

  // Whether what is drawn now reads vertex normals: lighting, or a sphere-mapped texture
  // unit. TAppliedMaterial says so for its lifetime; outside a material it stays true.
  // Geometry whose normals cost something to make (the actor's skinned ones) may leave
  // them out when false: the picture is the same without them.
  bool NormalsUsed = true;

  // Where the objects drawn so far in the frame's 3D passes may have written depth: set to
  // nothing by the frame that clears the buffer, then each object is added by the world
  // after it draws (TGLBaseSceneObject::DepthBounds).
  TDepthFootprint DepthWritten;
};

}  // namespace scene
