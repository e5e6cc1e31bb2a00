// atlas.cpp - atlas painting helpers.
#include "atlas.h"

#include <cmath>

namespace gunart {

// Samples lie at pixel centres, so over a width of 4 s runs from 0.125 to 0.875. An empty
// rectangle skips the loops and their divisions.
void PaintRect(Picture& picture, int x0, int y0, int x1, int y1, const std::function<Vec3(float, float)>& paint) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      picture.Set(x, y, Clamp01(paint((x - x0 + 0.5f) / (x1 - x0), (y - y0 + 0.5f) / (y1 - y0))));
}

void PaintDisk(Picture& picture, const UvRect& r, const std::function<Vec3(float, float, float)>& paint) {
  PaintRect(picture, static_cast<int>(r.x0), static_cast<int>(r.y0), static_cast<int>(r.x1), static_cast<int>(r.y1),
            [&](float s, float t) {
              // Recentres s and t to -1..1; r exceeds 1 toward the corners, up to about 1.41, and
              // those pixels are painted too.
              const float dx = 2 * s - 1, dy = 2 * t - 1;
              return paint(std::sqrt(dx * dx + dy * dy), s, t);
            });
}

UvRect Swatches::Cell(int material, float light) const {
  // Rounds to the nearest column: with 8 levels, light 0.45 gives 3.15, so column 3.
  const int level = std::clamp(static_cast<int>(std::lround(Clamp01(light) * (levels - 1))), 0, levels - 1);
  // A 32-pixel cell loses 4.8 pixels per side; the floor of 2 takes over below about 13 pixels.
  const float margin = std::max(2.0f, cell * 0.15f);
  const float left = static_cast<float>(x0 + level * cell), top = static_cast<float>(y0 + material * cell);
  return {left + margin, top + margin, left + cell - margin, top + cell - margin, width, height};
}

void Swatches::Paint(Picture& picture, const std::function<Vec3(int, float, float, float)>& paint) const {
  for (int m = 0; m < materials; ++m)
    for (int level = 0; level < levels; ++level) {
      // Inverse of the rounding in Cell, so column 3 of 8 is painted at 3/7; levels must be at
      // least 2.
      const float light = static_cast<float>(level) / (levels - 1);
      const int left = x0 + level * cell, top = y0 + m * cell;
      PaintRect(picture, left, top, left + cell, top + cell, [&](float s, float t) { return paint(m, light, s, t); });
    }
}

}  // namespace gunart
