// atlas.h - laying out texture atlases whose lighting is painted in.
//
// Index
//   1. Baked light - why and how unlit models carry their shading in the picture
//   2. PaintRect   - filling one rectangle (or a disk in it) of an atlas; its coordinates
//   3. Swatches    - a grid of material × brightness cells for flat faces
#pragma once

#include <functional>

#include "mesh.h"
#include "picture.h"
#include "vec.h"

namespace gunart {

// ---- 1. Baked light --------------------------------------------------------------------
// The game draws its launcher and its ships without lighting, so every face would show
// its texture at one flat brightness and boxes would melt into silhouettes. The shading
// therefore lives in the textures: a face of a box is mapped onto a cell painted at the
// brightness its facing would get from a fixed light, and a round part is mapped so that
// its way round the picture follows its way round the part, the picture being painted
// with the light that falls on each side.

// Brightness 0..1 of a surface facing `normal` under a light from `toLight`, with a sky
// fill from above.
inline float BakedLight(Vec3 normal, Vec3 toLight) {
  return Clamp01(0.22f + 0.62f * std::max(0.0f, Dot(normal, toLight)) + 0.16f * (0.5f + 0.5f * normal.z));
}

// A base colour under that brightness.
inline Vec3 Lit(Vec3 base, float light) { return base * (0.25f + 1.05f * light); }

// Brightness of column s (0..1 once round) of a round part's strip: that column faces
// TubeRadial(shape, 2πs).
inline float RoundLight(const TubeShape& shape, float s, Vec3 toLight) {
  return BakedLight(TubeRadial(shape, 2.0f * kPi * s), toLight);
}

// ---- 2. PaintRect ----------------------------------------------------------------------

// Calls paint(s, t) for the centre of every pixel of the rectangle, s across and t down
// (both 0..1), and stores what it returns.
void PaintRect(Picture& picture, int x0, int y0, int x1, int y1, const std::function<Vec3(float s, float t)>& paint);

// Calls paint(r, s, t) over the rectangle, r being the distance from its centre in
// half-widths (1 at the middle of each edge).
void PaintDisk(Picture& picture, const UvRect& rect, const std::function<Vec3(float r, float s, float t)>& paint);

// The rectangle of a picture of `width` × `height` as texture coordinates.
inline UvRect RectUv(int width, int height, int x0, int y0, int x1, int y1) {
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), width, height};
}

// ---- 3. Swatches -----------------------------------------------------------------------

// Cells of `cell` pixels from (x0, y0): one row per material, one column per brightness
// level from dark (0) to bright (levels-1). A face maps onto a cell shrunk by a margin,
// so filtering never reaches the neighbouring cell.
struct Swatches {
  int x0, y0, cell, levels, materials;
  int width, height;  // the picture's size

  UvRect Cell(int material, float light) const;
  // paint(material, light, s, t) for every pixel of every cell.
  void Paint(Picture& picture, const std::function<Vec3(int material, float light, float s, float t)>& paint) const;
};

}  // namespace gunart
