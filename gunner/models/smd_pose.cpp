// smd_pose.cpp - composing bone chains and skinning (the reasoning is in smd_pose.h, section 3).
#include "smd_pose.h"

#include <stdexcept>

#include <glm/ext/matrix_transform.hpp>
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace {

// Parents before children whatever order the bones are listed in: each bone's chain is walked
// up to the first bone already placed and then composed back down. Every bone is composed once.
std::vector<glm::mat4> ComposeChains(const std::vector<SmdBone>& bones, const std::vector<glm::mat4>& local) {
  const std::size_t count = bones.size();
  std::vector<glm::mat4> absolute(count);
  std::vector<bool> placed(count, false);
  std::vector<int> chain;
  for (std::size_t start = 0; start < count; ++start) {
    chain.clear();
    for (int bone = static_cast<int>(start); bone >= 0 && !placed[static_cast<std::size_t>(bone)];
         bone = bones[static_cast<std::size_t>(bone)].parent) {
      if (chain.size() == count) throw std::invalid_argument("skeleton has a parent cycle");
      chain.push_back(bone);
      const int parent = bones[static_cast<std::size_t>(bone)].parent;
      if (parent < -1 || parent >= static_cast<int>(count)) throw std::invalid_argument("parent index out of range");
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const auto bone = static_cast<std::size_t>(*it);
      const int parent = bones[bone].parent;
      absolute[bone] = parent < 0 ? local[bone] : absolute[static_cast<std::size_t>(parent)] * local[bone];
      placed[bone] = true;
    }
  }
  return absolute;
}

void CheckFrame(const std::vector<SmdBone>& bones, const SmdFrame& frame) {
  if (frame.size() != bones.size()) throw std::invalid_argument("frame does not hold one pose per bone");
}

}  // namespace

glm::quat SmdRotation(glm::vec3 eulerRadians) {
  return glm::angleAxis(eulerRadians.z, glm::vec3(0, 0, 1)) * glm::angleAxis(eulerRadians.y, glm::vec3(0, 1, 0)) *
         glm::angleAxis(eulerRadians.x, glm::vec3(1, 0, 0));
}

glm::mat4 SmdLocalTransform(glm::vec3 position, glm::quat rotation) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

glm::mat4 SmdLocalTransform(const SmdBonePose& pose) {
  return SmdLocalTransform(pose.position, SmdRotation(pose.rotation));
}

std::vector<glm::mat4> AbsoluteBoneTransforms(const std::vector<SmdBone>& bones, const SmdFrame& frame) {
  CheckFrame(bones, frame);
  std::vector<glm::mat4> local;
  local.reserve(frame.size());
  for (const SmdBonePose& pose : frame) local.push_back(SmdLocalTransform(pose));
  return ComposeChains(bones, local);
}

std::vector<glm::mat4> InterpolatedBoneTransforms(const std::vector<SmdBone>& bones, const SmdFrame& a,
                                                  const SmdFrame& b, float t) {
  if (!(t > 0.0f)) return AbsoluteBoneTransforms(bones, a);
  if (t >= 1.0f) return AbsoluteBoneTransforms(bones, b);
  CheckFrame(bones, a);
  CheckFrame(bones, b);
  std::vector<glm::mat4> local;
  local.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const glm::vec3 position = glm::mix(a[i].position, b[i].position, t);
    // glm's slerp flips one end when their dot product is negative, so it takes the shorter arc.
    const glm::quat rotation = glm::slerp(SmdRotation(a[i].rotation), SmdRotation(b[i].rotation), t);
    local.push_back(SmdLocalTransform(position, rotation));
  }
  return ComposeChains(bones, local);
}

std::vector<glm::mat4> InverseTransforms(std::span<const glm::mat4> transforms) {
  std::vector<glm::mat4> inverses;
  inverses.reserve(transforms.size());
  for (const glm::mat4& transform : transforms) inverses.push_back(glm::inverse(transform));
  return inverses;
}

std::vector<glm::mat4> SkinMatrices(std::span<const glm::mat4> posedAbsolute,
                                    std::span<const glm::mat4> inverseReference) {
  if (posedAbsolute.size() != inverseReference.size())
    throw std::invalid_argument("posed and reference transforms differ in bone count");
  std::vector<glm::mat4> skin;
  skin.reserve(posedAbsolute.size());
  for (std::size_t i = 0; i < posedAbsolute.size(); ++i) skin.push_back(posedAbsolute[i] * inverseReference[i]);
  return skin;
}

namespace {
const glm::mat4& BoneSkin(const SmdVertex& vertex, std::span<const glm::mat4> skin) {
  if (vertex.bone < 0 || static_cast<std::size_t>(vertex.bone) >= skin.size())
    throw std::out_of_range("vertex bone index out of range");
  return skin[static_cast<std::size_t>(vertex.bone)];
}
}  // namespace

// The sums are glm's own, in glm's order - matrix * vec4(p, 1) adds the first two columns'
// products and the last two, then both; mat3(matrix) * n adds from the left - so the results
// are the same to the bit. Written on the columns they skip the unused fourth row.
void SkinPositions(std::span<const SmdVertex> vertices, std::span<const glm::mat4> skin,
                   std::vector<glm::vec3>& positions) {
  positions.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::mat4& m = BoneSkin(vertices[i], skin);
    const glm::vec3& p = vertices[i].position;
    positions[i] = (glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y) +
                   (glm::vec3(m[2]) * p.z + glm::vec3(m[3]));
  }
}

void SkinNormals(std::span<const SmdVertex> vertices, std::span<const glm::mat4> skin,
                 std::vector<glm::vec3>& normals) {
  normals.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::mat4& m = BoneSkin(vertices[i], skin);
    const glm::vec3& n = vertices[i].normal;
    normals[i] = glm::vec3(m[0]) * n.x + glm::vec3(m[1]) * n.y + glm::vec3(m[2]) * n.z;
  }
}

void SkinVertices(std::span<const SmdVertex> vertices, std::span<const glm::mat4> skin,
                  std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) {
  SkinPositions(vertices, skin, positions);
  SkinNormals(vertices, skin, normals);
}
