// gl_sprite.cpp - camera-facing rectangle.
#include "gl_sprite.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "gl_state.h"

namespace scene {

void TGLSprite::DrawQuad(TRenderContext& ctx, float w, float h, bool yDown) const {
  float u0 = 0.0f;
  float u1 = 1.0f;
  // v = 1 is the top row of the picture (pictures are uploaded bottom row first).
  float vTop = 1.0f;
  float vBottom = 0.0f;
  if (MirrorU) std::swap(u0, u1);
  if (MirrorV) std::swap(vTop, vBottom);
  const float top = yDown ? -h / 2.0f : h / 2.0f;
  const float bottom = -top;
  glNormal3f(0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  ctx.TexCoord(u0, vBottom);
  glVertex3f(-w / 2.0f, bottom, 0.0f);
  ctx.TexCoord(u1, vBottom);
  glVertex3f(w / 2.0f, bottom, 0.0f);
  ctx.TexCoord(u1, vTop);
  glVertex3f(w / 2.0f, top, 0.0f);
  ctx.TexCoord(u0, vTop);
  glVertex3f(-w / 2.0f, top, 0.0f);
  glEnd();
}

// A sprite of zero width or height draws nothing, so applying its material would only set
// and put back some forty states: the battle keeps its five shot sprites at zero size until
// they explode. Their textures are still made ready every frame, as applying the material
// did, so the first explosion does not wait for an upload.
void TGLSprite::Draw(TRenderContext& ctx) {
  if (Width == 0.0f || Height == 0.0f) {
    Material.PrepareTextures(ctx.Capabilities);
    return;
  }
  TGLMaterialObject::Draw(ctx);
}

void TGLSprite::BuildList(TRenderContext& ctx) {
  if (Width == 0.0f || Height == 0.0f) return;
  // Billboarding: keep the object's eye-space position and scale, drop its turn, so the
  // quad lies in the eye's plane whatever the camera's orientation.
  const glm::mat4 modelView = ctx.View * ctx.ModelMatrix;
  const float sx = glm::length(glm::vec3(modelView[0]));
  const float sy = glm::length(glm::vec3(modelView[1]));
  glm::mat4 billboard = glm::translate(glm::mat4(1.0f), glm::vec3(modelView[3]));
  billboard = glm::rotate(billboard, glm::radians(Rotation), glm::vec3(0.0f, 0.0f, 1.0f));
  billboard = glm::scale(billboard, glm::vec3(sx, sy, 1.0f));

  const TGLMatrixGuard matrix(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(billboard));
  const TGLAttribGuard depth(GL_DEPTH_BUFFER_BIT);
  if (NoZWrite) glDepthMask(GL_FALSE);
  DrawQuad(ctx, Width, Height, false);
}

}  // namespace scene
