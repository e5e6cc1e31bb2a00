// gl_mesh_arrays.cpp - drawing a triangle list from vertex arrays.
#include "gl_mesh_arrays.h"

#include <limits>

#include "gl_state.h"

namespace scene {

namespace {
constexpr std::size_t kMaxCount = static_cast<std::size_t>(std::numeric_limits<GLsizei>::max());

// Where each array starts: a client pointer, or a byte offset into the bound vertex buffer.
struct TArraySources {
  const void* positions;
  const void* normals;
  const void* texCoords;
  const void* indices;
};

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Buffer layout: all positions, then all normals (when there is one per vertex), then all
// texture coordinates (likewise).
std::size_t NormalsOffset(const TMeshArrays& mesh) {
  return mesh.positions.size_bytes();
}
std::size_t TexCoordsOffset(const TMeshArrays& mesh) {
  const bool withNormals = mesh.normals.size() == mesh.positions.size();
  return NormalsOffset(mesh) + (withNormals ? mesh.normals.size_bytes() : 0);
}
std::size_t VertexBufferSize(const TMeshArrays& mesh) {
  const bool withTexCoords = mesh.texCoords.size() == mesh.positions.size();
  return TexCoordsOffset(mesh) + (withTexCoords ? mesh.texCoords.size_bytes() : 0);
}

// Window-space winding of front faces under the current modelview: a mirroring transform
// (negative determinant) turns counter-clockwise triangles clockwise on screen.
GLenum FrontFaceWinding(const TRenderContext& ctx) {
  return glm::determinant(glm::mat3(ctx.View * ctx.ModelMatrix)) < 0.0f ? GL_CW : GL_CCW;
}
}  // namespace

// -- 2. TMeshBuffers ----------------------------------------------------------------------------
void TMeshBuffers::Release() {
  if (context_ != nullptr && CurrentGLContext() == context_) {
    const GLuint names[] = {vertices_, indices_};
    glDeleteBuffers(2, names);
  }
  vertices_ = indices_ = 0;
  context_ = nullptr;
  filled_ = false;
}

void TMeshBuffers::Bind(const TMeshArrays& mesh) {
  void* context = CurrentGLContext();
  if (context_ != context) {
    Release();
    GLuint names[2] = {};
    glGenBuffers(2, names);
    vertices_ = names[0];
    indices_ = names[1];
    context_ = context;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  if (filled_) return;

  const bool withNormals = mesh.normals.size() == mesh.positions.size();
  const bool withTexCoords = mesh.texCoords.size() == mesh.positions.size();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VertexBufferSize(mesh)), nullptr,
               GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(mesh.positions.size_bytes()),
                  mesh.positions.data());
  if (withNormals) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(NormalsOffset(mesh)),
                    static_cast<GLsizeiptr>(mesh.normals.size_bytes()), mesh.normals.data());
  }
  if (withTexCoords) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(TexCoordsOffset(mesh)),
                    static_cast<GLsizeiptr>(mesh.texCoords.size_bytes()), mesh.texCoords.data());
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size_bytes()),
               mesh.indices.empty() ? nullptr : mesh.indices.data(), GL_STATIC_DRAW);
  filled_ = true;
}

// -- 3. DrawMeshArrays --------------------------------------------------------------------------
// Sets the arrays up, then hands `frames` the draw call, which it makes once per frame it
// loads (the winding is judged again for each), and puts everything back.
template <typename Frames>
void DrawInFrames(const TRenderContext& ctx, const TMeshArrays& mesh, TMeshBuffers* buffers,
                  Frames&& frames) {
  const std::size_t vertices = mesh.positions.size();
  if (vertices == 0 || vertices > kMaxCount || mesh.indices.size() > kMaxCount) return;
  const bool withNormals = mesh.normals.size() == vertices;
  const bool withTexCoords = mesh.texCoords.size() == vertices;
  // Buffer objects belong to a context; where no context can be named (no query installed),
  // none are made, as for textures, and the arrays are read from client memory.
  const bool fromBuffers =
      buffers != nullptr && ctx.Capabilities.BufferObjects && CurrentGLContext() != nullptr;

  const TGLAttribGuard enables(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glEnable(GL_NORMALIZE);
  if (mesh.cullBackFaces) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }

  // The guard saves the buffer bindings with the array state; they are also put back to none
  // by hand before it pops, so no later client-memory draw reads through a buffer.
  const TGLClientArrayGuard arrays;
  TArraySources from{mesh.positions.data(), mesh.normals.data(), mesh.texCoords.data(),
                     mesh.indices.data()};
  if (fromBuffers) {
    buffers->Bind(mesh);
    from = {Offset(0), Offset(NormalsOffset(mesh)), Offset(TexCoordsOffset(mesh)), Offset(0)};
  }

  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, from.positions);
  if (withNormals) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, from.normals);
  }
  if (withTexCoords) {
    const int layers = ctx.TextureLayers > 1 ? ctx.TextureLayers : 1;
    for (int layer = 0; layer < layers; ++layer) {
      const auto unit = static_cast<GLenum>(GL_TEXTURE0 + layer);
      if ((ctx.GeneratedLayers >> layer) & 1u) {
        // What the array would leave after generation (see TRenderContext::GeneratedLayers):
        // the driver then reads one attribute fewer for every vertex.
        glMultiTexCoord4f(unit, 0.0f, 0.0f, 0.0f, 1.0f);
        continue;
      }
      if (layers > 1) glClientActiveTexture(unit);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, 0, from.texCoords);
    }
  }

  const auto draw = [&] {
    if (mesh.cullBackFaces) glFrontFace(FrontFaceWinding(ctx));
    if (mesh.indices.empty()) {
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices - vertices % 3));
    } else {
      const std::size_t count = mesh.indices.size() - mesh.indices.size() % 3;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, from.indices);
    }
  };
  frames(draw);

  if (fromBuffers) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
}

void DrawMeshArrays(const TRenderContext& ctx, const TMeshArrays& mesh, TMeshBuffers* buffers) {
  DrawInFrames(ctx, mesh, buffers, [](const auto& draw) { draw(); });
}

void DrawMeshInstances(TRenderContext& ctx, const TMeshArrays& mesh, TMeshBuffers* buffers,
                       std::span<const glm::mat4> worlds) {
  DrawInFrames(ctx, mesh, buffers, [&](const auto& draw) {
    for (const glm::mat4& world : worlds) {
      ctx.LoadModelMatrix(world);
      draw();
    }
  });
}

}  // namespace scene
