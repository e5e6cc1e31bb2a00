// mesh.h - building textured triangle meshes out of boxes, tubes and lofted surfaces.
//
// Index
//   1. UvRect   - a rectangle of a texture atlas, in pixels of the picture as viewed
//   2. Mesh     - indexed vertices (position, normal, texture coordinate, bone)
//   3. Quads    - flat four-sided faces
//   4. Box      - an oriented box whose faces each pick their own atlas rectangle
//   5. Loft     - a smooth surface through rows of points (hulls, tubes, limbs)
//   6. Tube     - a round or many-sided tube between two points, with optional end caps
//
// Texture coordinates follow the renderer: u = 0 at the picture's left edge, v = 0 at its
// BOTTOM edge (pictures are uploaded bottom row first); UvRect converts from pixel rows
// counted from the top, which is how the painters lay out their atlases.
// All faces are counter-clockwise seen from outside.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vec.h"

namespace gunart {

// ---- 1. UvRect -------------------------------------------------------------------------

struct UvRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y counted from the top of the picture
  int width = 1, height = 1;             // the picture's size

  // (s, t) in 0..1 across the rectangle: s to the right, t DOWN the picture.
  Vec2 At(float s, float t) const {
    return {Mix(x0, x1, s) / static_cast<float>(width), 1.0f - Mix(y0, y1, t) / static_cast<float>(height)};
  }
};

// ---- 2. Mesh ---------------------------------------------------------------------------

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  int bone = 0;
};

class Mesh {
 public:
  // Bone for the vertices added from now on (skeletal models; 0 otherwise).
  void SetBone(int bone) { bone_ = bone; }

  std::uint32_t Add(Vec3 position, Vec3 normal, Vec2 uv);
  // Triangles of (near) zero area are dropped: they draw nothing and upset normals.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void Append(const Mesh& other);

  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t TriangleCount() const { return indices_.size() / 3; }

  // Removes the triangles whose three corners all satisfy `gone`, and the vertices only they used.
  void DropTriangles(const std::function<bool(Vec3)>& gone);
  // Every vertex moved by `move` (positions) and its normal by `turn` (directions).
  void Transform(const std::function<Vec3(Vec3)>& move, const std::function<Vec3(Vec3)>& turn);

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  int bone_ = 0;
};

// ---- 3. Quads --------------------------------------------------------------------------

// Corners counter-clockwise seen from the front: a bottom left, b bottom right, c top
// right, d top left; the rectangle's picture is laid on upright.
void Quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& rect);

// ---- 4. Box ----------------------------------------------------------------------------

// A box centred on `centre` with half-extent vectors along its three edges (they need not
// be axis-aligned, but must be at right angles and form a right-handed set). `skin` picks
// each face's atlas rectangle from the face's outward normal, which lets a painter bake
// the light of that facing into the rectangle.
struct BoxShape {
  Vec3 centre;
  Vec3 halfX, halfY, halfZ;
};
using FaceSkin = std::function<UvRect(Vec3 outwardNormal)>;
void Box(Mesh& mesh, const BoxShape& box, const FaceSkin& skin);

// ---- 5. Loft ---------------------------------------------------------------------------

// A surface through rows of points: rows[j][i]. Consecutive rows are joined by quads
// (rows[j][i], rows[j][i+1], rows[j+1][i+1], rows[j+1][i]), which face the side toward
// which (next point in the row) × (next row) points. Normals are smoothed from the grid.
// `uv(i, j)` gives each grid point's texture coordinate. With `closed` the last point of
// every row repeats the first (a seam for the texture), and normals wrap round it.
void Loft(Mesh& mesh, const std::vector<std::vector<Vec3>>& rows, const std::function<Vec2(int i, int j)>& uv,
          bool closed);

// ---- 6. Tube ---------------------------------------------------------------------------

// A tube from `a` (radius ra) to `b` (radius rb) with `sides` flat or round sides. Round
// point 0 lies toward `reference` (any vector not along the axis) and the points turn
// from there toward axis × reference. The side picture comes from `side`: s follows the
// turn (0..1 once round), t runs from a (t = 0) to b (t = 1). Caps, when given, close the
// ends with a disk cut from their rectangle.
struct TubeShape {
  Vec3 a, b;
  float ra = 1, rb = 1;
  Vec3 reference{0, 0, 1};
  int sides = 12;
};
void Tube(Mesh& mesh, const TubeShape& tube, const UvRect& side, const UvRect* capA = nullptr,
          const UvRect* capB = nullptr);

// The unit direction round a tube at turn angle `angle` (0 = toward the reference).
Vec3 TubeRadial(const TubeShape& tube, float angle);

}  // namespace gunart
