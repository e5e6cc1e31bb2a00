// gl_render_context.cpp - per-frame drawing context.
#include "gl_render_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace scene {

// A box's window rectangle. The box's corners are taken to clip space; what lies in front of
// the near plane (z < -w) cannot be drawn, so every edge that crosses it is cut there and the
// cut points stand in for the corners beyond. What is left has w > 0 under any projection
// that has the eye in front of its near plane, and projects to window pixels; the rectangle
// around those points, widened by a pixel on each side for the rasterizer's rounding, holds
// every pixel the box's contents can reach. A point at or behind the eye (w <= 0) makes the
// whole window count.
void TDepthFootprint::AddBox(const glm::vec3& min, const glm::vec3& max,
                             const glm::mat4& modelViewProjection, int width, int height) {
  if (everywhere_) return;
  std::array<glm::vec4, 8> corners;
  for (int i = 0; i < 8; ++i) {
    corners[static_cast<std::size_t>(i)] =
        modelViewProjection * glm::vec4(BoxCorner(min, max, i), 1.0f);
  }
  TRect rect{INFINITY, INFINITY, -INFINITY, -INFINITY};
  bool any = false;
  const auto take = [&](const glm::vec4& clip) {
    if (!(clip.w > 0.0f)) return false;
    const float x = (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(width);
    const float y = (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(height);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    rect = {std::min(rect.x0, x), std::min(rect.y0, y), std::max(rect.x1, x),
            std::max(rect.y1, y)};
    any = true;
    return true;
  };
  const auto inside = [](const glm::vec4& clip) { return clip.z + clip.w; };
  for (int a = 0; a < 8; ++a) {
    const glm::vec4& ca = corners[static_cast<std::size_t>(a)];
    const float da = inside(ca);
    if (da >= 0.0f && !take(ca)) {
      everywhere_ = true;
      return;
    }
    // The three edges from this corner to corners with one more coordinate at its maximum.
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (a & bit) continue;
      const glm::vec4& cb = corners[static_cast<std::size_t>(a | bit)];
      const float db = inside(cb);
      if ((da >= 0.0f) == (db >= 0.0f)) continue;
      if (!take(ca + (cb - ca) * (da / (da - db)))) {
        everywhere_ = true;
        return;
      }
    }
  }
  if (!any) return;  // wholly in front of the near plane
  rects_.push_back({rect.x0 - 1.0f, rect.y0 - 1.0f, rect.x1 + 1.0f, rect.y1 + 1.0f});
}

bool TDepthFootprint::MayCover(int x, int y) const {
  if (everywhere_) return true;
  const float cx = static_cast<float>(x) + 0.5f;
  const float cy = static_cast<float>(y) + 0.5f;
  return std::any_of(rects_.begin(), rects_.end(), [&](const TRect& r) {
    return cx >= r.x0 && cx <= r.x1 && cy >= r.y0 && cy <= r.y1;
  });
}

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
