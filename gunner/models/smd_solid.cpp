// smd_solid.cpp - whether a studio model mesh is made of closed surfaces.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "smd_model.h"

bool IsClosedSurface(const SmdMesh& mesh) {
  const std::vector<SmdVertex>& vertices = mesh.vertices;
  if (vertices.size() < 3) return false;

  glm::vec3 low = vertices.front().position, high = low;
  for (const SmdVertex& v : vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  const float size = glm::length(high - low);
  const float quantum = size > 0.0f ? size * 1e-6f : 1.0f;

  // Each distinct (bone, position) gets a number.
  using TKey = std::tuple<int, long long, long long, long long>;
  std::map<TKey, std::uint32_t> numbers;
  std::vector<std::uint32_t> number(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3 p = vertices[i].position / quantum;
    const TKey key{vertices[i].bone, std::llround(p.x), std::llround(p.y), std::llround(p.z)};
    number[i] = numbers.emplace(key, static_cast<std::uint32_t>(numbers.size())).first->second;
  }

  // Per undirected edge: crossings from the lower number up minus those from the higher down.
  std::unordered_map<std::uint64_t, int> balance;
  const std::size_t corners = vertices.size() - vertices.size() % 3;
  for (std::size_t t = 0; t < corners; t += 3) {
    for (std::size_t e = 0; e < 3; ++e) {
      const std::uint32_t a = number[t + e], b = number[t + (e + 1) % 3];
      if (a == b) continue;
      const std::uint64_t key = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
      balance[key] += a < b ? 1 : -1;
    }
  }
  return std::all_of(balance.begin(), balance.end(), [](const auto& edge) { return edge.second == 0; });
}
