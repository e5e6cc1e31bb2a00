// gl_actor.cpp - loading, playing and drawing a skeletal actor.
#include "gl_actor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "gl_mesh_arrays.h"
#include "smd_pose.h"

namespace scene {

// -- 3. Loading ---------------------------------------------------------------------------------
// The files are read into a copy of the actor's data, so a file that parses but names a
// missing texture leaves the actor untouched.
void TGLActor::LoadFromFile(const std::string& name) {
  SmdActorData next;
  next.LoadFromFile(name);
  Load(std::move(next), true);
}

void TGLActor::AddDataFromFile(const std::string& name) {
  SmdActorData next = data_;
  next.AddDataFromFile(name);
  Load(std::move(next), false);
}

void TGLActor::LoadFromText(std::string_view text, const std::string& name) {
  SmdActorData next;
  next.LoadFromText(text, name);
  Load(std::move(next), true);
}

void TGLActor::AddDataFromText(std::string_view text, const std::string& name) {
  SmdActorData next = data_;
  next.AddDataFromText(text, name);
  Load(std::move(next), false);
}

void TGLActor::AddTextureMaterials(const std::vector<std::string>& textures) {
  if (MaterialLibrary == nullptr) return;
  for (const std::string& texture : textures) {
    if (MaterialLibrary->LibMaterialByName(texture) != nullptr) continue;
    if (!IsNoPictureTexture(texture)) {
      MaterialLibrary->AddTextureMaterial(texture, texture);
      continue;
    }
    // The same settings as a texture material, only without a picture: it draws in its
    // colour, and the game's quality settings reach it like every other gun material.
    MaterialLibrary->AddTextureMaterial(texture);
  }
}

// Shared vertices.
//
// A model file lists every triangle with its own three vertices, so a vertex shared by six
// triangles of a smooth surface is written six times over: the launcher's three parts list
// 4,320 vertices, of which 1,754 differ. The actor skins every vertex it draws on every frame
// the pose moves, and the rasterizer transforms every vertex it is handed, so the parts keep
// each different vertex once (equal to the bit in place, normal, texture coordinate and
// bone) and draw their triangles through a list of indices in the file's order. A vertex
// skinned once gives exactly what it gave each time it was skinned as a copy, so the
// triangles land on the same pixels; there are only fewer of them to pose.
namespace {
struct TVertexKey {
  std::array<std::uint32_t, 9> bits;
  bool operator==(const TVertexKey&) const = default;
};
struct TVertexKeyHash {
  std::size_t operator()(const TVertexKey& key) const {
    std::size_t h = 1469598103934665603ull;
    for (const std::uint32_t word : key.bits) h = (h ^ word) * 1099511628211ull;
    return h;
  }
};
TVertexKey KeyOf(const SmdVertex& v) {
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  return {{bits(v.position.x), bits(v.position.y), bits(v.position.z), bits(v.normal.x),
           bits(v.normal.y), bits(v.normal.z), bits(v.texCoord.x), bits(v.texCoord.y),
           static_cast<std::uint32_t>(v.bone)}};
}
}  // namespace

void ShareVertices(std::span<const SmdVertex> vertices, std::vector<SmdVertex>& distinct,
                   std::vector<std::uint32_t>& indices) {
  std::unordered_map<TVertexKey, std::uint32_t, TVertexKeyHash> seen;
  seen.reserve(vertices.size());
  distinct.clear();
  indices.clear();
  indices.reserve(vertices.size());
  for (const SmdVertex& vertex : vertices) {
    const auto next = static_cast<std::uint32_t>(distinct.size());
    const auto [at, added] = seen.try_emplace(KeyOf(vertex), next);
    if (added) distinct.push_back(vertex);
    indices.push_back(at->second);
  }
}

void TGLActor::Load(SmdActorData next, bool replace) {
  AddTextureMaterials(next.TextureNames());
  const bool fresh = replace || data_.FrameCount() == 0;
  data_ = std::move(next);

  // Every load appends exactly one animation to the data's list, last.
  if (replace) animations_.clear();
  const SmdAnimation& added = data_.Animations().back();
  animations_.push_back(TActorAnimation{added.name, added.startFrame, added.endFrame});

  std::vector<TPart> parts;
  parts.reserve(data_.Meshes().size());
  for (const SmdMesh& mesh : data_.Meshes()) {
    TPart& part = parts.emplace_back();
    part.material.LibMaterialName = mesh.texture;
    ShareVertices(mesh.vertices, part.distinct, part.indices);
    part.texCoords.reserve(part.distinct.size());
    for (const SmdVertex& vertex : part.distinct) part.texCoords.push_back(vertex.texCoord);
  }
  parts_ = std::move(parts);

  // Parents before children, whatever order the file lists the bones in (the reader has
  // refused parent loops).
  const std::vector<SmdBone>& bones = data_.Bones();
  boneOrder_.clear();
  std::vector<bool> placed(bones.size(), false);
  std::vector<int> chain;
  for (std::size_t start = 0; start < bones.size(); ++start) {
    chain.clear();
    for (int bone = static_cast<int>(start); bone >= 0 && !placed[static_cast<std::size_t>(bone)];
         bone = bones[static_cast<std::size_t>(bone)].parent) {
      chain.push_back(bone);
      placed[static_cast<std::size_t>(bone)] = true;
    }
    boneOrder_.insert(boneOrder_.end(), chain.rbegin(), chain.rend());
  }
  inverseReference_ = InverseTransforms(AbsoluteBoneTransforms(bones, data_.Frames()[0]));
  if (blendSource_.size() != bones.size()) {
    blending_ = false;  // a blend from another skeleton's pose cannot go on
    blendSource_.assign(bones.size(), TBonePose{});
  }
  bonePoses_.assign(bones.size(), TBonePose{});
  absolute_.assign(bones.size(), glm::mat4(1.0f));
  skin_.assign(bones.size(), glm::mat4(1.0f));
  boneBoxes_.assign(bones.size(), TDepthBounds::Nowhere());
  for (const TPart& part : parts_) {
    for (const SmdVertex& vertex : part.distinct) {
      // A vertex of no bone is refused when the pose is skinned.
      if (vertex.bone >= 0 && static_cast<std::size_t>(vertex.bone) < bones.size()) {
        boneBoxes_[static_cast<std::size_t>(vertex.bone)].Include(vertex.position);
      }
    }
  }

  if (fresh) {
    startFrame_ = animations_.back().StartFrame;
    endFrame_ = animations_.back().EndFrame;
    currentFrame_ = startFrame_;
    frameDelta_ = 0.0;
    blending_ = false;
  }
  ++dataStamp_;
}

// -- 4. Animation -------------------------------------------------------------------------------
TActorAnimation& TGLActor::Animations(int index) {
  if (index < 0 || index >= AnimationCount())
    throw std::out_of_range("Animation index out of range");
  return animations_[static_cast<std::size_t>(index)];
}

const TActorAnimation& TGLActor::Animations(int index) const {
  if (index < 0 || index >= AnimationCount())
    throw std::out_of_range("Animation index out of range");
  return animations_[static_cast<std::size_t>(index)];
}

void TGLActor::SwitchToAnimation(int index, bool smooth) {
  if (index < 0 || index >= AnimationCount()) return;
  const TActorAnimation& animation = animations_[static_cast<std::size_t>(index)];
  if (!smooth) {
    startFrame_ = animation.StartFrame;
    endFrame_ = animation.EndFrame;
    currentFrame_ = animation.StartFrame;
    frameDelta_ = 0.0;
    blending_ = false;
    return;
  }
  // The pose on screen now is where the blend starts (itself perhaps a blend).
  ComputeBonePoses();
  blendSource_ = bonePoses_;
  blendFrom_ = frameDelta_;
  targetStart_ = animation.StartFrame;
  targetEnd_ = animation.EndFrame;
  blending_ = true;
  ++blendStamp_;
}

std::string TGLActor::CurrentAnimation() const {
  for (const TActorAnimation& animation : animations_) {
    if (currentFrame_ >= animation.StartFrame && currentFrame_ <= animation.EndFrame) {
      return animation.Name;
    }
  }
  return {};
}

int TGLActor::NextFrame() const {
  const int s = startFrame_;
  const int e = endFrame_;
  const int c = currentFrame_;
  const bool inside = c >= s && c <= e;
  switch (AnimationMode) {
    case aamNone:
      return c;
    case aamPlayOnce:
      return inside ? std::min(c + 1, e) : s;
    case aamLoop:
      return inside && c < e ? c + 1 : s;
    case aamLoopBackward:
      return inside && c > s ? c - 1 : e;
    case aamBounceForward:
      return !inside ? s : (c < e ? c + 1 : std::max(c - 1, s));
    case aamBounceBackward:
      return !inside ? e : (c > s ? c - 1 : std::min(c + 1, e));
  }
  return c;
}

bool TGLActor::LandedOnPassEnd() const {
  switch (AnimationMode) {
    case aamPlayOnce:
    case aamLoop:
    case aamBounceForward:
      return currentFrame_ == endFrame_;
    case aamLoopBackward:
    case aamBounceBackward:
      return currentFrame_ == startFrame_;
    case aamNone:
      break;
  }
  return false;
}

void TGLActor::DoProgress(const TProgressTimes& times) {
  const std::weak_ptr<void> alive = LifeToken();
  Advance(times.deltaTime * 1000.0);
  if (alive.expired()) return;
  TGLMaterialObject::DoProgress(times);
}

// The elapsed time is spent frame by frame: each frame step happens at the moment the
// fraction reaches 1, with the fraction at 0, so a handler called from the step (and a smooth
// switch it asks for) sees the pose of exactly the frame just reached; only the time left
// after the step counts toward the next frame, at the Interval in force then.
void TGLActor::Advance(double milliseconds) {
  if (!(milliseconds > 0.0) || data_.FrameCount() == 0) return;
  double remaining = milliseconds;
  for (int steps = 0; steps < kMaxStepsPerProgress; ++steps) {
    const double interval = std::max(Interval, 1);
    const double toNext = (1.0 - frameDelta_) * interval;
    if (remaining < toNext) {
      frameDelta_ += remaining / interval;
      return;
    }
    remaining -= toNext;
    frameDelta_ = 0.0;
    if (!Step()) return;
  }
}

bool TGLActor::Step() {
  if (blending_) {
    blending_ = false;
    startFrame_ = targetStart_;
    endFrame_ = targetEnd_;
    currentFrame_ = targetStart_;
  } else {
    const int next = NextFrame();
    if (next == currentFrame_) return true;  // nothing moves: no pass ends (play once, stopped)
    currentFrame_ = next;
  }
  if (!LandedOnPassEnd()) return true;
  if (AnimationMode == aamBounceForward) {
    AnimationMode = aamBounceBackward;
  } else if (AnimationMode == aamBounceBackward) {
    AnimationMode = aamBounceForward;
  }
  if (!OnEndFrameReached) return true;
  // The handler may replace itself or free the actor: call a copy, touch nothing afterwards.
  const std::weak_ptr<void> alive = LifeToken();
  const std::function<void(TGLActor&)> handler = OnEndFrameReached;
  handler(*this);
  return !alive.expired();
}

// -- 5. Drawing ---------------------------------------------------------------------------------
// Posing without allocating. smd_pose.h explains the skinning: every bone's local pose is
// blended (positions mixed, rotations slerped), the chain composed parent first, and each
// skin matrix is absolute(pose) * inverse(absolute(reference)). SmdActorData::SkinMatrices
// computes the same but returns fresh vectors; drawing runs every frame, so the actor keeps
// its own buffers (bone poses, absolute and skin matrices, skinned vertices) sized at load,
// and re-skins only when the pose actually changed since the last draw.
namespace {
glm::vec3 Mixed(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
}  // namespace

int TGLActor::ClampedFrame(int frame) const { return std::clamp(frame, 0, FrameCount() - 1); }

TGLActor::TPoseKey TGLActor::CurrentPoseKey() const {
  if (blending_) return TPoseKey{-1, targetStart_, frameDelta_, true, blendStamp_, dataStamp_};
  return TPoseKey{currentFrame_, NextFrame(), frameDelta_, false, 0, dataStamp_};
}

void TGLActor::ComputeBonePoses() {
  if (FrameCount() == 0) return;
  const std::vector<SmdFrame>& frames = data_.Frames();
  const auto framePose = [&](int frame, std::size_t bone) {
    const SmdBonePose& pose = frames[static_cast<std::size_t>(ClampedFrame(frame))][bone];
    return TBonePose{pose.position, SmdRotation(pose.rotation)};
  };
  int fromFrame = currentFrame_;
  int toFrame = NextFrame();
  float t = static_cast<float>(frameDelta_);
  if (blending_) {
    // The blend runs over what is left of the frame in progress when it was asked for.
    toFrame = targetStart_;
    const double span = 1.0 - blendFrom_;
    t = span > 1e-9 ? static_cast<float>((frameDelta_ - blendFrom_) / span) : 1.0f;
  }
  for (std::size_t bone = 0; bone < bonePoses_.size(); ++bone) {
    const TBonePose from = blending_ ? blendSource_[bone] : framePose(fromFrame, bone);
    if (!(t > 0.0f)) {
      bonePoses_[bone] = from;
      continue;
    }
    const TBonePose to = framePose(toFrame, bone);
    if (t >= 1.0f) {
      bonePoses_[bone] = to;
      continue;
    }
    // glm's slerp flips one end when their dot product is negative: the shorter arc.
    bonePoses_[bone] =
        TBonePose{Mixed(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t)};
  }
}

void TGLActor::UpdatePose() {
  const TPoseKey key = CurrentPoseKey();
  if (key == posed_ || FrameCount() == 0) return;
  ComputeBonePoses();
  const std::vector<SmdBone>& bones = data_.Bones();
  for (const int bone : boneOrder_) {
    const auto b = static_cast<std::size_t>(bone);
    const glm::mat4 local = SmdLocalTransform(bonePoses_[b].position, bonePoses_[b].rotation);
    const int parent = bones[b].parent;
    absolute_[b] = parent < 0 ? local : absolute_[static_cast<std::size_t>(parent)] * local;
  }
  for (std::size_t b = 0; b < skin_.size(); ++b) skin_[b] = absolute_[b] * inverseReference_[b];
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    SkinPositions(parts_[i].distinct, skin_, parts_[i].positions);
  }
  posed_ = key;
  normalsPosed_ = false;
}

// Skinning a normal costs nearly what skinning its position does, and most draws read none
// (the launcher is drawn unlit with plain textures), so the normals follow the pose only
// when a draw or a caller asks for them.
void TGLActor::PoseNormals() {
  UpdatePose();
  if (normalsPosed_ || FrameCount() == 0) return;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    SkinNormals(parts_[i].distinct, skin_, parts_[i].normals);
  }
  normalsPosed_ = true;
}

const std::string& TGLActor::PartTexture(int part) const {
  if (part < 0 || part >= PartCount()) throw std::out_of_range("Part index out of range");
  return parts_[static_cast<std::size_t>(part)].material.LibMaterialName;
}

std::span<const glm::vec3> TGLActor::PosedPositions(int part) {
  if (part < 0 || part >= PartCount()) throw std::out_of_range("Part index out of range");
  UpdatePose();
  return parts_[static_cast<std::size_t>(part)].positions;
}

std::span<const glm::vec3> TGLActor::PosedNormals(int part) {
  if (part < 0 || part >= PartCount()) throw std::out_of_range("Part index out of range");
  PoseNormals();
  return parts_[static_cast<std::size_t>(part)].normals;
}

std::span<const glm::vec2> TGLActor::PartTexCoords(int part) const {
  if (part < 0 || part >= PartCount()) throw std::out_of_range("Part index out of range");
  return parts_[static_cast<std::size_t>(part)].texCoords;
}

std::span<const std::uint32_t> TGLActor::PartIndices(int part) const {
  if (part < 0 || part >= PartCount()) throw std::out_of_range("Part index out of range");
  return parts_[static_cast<std::size_t>(part)].indices;
}

bool TGLActor::PartCullsBackFaces(int part) const {
  if (part < 0 || part >= PartCount()) throw std::out_of_range("Part index out of range");
  return parts_[static_cast<std::size_t>(part)].closed.value_or(false);
}

const TGLLibMaterial* TGLActor::PartLibMaterial(const TPart& part) const {
  if (MaterialLibrary == nullptr) return nullptr;
  return MaterialLibrary->LibMaterialByName(part.material.LibMaterialName);
}

TRenderCategory TGLActor::RenderCategory() const {
  for (const TPart& part : parts_) {
    const TGLLibMaterial* lib = PartLibMaterial(part);
    const bool transparent =
        lib != nullptr ? lib->Material.IsTransparent() : Material.IsTransparent();
    if (transparent) return rcTransparent;
  }
  return parts_.empty() ? rcNone : rcOpaque;
}

void TGLActor::Draw(TRenderContext& ctx) {
  UpdatePose();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    TPart& part = parts_[i];
    const bool ownMaterial = PartLibMaterial(part) != nullptr;
    part.material.MaterialLibrary = MaterialLibrary;
    const TAppliedMaterial applied(ctx, ownMaterial ? part.material : Material);
    DrawPart(ctx, i);
  }
}

void TGLActor::BuildList(TRenderContext& ctx) {
  UpdatePose();
  for (std::size_t i = 0; i < parts_.size(); ++i) DrawPart(ctx, i);
}

// Each bone carries its vertices by one matrix (skin_: from the reference pose to the pose),
// which keeps a point between others between them; so the eight corners of the bone's box
// in the reference pose, carried the same way, hold all of its posed vertices: a
// few dozen corners for the launcher's seven bones instead of its 1,754 vertices every
// frame. Rounding may put a vertex a hair outside; the footprint's pixel of margin holds it.
TDepthBounds TGLActor::DepthBounds() const {
  TDepthBounds bounds = TDepthBounds::Nowhere();
  const bool posed = std::any_of(parts_.begin(), parts_.end(),
                                 [](const TPart& part) { return !part.positions.empty(); });
  if (!posed) return bounds;
  for (std::size_t b = 0; b < boneBoxes_.size(); ++b) {
    const TDepthBounds& box = boneBoxes_[b];
    if (box.Kind != TDepthBounds::dbBox) continue;
    for (int i = 0; i < 8; ++i) {
      bounds.Include(glm::vec3(skin_[b] * glm::vec4(BoxCorner(box.Min, box.Max, i), 1.0f)));
    }
  }
  return bounds;
}

void TGLActor::DrawPart(const TRenderContext& ctx, std::size_t index) {
  TPart& part = parts_[index];
  if (!part.closed) part.closed = IsClosedSurface(data_.Meshes()[index]);
  std::span<const glm::vec3> normals;
  if (ctx.NormalsUsed) {
    PoseNormals();
    normals = part.normals;
  }
  DrawMeshArrays(ctx,
                 TMeshArrays{part.positions, normals, part.texCoords, part.indices, *part.closed});
}

}  // namespace scene
