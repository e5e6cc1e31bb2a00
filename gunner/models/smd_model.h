// smd_model.h - the studio model text format, version 1: what one file holds and its reader.
//
// Index
//   1. SmdBone / SmdBonePose / SmdFrame   - the skeleton and its key frames
//   2. SmdVertex / SmdMesh / SmdModel     - triangles grouped by texture, and the whole file
//   3. Limits                             - the sizes the reader refuses to go beyond
//   4. ParseSmd / ReadSmdFile             - text or file in, model out, ModelFormatError on faults
//   5. FindParentCycle                    - the skeleton check the reader and the poser share
//   6. IsClosedSurface                    - whether a mesh shows only the outside of solids
//
// A file reads:
//   version 1
//   nodes                         one line per bone: index "name" parent (-1 for a root)
//   0 "root" -1
//   end
//   skeleton                      key frames: "time N", then bone px py pz rx ry rz
//   time 0                        (rotations are Euler angles in radians)
//   0 0 0 0 0 0 0
//   end
//   triangles                     optional; a texture file name line, then three vertex lines
//   wood.bmp                      bone px py pz nx ny nz u v [links (bone weight)...]
//   0 0 0 0 0 0 1 0 0
//   ...
//   end
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "model_file.h"

// -- 1. SmdBone / SmdBonePose / SmdFrame --------------------------------------------------------
struct SmdBone {
  std::string name;
  int parent = -1;        // index of the parent bone, -1 for a root
  std::size_t line = 0;   // line of its "nodes" entry, for messages about it
};

// A bone's place relative to its parent: a translation and Euler angles in radians, applied as
// rotate about x, then y, then z (see smd_pose.h).
struct SmdBonePose {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
};

// One pose per bone, in bone order. A "time" block may list only some bones; the others keep
// their pose from the frame before (from the zero pose in the first frame).
using SmdFrame = std::vector<SmdBonePose>;

// -- 2. SmdVertex / SmdMesh / SmdModel ----------------------------------------------------------
// A vertex in model space at the reference pose (frame 0), skinned rigidly to `bone`.
struct SmdVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 texCoord{0.0f};
  int bone = 0;
};

// All triangles of one texture, three vertices each, in file order. "null.bmp" means no picture.
struct SmdMesh {
  std::string texture;
  std::vector<SmdVertex> vertices;
};

struct SmdModel {
  std::vector<SmdBone> bones;
  std::vector<SmdFrame> frames;   // at least one; frames[0] is the reference pose
  std::vector<SmdMesh> meshes;    // one per texture, in order of first use; may be empty
};

// -- 3. Limits ----------------------------------------------------------------------------------
// Every frame stores a pose for every bone, so a short file of many bones and many bare "time"
// lines would ask for far more memory than it holds. The caps are far above any real skeleton
// (game skeletons stay within 128 bones) and any real animation.
inline constexpr std::size_t kSmdMaxBones = 1024;
inline constexpr std::size_t kSmdMaxFramePoses = std::size_t{1} << 22;  // frames x bones, ~100 MB

// -- 4. ParseSmd / ReadSmdFile ------------------------------------------------------------------
// `fileName` only labels messages: "blowpipe.smd:12: bone index 7 out of range". Refuses
// a missing or other version, bones out of order, out-of-range bone or parent indices, parent
// cycles, duplicate bone names, sections without "end", non-finite or malformed numbers,
// malformed lines, triangles without exactly three vertex lines, and the limits above.
SmdModel ParseSmd(std::string_view text, std::string_view fileName);

// Reads the file by the game's name ("models\blowpipe.smd"); ModelFileError when it cannot be
// read (model_file.h), ModelFormatError naming its base name and line when it is malformed.
SmdModel ReadSmdFile(std::string_view gameName);

// -- 5. FindParentCycle -------------------------------------------------------------------------
// A bone that lies on a loop of parent links, or -1 when every chain ends at a root. Parent
// indices must already be in range. Linear time: each bone is walked once.
int FindParentCycle(const std::vector<SmdBone>& bones);

// -- 6. IsClosedSurface -------------------------------------------------------------------------
// True when every edge of the mesh is crossed as often one way as the other: the triangles
// then make closed, consistently wound surfaces (one or several, touching or not), and a
// triangle turned away from an eye outside them is always covered by the near side, so it
// need not be drawn. Vertices match when they have the same bone and the same position up to
// a millionth of the mesh's size (files repeat a shared vertex in every triangle, rounded
// alike); a skinned pose moves them together. An empty mesh is not a surface.
bool IsClosedSurface(const SmdMesh& mesh);
