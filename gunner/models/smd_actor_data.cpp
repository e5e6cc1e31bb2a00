// smd_actor_data.cpp - a model file and the files added to it, joined into one skeleton.
// Each call reads and checks the whole file before it changes anything.
#include "smd_actor_data.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include <glm/mat3x3.hpp>

namespace {

// Cuts at the first dot anywhere in the path, folders included, so "v1.2\idle.smd" gives "v1"; a
// name without a dot is kept whole.
std::string AnimationName(std::string_view gameName) { return std::string(gameName.substr(0, gameName.find('.'))); }

// Gives the parent by name because two files may number the same bone differently. The result is
// both compared and shown in messages. The index must belong to the same `bones` list.
std::string ParentText(const std::vector<SmdBone>& bones, const SmdBone& bone) {
  return bone.parent < 0 ? "no parent" : "parent \"" + bones[static_cast<std::size_t>(bone.parent)].name + "\"";
}

[[noreturn]] void FailAt(std::string_view gameName, std::size_t line, const std::string& what) {
  throw ModelFormatError(FileBaseName(gameName) + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

// The file is read and parsed while the argument is built, so a read or format error leaves before
// any member is touched.
void SmdActorData::LoadFromFile(std::string_view gameName) { Replace(ReadSmdFile(gameName), gameName); }

void SmdActorData::AddDataFromFile(std::string_view gameName) { Append(ReadSmdFile(gameName), gameName); }

void SmdActorData::LoadFromText(std::string_view text, std::string_view gameName) {
  Replace(ParseSmd(text, gameName), gameName);
}

void SmdActorData::AddDataFromText(std::string_view text, std::string_view gameName) {
  Append(ParseSmd(text, gameName), gameName);
}

// Needs at least one frame, since frame 0 becomes the reference pose. Everything derived from
// `model` is built in locals first, because the move into `model_` empties it.
void SmdActorData::Replace(SmdModel model, std::string_view gameName) {
  std::vector<glm::mat4> inverseReference = InverseTransforms(AbsoluteBoneTransforms(model.bones, model.frames[0]));
  std::unordered_map<std::string, int> boneByName;
  for (std::size_t i = 0; i < model.bones.size(); ++i) boneByName.emplace(model.bones[i].name, static_cast<int>(i));
  std::vector<std::string> textures;
  for (const SmdMesh& mesh : model.meshes) textures.push_back(mesh.texture);  // already once each, in order
  const int lastFrame = static_cast<int>(model.frames.size()) - 1;

  model_ = std::move(model);
  inverseReference_ = std::move(inverseReference);
  boneByName_ = std::move(boneByName);
  textures_ = std::move(textures);
  animations_.assign(1, SmdAnimation{AnimationName(gameName), 0, lastFrame});
}

void SmdActorData::Append(SmdModel added, std::string_view gameName) {
  if (model_.bones.empty()) {
    // Replace resets the animation list to its own single entry, so existing entries are set aside
    // and put back in front of the new one.
    std::vector<SmdAnimation> earlier = std::move(animations_);
    Replace(std::move(added), gameName);
    animations_.insert(animations_.begin(), earlier.begin(), earlier.end());
    return;
  }

  // The added file's bones by the model's numbering; names are what the files share.
  std::vector<int> toModel(added.bones.size());
  // Maps each bone of the file to its model index and refuses the file if a bone is unknown or
  // hangs from a differently named parent.
  for (std::size_t i = 0; i < added.bones.size(); ++i) {
    const SmdBone& bone = added.bones[i];
    const auto found = boneByName_.find(bone.name);
    if (found == boneByName_.end())
      FailAt(gameName, bone.line, "bone \"" + bone.name + "\" is not in the model's skeleton");
    const SmdBone& modelBone = model_.bones[static_cast<std::size_t>(found->second)];
    const std::string here = ParentText(added.bones, bone);
    const std::string there = ParentText(model_.bones, modelBone);
    if (here != there)
      FailAt(gameName, bone.line, "bone \"" + bone.name + "\" has " + here + " here but " + there + " in the model");
    toModel[i] = found->second;
  }

  // Frames are stored for every model bone, so the file's few bones may stand for many poses.
  const std::size_t boneCount = model_.bones.size();
  // Counts the model's bones, not the file's: with 128 bones the limit of 4194304 poses allows
  // 32768 frames in all, old and new together.
  if ((model_.frames.size() + added.frames.size()) * boneCount > kSmdMaxFramePoses)
    throw ModelFormatError(FileBaseName(gameName) + ": too many frames for the model's " + std::to_string(boneCount) +
                           " bones");
  std::vector<SmdFrame> frames;
  frames.reserve(added.frames.size());
  for (const SmdFrame& source : added.frames) {
    // Each new frame starts as a copy of the reference pose, then the listed bones are
    // overwritten. If the file's bone 1 is model bone 5, source[1] lands in frame[5].
    SmdFrame& frame = frames.emplace_back(model_.frames[0]);
    for (std::size_t i = 0; i < source.size(); ++i) frame[static_cast<std::size_t>(toModel[i])] = source[i];
  }

  // The file's vertices sit at its own first frame; carry each through its bone from there to
  // the model's reference pose. Where both poses agree the vertex is kept exactly as read.
  const std::vector<glm::mat4> modelReference = AbsoluteBoneTransforms(model_.bones, model_.frames[0]);
  const std::vector<glm::mat4> addedReference = AbsoluteBoneTransforms(added.bones, added.frames[0]);
  std::vector<glm::mat4> rebase(added.bones.size());
  std::vector<bool> unchanged(added.bones.size());
  for (std::size_t i = 0; i < added.bones.size(); ++i) {
    const glm::mat4& target = modelReference[static_cast<std::size_t>(toModel[i])];
    // The comparison is exact. A matrix times its own inverse may miss the identity by rounding,
    // so equal poses skip the product altogether.
    unchanged[i] = target == addedReference[i];
    // Out of the file's pose, into the model's: with unrotated bones at x=2 in the file and x=5 in
    // the model, a vertex at x=3 moves to x=6.
    rebase[i] = target * glm::inverse(addedReference[i]);
  }
  for (SmdMesh& mesh : added.meshes)
    for (SmdVertex& vertex : mesh.vertices) {
      const auto bone = static_cast<std::size_t>(vertex.bone);
      if (!unchanged[bone]) {
        vertex.position = glm::vec3(rebase[bone] * glm::vec4(vertex.position, 1.0f));
        // The 3x3 part leaves out the translation, which must not affect a direction.
        vertex.normal = glm::mat3(rebase[bone]) * vertex.normal;
      }
      // Renumbered last, because `unchanged` and `rebase` are indexed by the file's own bone
      // numbers.
      vertex.bone = toModel[bone];
    }

  // Everything is checked: join the file in.
  const int firstFrame = FrameCount();
  // `firstFrame` was taken before this insert, while the count still equalled the index of the
  // first new frame.
  model_.frames.insert(model_.frames.end(), std::make_move_iterator(frames.begin()),
                       std::make_move_iterator(frames.end()));
  for (SmdMesh& mesh : added.meshes) {
    // Texture names are matched exactly, so names differing only in letter case get separate
    // meshes.
    const auto same = std::find_if(model_.meshes.begin(), model_.meshes.end(),
                                   [&](const SmdMesh& existing) { return existing.texture == mesh.texture; });
    if (same != model_.meshes.end()) {
      same->vertices.insert(same->vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    } else {
      // The name is copied before the mesh is moved from on the next line.
      textures_.push_back(mesh.texture);  // meshes and texture names share one first-use order
      model_.meshes.push_back(std::move(mesh));
    }
  }
  // FrameCount() now includes the new frames: 10 frames added to 30 give the range 30 to 39.
  animations_.push_back(SmdAnimation{AnimationName(gameName), firstFrame, FrameCount() - 1});
}

// The pointer refers into `animations_`, so loading another file or changing the list can leave it
// dangling.
const SmdAnimation* SmdActorData::AnimationAt(int frame) const {
  for (const SmdAnimation& animation : animations_)
    if (frame >= animation.startFrame && frame <= animation.endFrame) return &animation;
  return nullptr;
}

// Both SkinMatrices forms fetch frames through here; with no model loaded the count is 0 and every
// number throws.
const SmdFrame& SmdActorData::FrameAt(int frame) const {
  if (frame < 0 || frame >= FrameCount()) throw std::out_of_range("frame " + std::to_string(frame) + " out of range");
  return model_.frames[static_cast<std::size_t>(frame)];
}

std::vector<glm::mat4> SmdActorData::SkinMatrices(int frame) const {
  // The leading :: picks the free function, which the member of the same name would otherwise
  // hide.
  return ::SkinMatrices(AbsoluteBoneTransforms(model_.bones, FrameAt(frame)), inverseReference_);
}

std::vector<glm::mat4> SmdActorData::SkinMatrices(int frameA, int frameB, float t) const {
  // Both frame numbers are checked even when `t` selects just one of them.
  return ::SkinMatrices(InterpolatedBoneTransforms(model_.bones, FrameAt(frameA), FrameAt(frameB), t),
                        inverseReference_);
}

// `skin` is indexed by model bone number, which added vertices also carry after Append. A vertex
// whose bone lies beyond its end makes SkinVertices throw std::out_of_range.
std::vector<SmdPosedMesh> SmdActorData::PoseMeshes(const std::vector<glm::mat4>& skin) const {
  std::vector<SmdPosedMesh> posed(model_.meshes.size());
  for (std::size_t i = 0; i < model_.meshes.size(); ++i)
    SkinVertices(model_.meshes[i].vertices, skin, posed[i].positions, posed[i].normals);
  return posed;
}

bool IsNoPictureTexture(std::string_view textureName) {
  constexpr std::string_view kNoPicture = "null.bmp";
  // Passing both end iterators makes a length difference a mismatch: "NULL.BMP" matches,
  // "null.bmp2" does not.
  return std::equal(textureName.begin(), textureName.end(), kNoPicture.begin(), kNoPicture.end(), [](char a, char b) {
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}
