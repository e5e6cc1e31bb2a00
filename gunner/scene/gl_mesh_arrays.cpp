// gl_mesh_arrays.cpp - drawing a triangle list from client arrays.
#include "gl_mesh_arrays.h"

#include <GL/gl.h>

#include <limits>

#include "gl_state.h"

namespace scene {

namespace {
constexpr std::size_t kMaxCount = static_cast<std::size_t>(std::numeric_limits<GLsizei>::max());
}  // namespace

void DrawMeshArrays(const TRenderContext& ctx, const TMeshArrays& mesh) {
  const std::size_t vertices = mesh.positions.size();
  if (vertices == 0 || vertices > kMaxCount || mesh.indices.size() > kMaxCount) return;
  const bool withNormals = mesh.normals.size() == vertices;
  const bool withTexCoords = mesh.texCoords.size() == vertices;

  const TGLAttribGuard enables(GL_ENABLE_BIT);
  glEnable(GL_NORMALIZE);
  const TGLClientArrayGuard arrays;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
  if (withNormals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
  }
  if (withTexCoords) {
    const int layers = ctx.TextureLayers > 1 ? ctx.TextureLayers : 1;
    for (int layer = 0; layer < layers; ++layer) {
      if (layers > 1) glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + layer));
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
    }
  }

  if (mesh.indices.empty()) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices - vertices % 3));
  } else {
    const std::size_t count = mesh.indices.size() - mesh.indices.size() % 3;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, mesh.indices.data());
  }
}

}  // namespace scene
