// gl_mesh_arrays.h - triangles drawn from client-side vertex arrays, shared by the free form
// and the actor.
//
// Index
//   1. TMeshArrays     - views of one triangle list's positions, normals, texture coordinates
//   2. DrawMeshArrays  - the draw call, with texture coordinates for every layered texture unit
//
// Why the texture coordinates go to several units: a library material with a second texture
// (the ship's "ShipMap" over "Ship") binds it on unit 1 and says so through
// TRenderContext::TextureLayers. Immediate-mode geometry feeds both units through
// ctx.TexCoord; an array draw must point every such unit's texture-coordinate array at the
// same data, or the second unit would read one stale coordinate for the whole mesh. A unit
// that generates its coordinates (sphere mapping) ignores the array but needs the normals,
// so the normals always go along; GL_NORMALIZE keeps them unit length under a scaled
// modelview (the launcher is drawn at a scale of 0.001), which lighting and sphere mapping
// both assume.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "gl_render_context.h"

namespace scene {

// -- 1. TMeshArrays -----------------------------------------------------------------------------
// Positions, normals and texCoords have one entry per vertex (normals and texCoords may be
// empty). Without indices every three vertices make a triangle; with them every three
// indices do (each below the vertex count). Front faces wind counter-clockwise.
struct TMeshArrays {
  std::span<const glm::vec3> positions;
  std::span<const glm::vec3> normals;
  std::span<const glm::vec2> texCoords;
  std::span<const std::uint32_t> indices;
};

// -- 2. DrawMeshArrays --------------------------------------------------------------------------
// Draws the triangles with the current material state in the current modelview. Client array
// state and the enables it touches are put back afterwards.
void DrawMeshArrays(const TRenderContext& ctx, const TMeshArrays& mesh);

}  // namespace scene
