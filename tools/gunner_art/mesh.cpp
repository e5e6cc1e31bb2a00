// mesh.cpp - mesh primitives.
#include "mesh.h"

#include <cmath>

namespace gunart {

// The vertex takes whatever bone_ holds at this moment, so the bone has to be set before the shape
// is built. Normals are normalised here, so callers may pass a raw cross product. Nothing is
// merged: equal positions added twice stay two vertices, which is how hard edges and texture seams
// are kept.
std::uint32_t Mesh::Add(Vec3 position, Vec3 normal, Vec2 uv) {
  vertices_.push_back({position, Normalize(normal), uv, bone_});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Mesh::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
  // The cross product's length is twice the triangle's area, so slivers and triangles with two
  // coincident corners are skipped. Loft relies on this where a row shrinks to a point. The
  // vertices stay in the mesh even when their triangle is skipped.
  if (Length(Cross(pb - pa, pc - pa)) < 1e-6f) return;
  indices_.insert(indices_.end(), {a, b, c});
}

void Mesh::Append(const Mesh& other) {
  // Taken before the insert, while it still equals the index the first appended vertex will get:
  // with 10 vertices present, the other mesh's index 3 becomes 13.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (std::uint32_t i : other.indices_) indices_.push_back(base + i);
}

void Mesh::DropTriangles(const std::function<bool(Vec3)>& gone) {
  std::vector<std::uint32_t> kept;
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    // A triangle goes only when all three corners are gone. One that straddles the border stays
    // whole, so the edge follows existing triangles and is not cut.
    const bool drop = gone(vertices_[indices_[t]].position) && gone(vertices_[indices_[t + 1]].position) &&
                      gone(vertices_[indices_[t + 2]].position);
    if (!drop) kept.insert(kept.end(), indices_.begin() + static_cast<std::ptrdiff_t>(t),
                           indices_.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  // Vertices no triangle uses any more go too, renumbering the rest in order.
  constexpr std::uint32_t kUnused = ~std::uint32_t{0};
  std::vector<std::uint32_t> renumber(vertices_.size(), kUnused);
  // The 0 only marks a vertex as used; the loop below replaces it with the real number. If the
  // kept triangles use vertices 0, 2 and 3 of four, those become 0, 1 and 2. Indices returned by
  // Add earlier are therefore stale after this call.
  for (std::uint32_t i : kept) renumber[i] = 0;
  std::vector<MeshVertex> used;
  for (std::size_t v = 0; v < vertices_.size(); ++v) {
    if (renumber[v] == kUnused) continue;
    renumber[v] = static_cast<std::uint32_t>(used.size());
    used.push_back(vertices_[v]);
  }
  for (std::uint32_t& i : kept) i = renumber[i];
  vertices_ = std::move(used);
  indices_ = std::move(kept);
}

// Normals get their own function because they must turn without being shifted. Index order is
// untouched, so a move that mirrors would leave the triangles facing the other way.
void Mesh::Transform(const std::function<Vec3(Vec3)>& move, const std::function<Vec3(Vec3)>& turn) {
  for (MeshVertex& v : vertices_) {
    v.position = move(v.position);
    v.normal = Normalize(turn(v.normal));
  }
}

void Quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& rect) {
  // Summing the normals of both halves weights them by area, giving one shared normal even when
  // the four corners are not quite in a plane. The corners must run counter-clockwise seen from
  // the front.
  const Vec3 n = Normalize(Cross(b - a, c - a) + Cross(c - a, d - a));
  const std::uint32_t ia = mesh.Add(a, n, rect.At(0, 1)), ib = mesh.Add(b, n, rect.At(1, 1));
  const std::uint32_t ic = mesh.Add(c, n, rect.At(1, 0)), id = mesh.Add(d, n, rect.At(0, 0));
  mesh.Triangle(ia, ib, ic);
  mesh.Triangle(ia, ic, id);
}

void Box(Mesh& mesh, const BoxShape& box, const FaceSkin& skin) {
  // Each face is given by its outward axis and two in-face axes (right, up) chosen so that
  // right × up = outward, which keeps every face counter-clockwise from outside.
  struct Face {
    Vec3 out, right, up;
  };
  // These are half extents, and x × y must point along z; a left-handed set would turn every face
  // inward.
  const Vec3 x = box.halfX, y = box.halfY, z = box.halfZ;
  const Face faces[] = {
      {x, y, z}, {-x, -y, z}, {y, -x, z}, {-y, x, z}, {z, x, y}, {-z, x, -y},
  };
  for (const Face& f : faces) {
    const Vec3 c = box.centre + f.out;
    Quad(mesh, c - f.right - f.up, c + f.right - f.up, c + f.right + f.up, c - f.right + f.up, skin(Normalize(f.out)));
  }
}

// Needs at least one row, and all rows as long as the first. The front is the side that along ×
// across points to, for the normals and the winding alike.
void Loft(Mesh& mesh, const std::vector<std::vector<Vec3>>& rows, const std::function<Vec2(int, int)>& uv,
          bool closed) {
  const int rowCount = static_cast<int>(rows.size());
  const int count = static_cast<int>(rows.front().size());
  // Central differences along and across the rows give the smooth normal; at the open
  // borders one-sided differences do. A closed row wraps past its repeated seam point.
  const auto point = [&](int i, int j) {
    if (closed) {
      // The last point repeats the first, so a row of 9 has 8 distinct points: index -1 wraps to 7
      // and 9 wraps to 1. Both seam vertices thus get the same normal while keeping different
      // texture coordinates.
      const int n = count - 1;
      i = ((i % n) + n) % n;
    } else {
      i = std::clamp(i, 0, count - 1);
    }
    return rows[std::clamp(j, 0, rowCount - 1)][i];
  };
  std::vector<std::uint32_t> index(static_cast<std::size_t>(rowCount) * count);
  for (int j = 0; j < rowCount; ++j) {
    for (int i = 0; i < count; ++i) {
      Vec3 along = point(i + 1, j) - point(i - 1, j);
      Vec3 across = point(i, j + 1) - point(i, j - 1);
      // A row shrunk to a point (a bow, a nose tip) has no length along it; borrow the
      // direction of the neighbouring row.
      if (Length(along) < 1e-5f) along = point(i + 1, j + (j == 0 ? 1 : -1)) - point(i - 1, j + (j == 0 ? 1 : -1));
      if (Length(across) < 1e-5f) across = point(i + 1, j) - point(i, j);
      index[static_cast<std::size_t>(j) * count + i] = mesh.Add(rows[j][i], Cross(along, across), uv(i, j));
    }
  }
  for (int j = 0; j + 1 < rowCount; ++j) {
    for (int i = 0; i + 1 < count; ++i) {
      const std::uint32_t a = index[static_cast<std::size_t>(j) * count + i];
      const std::uint32_t b = index[static_cast<std::size_t>(j) * count + i + 1];
      const std::uint32_t c = index[static_cast<std::size_t>(j + 1) * count + i + 1];
      const std::uint32_t d = index[static_cast<std::size_t>(j + 1) * count + i];
      // Where row j is a single point, a and b coincide and this triangle is dropped, leaving a,
      // c, d; where row j + 1 is one, the other is dropped.
      mesh.Triangle(a, b, c);
      mesh.Triangle(a, c, d);
    }
  }
}

Vec3 TubeRadial(const TubeShape& tube, float angle) {
  const Vec3 axis = Normalize(tube.b - tube.a);
  // Removing the part along the axis leaves a perpendicular direction for angle 0, so the
  // reference must not be parallel to the tube. Angles then turn counter-clockwise about the axis
  // from a to b.
  const Vec3 ref = Normalize(tube.reference - axis * Dot(tube.reference, axis));
  const Vec3 side = Cross(axis, ref);
  return ref * std::cos(angle) + side * std::sin(angle);
}

void Tube(Mesh& mesh, const TubeShape& tube, const UvRect& side, const UvRect* capA, const UvRect* capB) {
  const int n = tube.sides;
  std::vector<std::vector<Vec3>> rows(2);
  // Runs to n inclusive, so the first point is repeated and the texture can reach its far edge
  // instead of running backwards across the last side.
  for (int i = 0; i <= n; ++i) {
    const Vec3 radial = TubeRadial(tube, 2.0f * kPi * i / n);
    rows[0].push_back(tube.a + radial * tube.ra);
    rows[1].push_back(tube.b + radial * tube.rb);
  }
  if (n <= 8) {
    // Few sides: flat facets, each its own quad with its own normal.
    for (int i = 0; i < n; ++i) {
      const float s0 = static_cast<float>(i) / n, s1 = static_cast<float>(i + 1) / n;
      const Vec3 a = rows[0][i], b = rows[0][i + 1], c = rows[1][i + 1], d = rows[1][i];
      const Vec3 normal = Normalize(Cross(b - a, c - a));
      const std::uint32_t ia = mesh.Add(a, normal, side.At(s0, 0)), ib = mesh.Add(b, normal, side.At(s1, 0));
      const std::uint32_t ic = mesh.Add(c, normal, side.At(s1, 1)), id = mesh.Add(d, normal, side.At(s0, 1));
      mesh.Triangle(ia, ib, ic);
      mesh.Triangle(ia, ic, id);
    }
  } else {
    Loft(mesh, rows, [&](int i, int j) { return side.At(static_cast<float>(i) / n, static_cast<float>(j)); }, true);
  }

  const Vec3 axis = Normalize(tube.b - tube.a);
  const auto cap = [&](Vec3 centre, float radius, Vec3 outward, const UvRect& rect) {
    // Caps add their own vertices rather than reuse the side's, which keeps the rim a hard edge.
    // The texture is a disc filling the rectangle: angle 0 lands at (1, 0.5), a quarter turn at
    // (0.5, 0).
    const std::uint32_t middle = mesh.Add(centre, outward, rect.At(0.5f, 0.5f));
    std::vector<std::uint32_t> ring;
    for (int i = 0; i < n; ++i) {
      const float angle = 2.0f * kPi * i / n;
      ring.push_back(mesh.Add(centre + TubeRadial(tube, angle) * radius, outward,
                              rect.At(0.5f + 0.5f * std::cos(angle), 0.5f - 0.5f * std::sin(angle))));
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t p = ring[i], q = ring[(i + 1) % n];
      // The ring turns counter-clockwise about the axis; the cap at b faces along it.
      if (Dot(outward, axis) > 0)
        mesh.Triangle(middle, p, q);
      else
        mesh.Triangle(middle, q, p);
    }
  };
  if (capA != nullptr) cap(tube.a, tube.ra, -axis, *capA);
  if (capB != nullptr) cap(tube.b, tube.rb, axis, *capB);
}

}  // namespace gunart
