// particle_baseline.h - the bare cost of the smoke's sprites, for the benchmarks that weigh
// the particle renderer against it (particles_bench, gunner_frame).
//
// Index
//   1. TBaseline - one paused moment's sprites, prebuilt, drawn as plainly as they can be
#pragma once

#define GL_GLEXT_PROTOTYPES 1  // glPointParameterfv for the point-sprite comparison
#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "scene.h"

namespace bench {

// -- 1. TBaseline -------------------------------------------------------------------------------
// The same sprites as the renderer draws at one paused moment, prebuilt once, drawn with the
// renderer's blend and depth state and the manager's texture on one unit.
class TBaseline : public scene::TGLBaseSceneObject {
 public:
  bool Points = false;
  float PointSize = 1.0f;  // pixels at distance 1

  scene::TRenderCategory RenderCategory() const override { return scene::rcLast; }

  // `dropNearerThan` (in sprite widths, 0 for none) leaves out the sprites nearer to the eye
  // than that, as the renderer's near fade does: the bare picture then holds the same sprites.
  void Build(const scene::TGLPerlinPFXManager& manager, const glm::mat4& view,
             float dropNearerThan = 0.0f) {
    manager_ = &manager;
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    vertices_.clear();
    texCoords_.clear();
    points_.clear();
    double sizes = 0.0;
    for (std::size_t i = 0; i < manager.Positions().size(); ++i) {
      const glm::vec3 p = manager.Positions()[i];
      const float half = 0.5f * manager.StageAt(manager.Ages()[i]).size;
      const float depth = -(view * glm::vec4(p, 1.0f)).z;
      if (dropNearerThan > 0.0f && depth <= dropNearerThan * 2.0f * half) continue;
      sizes += 2.0 * half;
      const glm::vec3 a = right * half;
      const glm::vec3 b = up * half;
      for (const glm::vec3& corner : {p - a - b, p + a - b, p + a + b, p - a + b}) {
        vertices_.push_back(corner);
      }
      const float t1 = 1.0f / static_cast<float>(manager.SpriteCellRows());
      for (const glm::vec2& t : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, t1),
                                 glm::vec2(0, t1)}) {
        texCoords_.push_back(t);
      }
      points_.push_back(p);
    }
    meanSize_ = points_.empty() ? 0.0f : static_cast<float>(sizes / points_.size());
  }
  float MeanSize() const { return meanSize_; }
  std::size_t Count() const { return points_.size(); }

  void Draw(scene::TRenderContext& ctx) override {
    if (manager_ == nullptr || points_.empty()) return;
    const scene::TGLAttribGuard attribs(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                                 GL_CURRENT_BIT | GL_POINT_BIT);
    const scene::TGLClientArrayGuard arrays;
    const scene::TGLTextureUnitGuard unit(0);
    glLoadMatrixf(glm::value_ptr(ctx.View));
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, manager_->SpriteTexture().Prepare(ctx.Capabilities));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (Points) {
      // Point sprites: one vertex each, sized PointSize / distance.
      glEnable(GL_POINT_SPRITE);
      glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
      const GLfloat attenuation[3] = {0.0f, 0.0f, 1.0f};
      glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
      glPointParameterf(GL_POINT_SIZE_MIN, 1.0f);
      glPointParameterf(GL_POINT_SIZE_MAX, 256.0f);
      glPointSize(PointSize);
      glVertexPointer(3, GL_FLOAT, 0, points_.data());
      glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points_.size()));
      glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    } else {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
      glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
      glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices_.size()));
    }
  }

 private:
  const scene::TGLPerlinPFXManager* manager_ = nullptr;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec2> texCoords_;
  std::vector<glm::vec3> points_;
  float meanSize_ = 0.0f;
};

}  // namespace bench
