// smd_writer.h - the studio model text format (version 1) as the launcher's files use it.
//
// Index
//   1. SmdSkeleton - bone names, parents and the reference pose
//   2. SmdPose     - one key frame: a local translation and Euler rotation per bone
//   3. SmdText     - a whole file: nodes, skeleton frames and textured triangles
#pragma once

#include <string>
#include <vector>

#include "mesh.h"
#include "vec.h"

namespace gunart {

// ---- 1. SmdSkeleton --------------------------------------------------------------------

struct SmdJoint {
  std::string name;
  int parent;      // -1 for the root
  Vec3 position;   // reference pose, relative to the parent; no reference rotations
};

// ---- 2. SmdPose ------------------------------------------------------------------------

// Rotations are Euler angles in radians applied about x, then y, then z (R = Rz·Ry·Rx).
struct SmdJointPose {
  Vec3 position;
  Vec3 rotation;
};
using SmdPose = std::vector<SmdJointPose>;

// The reference pose of a skeleton as a key frame.
SmdPose ReferencePose(const std::vector<SmdJoint>& skeleton);

// ---- 3. SmdText ------------------------------------------------------------------------

// Triangles of one texture: the mesh's vertices carry their bone and are in model space
// at the reference pose.
struct SmdPart {
  std::string texture;
  const Mesh* mesh;
};

// The file's text. `frames` are written as "time 0", "time 1", ...; a file with no parts
// still gets an empty triangles block.
std::string SmdText(const std::vector<SmdJoint>& skeleton, const std::vector<SmdPose>& frames,
                    const std::vector<SmdPart>& parts);

void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace gunart
