// smd_pose.h - bone transforms of a studio model frame and rigid skinning of its vertices.
//
// Index
//   1. SmdRotation / SmdLocalTransform - one bone's pose as a quaternion and a matrix
//   2. AbsoluteBoneTransforms          - every bone's model-space transform for a frame
//   3. SMD skinning (essay)            - reference pose, inverse bind transforms, interpolation
//   4. InterpolatedBoneTransforms      - model-space transforms between two frames
//   5. SkinMatrices / SkinVertices     - from the reference pose to a posed frame (positions
//                                        and normals apart: SkinPositions, SkinNormals)
#pragma once

#include <span>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>

#include "smd_model.h"

// -- 1. SmdRotation / SmdLocalTransform ---------------------------------------------------------
// The format's Euler angles (x, y, z) in radians, applied to a point in this order: about x,
// then about y, then about z; as a matrix, R = Rz * Ry * Rx.
glm::quat SmdRotation(glm::vec3 eulerRadians);

// The bone's transform relative to its parent: T(position) * R(rotation).
glm::mat4 SmdLocalTransform(glm::vec3 position, glm::quat rotation);
glm::mat4 SmdLocalTransform(const SmdBonePose& pose);

// -- 2. AbsoluteBoneTransforms ------------------------------------------------------------------
// absolute(bone) = absolute(parent) * local(bone); a root's absolute is its local. Parents may
// come after their children in the list. `frame` must hold one pose per bone. Throws
// std::invalid_argument for a frame of the wrong size, a parent index out of range or a parent
// loop (the reader refuses such files, so only hand-built skeletons can hit this).
std::vector<glm::mat4> AbsoluteBoneTransforms(const std::vector<SmdBone>& bones, const SmdFrame& frame);

// -- 3. SMD skinning ----------------------------------------------------------------------------
// A studio model stores its vertices once, already placed: model-space positions as they sit
// when the skeleton stands in its reference pose, which is the first frame of the model file
// (the "bind" pose the artist skinned the mesh in). Each vertex follows one bone rigidly.
//
// To pose a vertex we need it relative to its bone, not to the model: take it back through the
// bone's reference transform, v_bone = inverse(absolute(bone, reference)) * v, and then forward
// through the bone's transform in the wanted frame:
//
//     posed = absolute(bone, frame) * inverse(absolute(bone, reference)) * v
//
// The product of the two matrices is the bone's skin matrix; it is computed once per bone per
// drawn frame and shared by all the bone's vertices. At the reference frame it is the identity,
// so the model draws as stored. The inverse reference transforms never change after loading,
// so the actor keeps them. Bones carry no scale, so the skin matrix is a rotation plus a
// translation and its upper 3x3 turns normals without the inverse-transpose.
//
// Between two key frames the blend is done on each bone's LOCAL pose, before the parent chain
// is composed: positions are linearly interpolated, rotations are spherical-linearly
// interpolated (slerp) as quaternions along the shorter arc. Interpolating the finished
// matrices would shrink and shear limbs; interpolating the Euler angles component by component
// would take the long way round whenever an angle wraps from +pi to -pi (exporters write
// angles in that range, so a bone turning through 180 degrees spins nearly a full turn the
// wrong way) and would bend the path unevenly near gimbal lock. Slerp turns each bone at an
// even rate about one axis, and the same blend applied to parent and child keeps joints
// together.

// -- 4. InterpolatedBoneTransforms --------------------------------------------------------------
// Model-space transforms of the pose a fraction `t` of the way from frame `a` to frame `b`
// (t <= 0 gives `a` exactly, t >= 1 gives `b` exactly). Same checks as AbsoluteBoneTransforms.
std::vector<glm::mat4> InterpolatedBoneTransforms(const std::vector<SmdBone>& bones, const SmdFrame& a,
                                                  const SmdFrame& b, float t);

// -- 5. SkinMatrices / SkinVertices -------------------------------------------------------------
// The inverses of the reference pose's absolute transforms, kept per model.
std::vector<glm::mat4> InverseTransforms(std::span<const glm::mat4> transforms);

// skin[bone] = posedAbsolute[bone] * inverseReference[bone]. Both spans must be the same size.
std::vector<glm::mat4> SkinMatrices(std::span<const glm::mat4> posedAbsolute,
                                    std::span<const glm::mat4> inverseReference);

// Moves each vertex by its bone's skin matrix: positions as points, normals by the rotation.
// Fills `positions` and `normals` with one entry per vertex. A vertex bone outside `skin`
// throws std::out_of_range.
void SkinVertices(std::span<const SmdVertex> vertices, std::span<const glm::mat4> skin,
                  std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals);
// The two halves of SkinVertices, for a caller that needs the normals only sometimes.
void SkinPositions(std::span<const SmdVertex> vertices, std::span<const glm::mat4> skin,
                   std::vector<glm::vec3>& positions);
void SkinNormals(std::span<const SmdVertex> vertices, std::span<const glm::mat4> skin,
                 std::vector<glm::vec3>& normals);
