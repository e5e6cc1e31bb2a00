// gl_mesh_arrays.h - triangles drawn from vertex arrays, shared by the free form and the actor.
//
// Index
//   1. TMeshArrays     - views of one triangle list's positions, normals, texture coordinates
//   2. TMeshBuffers    - a static mesh's arrays kept in buffer objects of the context
//   3. DrawMeshArrays  - the draw call, with texture coordinates for every layered texture unit;
//                        DrawMeshInstances: the same mesh in several frames, arrays set once
//
// Why the texture coordinates go to several units: a library material with a second texture
// (the ship's "ShipMap" over "Ship") binds it on unit 1 and says so through
// TRenderContext::TextureLayers. Immediate-mode geometry feeds both units through
// ctx.TexCoord; an array draw must point every such unit's texture-coordinate array at the
// same data, or the second unit would read one stale coordinate for the whole mesh. A unit
// that generates its s and t (sphere mapping) would take only r = 0 and q = 1 from such an
// array, so it gets those as its current coordinate and no array: the driver fetches one
// attribute fewer per vertex (five ships of a thousand triangles a frame). It needs the
// normals, though, so the normals always go along; GL_NORMALIZE keeps them unit length under a scaled
// modelview (the launcher is drawn at a scale of 0.001), which lighting and sphere mapping
// both assume.
//
// Why static meshes live in buffer objects: arrays in client memory are copied by the driver
// at every draw, and indexed ones are scanned for their index range first. The five ships
// are one mesh of about a thousand triangles drawn five times a frame; on the software rasterizer
// those copies and scans cost up to a millisecond a frame on the thread that also feeds the
// rasterizer. A mesh that does not change (the free form's) is uploaded once per context into
// TMeshBuffers and drawn from there. The actor re-poses its vertices every frame, so it keeps
// drawing from client memory.
#pragma once

#include "gl_api.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "gl_render_context.h"

namespace scene {

// -- 1. TMeshArrays -----------------------------------------------------------------------------
// Positions, normals and texCoords have one entry per vertex (normals and texCoords may be
// empty). Without indices every three vertices make a triangle; with them every three
// indices do (each below the vertex count). Front faces wind counter-clockwise.
//
// cullBackFaces: the mesh is made of solids seen only from outside, so a triangle turned
// away from the eye is always hidden behind the solid's near side and need not be drawn.
// The winding is judged in the window, so a mirroring modelview is allowed for.
struct TMeshArrays {
  std::span<const glm::vec3> positions;
  std::span<const glm::vec3> normals;
  std::span<const glm::vec2> texCoords;
  std::span<const std::uint32_t> indices;
  bool cullBackFaces = false;
};

// -- 2. TMeshBuffers ----------------------------------------------------------------------------
// Buffer objects holding one mesh: positions, normals and texture coordinates one after the
// other in a vertex buffer, the indices in an element buffer. Filled on first use in a
// context; Invalidate() after the mesh changes makes the next draw fill them again. The
// names are deleted with the object when their context is current (as textures are).
class TMeshBuffers {
 public:
  TMeshBuffers() = default;
  TMeshBuffers(const TMeshBuffers&) = delete;
  TMeshBuffers& operator=(const TMeshBuffers&) = delete;
  ~TMeshBuffers() { Release(); }

  void Invalidate() { filled_ = false; }

 private:
  template <typename Frames>
  friend void DrawInFrames(const TRenderContext&, const TMeshArrays&, TMeshBuffers*, Frames&&);
  // Binds the buffers holding `mesh` in the current context, filling them when needed.
  void Bind(const TMeshArrays& mesh);
  void Release();

  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  void* context_ = nullptr;
  bool filled_ = false;
};

// -- 3. DrawMeshArrays --------------------------------------------------------------------------
// Draws the triangles with the current material state in the current modelview. With
// `buffers` (and a context that has buffer objects) the data come from there, uploaded when
// they are stale; without, from client memory. Client array state, buffer bindings and the
// enables it touches are put back afterwards.
void DrawMeshArrays(const TRenderContext& ctx, const TMeshArrays& mesh,
                    TMeshBuffers* buffers = nullptr);
// Draws the mesh once in each frame of `worlds`, loaded into the context in turn (ctx's model
// matrix holds the last one afterwards), with the arrays and enables set up once for all.
void DrawMeshInstances(TRenderContext& ctx, const TMeshArrays& mesh, TMeshBuffers* buffers,
                       std::span<const glm::mat4> worlds);

}  // namespace scene
