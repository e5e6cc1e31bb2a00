// gl_plane.cpp - flat rectangle.
#include "gl_plane.h"

#include <algorithm>
#include <cmath>

#include "gl_state.h"

namespace scene {

// Lays a grid of equal quads over the rectangle, working in fractions from 0 to 1 that give both
// the corner positions and the texture coordinates.
void TGLPlane::BuildList(TRenderContext& ctx) {
  const TGLAttribGuard depth(GL_DEPTH_BUFFER_BIT);
  if (NoZWrite) glDepthMask(GL_FALSE);
  // Counts below 1 are raised to 1, which also keeps the divisions by xTiles and yTiles from
  // dividing by zero.
  const int xTiles = Style.Contains(psSingleQuad) ? 1 : std::max(XTiles, 1);
  const int yTiles = Style.Contains(psSingleQuad) ? 1 : std::max(YTiles, 1);
  // Texture repeats: once per tile when tiled, else once over the plane.
  const float uRepeat =
      Style.Contains(psTileTexture) ? static_cast<float>(std::max(XTiles, 1)) : 1.0f;
  // Independent of the quad count: a single quad with YTiles = 4 still runs v from 0 to 4.
  const float vRepeat =
      Style.Contains(psTileTexture) ? static_cast<float>(std::max(YTiles, 1)) : 1.0f;
  glNormal3f(0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  for (int ty = 0; ty < yTiles; ++ty) {
    for (int tx = 0; tx < xTiles; ++tx) {
      // With xTiles = 4 and Width = 2, tx = 1 gives fractions 0.25 to 0.5 and x from -0.5 to 0.
      const float fx0 = static_cast<float>(tx) / static_cast<float>(xTiles);
      const float fx1 = static_cast<float>(tx + 1) / static_cast<float>(xTiles);
      const float fy0 = static_cast<float>(ty) / static_cast<float>(yTiles);
      const float fy1 = static_cast<float>(ty + 1) / static_cast<float>(yTiles);
      const float x0 = (fx0 - 0.5f) * Width;
      const float x1 = (fx1 - 0.5f) * Width;
      const float y0 = (fy0 - 0.5f) * Height;
      const float y1 = (fy1 - 0.5f) * Height;
      ctx.TexCoord(fx0 * uRepeat, fy0 * vRepeat);
      // With positive Width and Height the corners run counter-clockwise seen from +z, matching
      // the normal.
      glVertex3f(x0, y0, 0.0f);
      ctx.TexCoord(fx1 * uRepeat, fy0 * vRepeat);
      glVertex3f(x1, y0, 0.0f);
      ctx.TexCoord(fx1 * uRepeat, fy1 * vRepeat);
      glVertex3f(x1, y1, 0.0f);
      ctx.TexCoord(fx0 * uRepeat, fy1 * vRepeat);
      glVertex3f(x0, y1, 0.0f);
    }
  }
  glEnd();
}

TDepthBounds TGLPlane::DepthBounds() const {
  if (NoZWrite) return TDepthBounds::Nowhere();
  // A negative size mirrors the quads; fabs keeps the box's minimum below its maximum.
  const glm::vec3 half(std::fabs(Width) * 0.5f, std::fabs(Height) * 0.5f, 0.0f);
  return TDepthBounds::Box(-half, half);
}

}  // namespace scene
