// gl_scene_buffer.cpp - one frame of a camera's scene in the current context.
#include "gl_scene_buffer.h"

#include <glm/gtc/type_ptr.hpp>

#include "gl_render_context.h"
#include "gl_world.h"

namespace scene {

// Clears first, then sets the fixed state and matrices that the scene's objects start from, and
// hands a fresh context to the world's Render.
void RenderSceneFrame(const TGLViewerBuffer& buffer, TGLCamera* camera, int width, int height,
                      const TGLCapabilities& caps) {
  const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                               GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT |
                               GL_TRANSFORM_BIT);
  // glClear obeys the depth mask, so with writes left off the old depth values would survive.
  glDepthMask(GL_TRUE);
  glClearColor(buffer.BackgroundColor.r, buffer.BackgroundColor.g, buffer.BackgroundColor.b,
               buffer.BackgroundColor.a);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Tested only after the clear, so a view without a scene still shows its background colour.
  TGLWorld* scene = camera != nullptr ? camera->Scene() : nullptr;
  if (scene == nullptr) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Multisampling is on by default in OpenGL, so aaNone has to turn it off explicitly.
  glDisable(GL_MULTISAMPLE);
  if (buffer.AntiAliasing != aaNone) glEnable(GL_MULTISAMPLE);
  if (buffer.Lighting) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, glm::value_ptr(buffer.AmbientColor));

  TRenderContext ctx;
  ctx.ViewportWidth = width;
  ctx.ViewportHeight = height;
  ctx.Projection = camera->ProjectionMatrix(width, height);
  ctx.View = camera->ViewMatrix();
  ctx.EyePosition = camera->AbsolutePosition();
  ctx.Lighting = buffer.Lighting;
  ctx.Capabilities = caps;
  // True only because the depth buffer was cleared above; a new footprint otherwise counts the
  // whole window as written.
  ctx.DepthWritten.Cleared();

  // The guards unwind in reverse order after Render: modelview, projection, then the attributes.
  const TGLMatrixGuard projection(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(ctx.Projection));
  const TGLMatrixGuard modelView(GL_MODELVIEW);
  glLoadMatrixf(glm::value_ptr(ctx.View));
  scene->Render(ctx);
}

}  // namespace scene
