// smd_solid_test.cpp - which meshes count as closed surfaces (the actor culls their back faces).
#include <gtest/gtest.h>

#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "smd_model.h"

namespace {

using TTriangle = std::array<int, 3>;

// Triangles over the corners of a tetrahedron (kClosed winds them counter-clockwise seen
// from outside); every other vertex is moved by `nudge` on each axis.
SmdMesh Tetrahedron(const std::vector<TTriangle>& triangles, float nudge = 0.0f) {
  const glm::vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  SmdMesh mesh;
  mesh.texture = "skin.bmp";
  for (const TTriangle& t : triangles) {
    for (int corner : t) {
      SmdVertex v;
      v.position = corners[corner] + glm::vec3(nudge * static_cast<float>(mesh.vertices.size() % 2));
      mesh.vertices.push_back(v);
    }
  }
  return mesh;
}

const std::vector<TTriangle> kClosed = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};

// The tetrahedron with corner 3 of its second face skinned to another bone: posed, that
// corner may move away from where the other faces hold it.
SmdMesh TornTetrahedron() {
  SmdMesh mesh = Tetrahedron(kClosed);
  mesh.vertices[5].bone = 1;
  return mesh;
}

}  // namespace

TEST(SmdSolid, ClosedOnlyWhenEveryEdgeIsCrossedBothWaysAlike) {
  struct Case {
    const char* what;
    SmdMesh mesh;
    bool closed;
  };
  const Case cases[] = {
      {"tetrahedron", Tetrahedron(kClosed), true},
      {"corners repeated with rounding noise", Tetrahedron(kClosed, 1e-8f), true},
      {"the same solid twice, once inside out",
       Tetrahedron({{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}}),
       true},
      {"one face missing", Tetrahedron({{0, 2, 1}, {0, 1, 3}, {0, 3, 2}}), false},
      {"one face wound the other way", Tetrahedron({{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 3, 2}}), false},
      {"a corner on two bones", TornTetrahedron(), false},
      {"empty", SmdMesh{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsClosedSurface(c.mesh), c.closed) << c.what;
}
