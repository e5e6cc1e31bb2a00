// gl_render_context.cpp - per-frame drawing context.
#include "gl_render_context.h"

#include <glm/gtc/type_ptr.hpp>

namespace scene {

void TRenderContext::LoadModelMatrix(const glm::mat4& model) {
  ModelMatrix = model;
  const glm::mat4 modelView = View * model;
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(modelView));
}

void TRenderContext::TexCoord(float u, float v) const {
  if (TextureLayers <= 1) {
    glTexCoord2f(u, v);
    return;
  }
  for (int layer = 0; layer < TextureLayers; ++layer) {
    glMultiTexCoord2f(static_cast<GLenum>(GL_TEXTURE0 + layer), u, v);
  }
}

}  // namespace scene
