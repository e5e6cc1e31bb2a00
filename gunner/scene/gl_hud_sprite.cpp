// gl_hud_sprite.cpp - pixel-placed overlay picture.
#include "gl_hud_sprite.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "gl_state.h"

namespace scene {

TGLHUDSprite::TGLHUDSprite() {
  Width = 16.0f;
  Height = 16.0f;
}

void TGLHUDSprite::BuildList(TRenderContext& ctx) {
  if (Width == 0.0f || Height == 0.0f) return;
  glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(Position.x, Position.y, 0.0f));
  // The overlay's y runs downward, so a counter-clockwise turn on screen is negative here.
  place = glm::rotate(place, glm::radians(-Rotation), glm::vec3(0.0f, 0.0f, 1.0f));
  const TGLMatrixGuard matrix(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(ctx.View * place));
  DrawQuad(ctx, Width, Height, true);
}

}  // namespace scene
