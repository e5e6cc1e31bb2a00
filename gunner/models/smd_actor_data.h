// smd_actor_data.h - everything an animated actor draws, built from a model file and the files
// added to it: one skeleton, the key frames of all files end to end, the meshes by texture, the
// animation list and the texture names the actor needs materials for.
//
// Index
//   1. SmdAnimation              - a named run of frames
//   2. SmdActorData: loading     - LoadFromFile, AddDataFromFile (and their in-memory forms)
//   3. SmdActorData: contents    - bones, frames, meshes, textures, animations
//   4. SmdActorData: posing      - skin matrices and posed vertices for a frame or between two
//   5. IsNoPictureTexture        - the texture name that stands for "no image"
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "smd_model.h"
#include "smd_pose.h"

// -- 1. SmdAnimation ----------------------------------------------------------------------------
// Frames startFrame..endFrame inclusive of SmdActorData::Frames(). The name starts as the path
// the file was loaded by, up to its first "." ("models\idle.smd" -> "models\idle"); the game may
// rename it.
struct SmdAnimation {
  std::string name;
  int startFrame = 0;
  int endFrame = 0;
};

// Posed positions and normals of one mesh, vertex for vertex with SmdMesh::vertices.
struct SmdPosedMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
};

class SmdActorData {
 public:
  // -- 2. Loading -------------------------------------------------------------------------------
  // The model file: skeleton, frames, meshes and texture names replaced, the animation list
  // cleared and one animation appended for the file's frames. Its first frame is the reference
  // pose every vertex is stored in.
  //
  // An added file: its frames are appended (one animation covering exactly them), its
  // triangles are appended to the meshes of the same texture (new textures get a new mesh,
  // after the others), and its new texture names are appended to TextureNames(). Its skeleton
  // must fit the model's: every bone it lists must be a model bone of the same name with a
  // parent of the same name (or be a root in both); bones it does not list keep the reference
  // pose in its frames. Its triangles are moved from its own first frame to the model's
  // reference pose, so a part posed differently in its own file still sits right.
  // With no model loaded yet, an added file is taken as the model (its animation is appended).
  //
  // Throws ModelFileError or ModelFormatError (model_file.h); a failed call changes nothing.
  void LoadFromFile(std::string_view gameName);
  void AddDataFromFile(std::string_view gameName);
  // The same with the file's text already in memory; `gameName` names the animation and labels
  // messages.
  void LoadFromText(std::string_view text, std::string_view gameName);
  void AddDataFromText(std::string_view text, std::string_view gameName);

  // -- 3. Contents ------------------------------------------------------------------------------
  const std::vector<SmdBone>& Bones() const { return model_.bones; }
  const std::vector<SmdFrame>& Frames() const { return model_.frames; }
  int FrameCount() const { return static_cast<int>(model_.frames.size()); }
  const std::vector<SmdMesh>& Meshes() const { return model_.meshes; }
  // Every texture name the loaded files use, in order of first use, each once. The actor adds
  // a material for each its library lacks (see IsNoPictureTexture).
  const std::vector<std::string>& TextureNames() const { return textures_; }
  std::vector<SmdAnimation>& Animations() { return animations_; }
  const std::vector<SmdAnimation>& Animations() const { return animations_; }
  // The first animation whose frame range holds `frame`, or nullptr: the name the game reads
  // as the actor's current animation.
  const SmdAnimation* AnimationAt(int frame) const;

  // -- 4. Posing --------------------------------------------------------------------------------
  // One skin matrix per bone (smd_pose.h): a vertex of bone b drawn at frame f is
  // skin[b] * vertex. The two-frame form blends a fraction t from frame a to frame b.
  // Frame numbers outside 0..FrameCount()-1 throw std::out_of_range.
  std::vector<glm::mat4> SkinMatrices(int frame) const;
  std::vector<glm::mat4> SkinMatrices(int frameA, int frameB, float t) const;
  // Every mesh posed with the given skin matrices, one SmdPosedMesh per mesh of Meshes().
  std::vector<SmdPosedMesh> PoseMeshes(const std::vector<glm::mat4>& skin) const;

 private:
  void Replace(SmdModel model, std::string_view gameName);
  void Append(SmdModel added, std::string_view gameName);
  const SmdFrame& FrameAt(int frame) const;

  SmdModel model_;
  std::vector<glm::mat4> inverseReference_;  // inverses of frame 0's absolute transforms
  std::unordered_map<std::string, int> boneByName_;
  std::vector<std::string> textures_;
  std::vector<SmdAnimation> animations_;
};

// -- 5. IsNoPictureTexture ----------------------------------------------------------------------
// "null.bmp" (in any letter case, as file names on the original system) names a material with
// no image.
bool IsNoPictureTexture(std::string_view textureName);
