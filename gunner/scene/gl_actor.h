// gl_actor.h - an animated skeletal model read from studio model (SMD) files.
//
// Index
//   1. TActorAnimationMode, TActorAnimation - how frames advance; a named run of frames
//   2. Timing (essay)                        - frame steps, passes, switches, Interval
//   3. TGLActor: loading                     - model file, added files, texture materials
//   4. TGLActor: animation                   - the list, switching, current frame and name
//   5. TGLActor: drawing                     - per-part materials, skinned vertex arrays of
//                                              shared vertices (ShareVertices)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gl_scene_object.h"
#include "smd_actor_data.h"

namespace scene {

// Keeps each different vertex of a triangle list once (equal to the bit in every field), in
// order of first use, and lists three indices into them per triangle in the list's order.
void ShareVertices(std::span<const SmdVertex> vertices, std::vector<SmdVertex>& distinct,
                   std::vector<std::uint32_t>& indices);

// -- 1. TActorAnimationMode, TActorAnimation ----------------------------------------------------
enum TActorAnimationMode : std::uint8_t {
  aamNone,            // frames do not advance (a smooth switch still completes)
  aamPlayOnce,        // StartFrame to EndFrame, then stays on EndFrame
  aamLoop,            // StartFrame to EndFrame, then StartFrame again
  aamBounceForward,   // up to EndFrame, then the mode becomes aamBounceBackward
  aamBounceBackward,  // down to StartFrame, then the mode becomes aamBounceForward
  aamLoopBackward     // EndFrame down to StartFrame, then EndFrame again
};

// Frames StartFrame..EndFrame (inclusive) of the actor's frame list. The name starts as the
// path of the file that brought the frames, up to its first "." ("models\idle.smd" ->
// "models\idle"); the game renames it.
struct TActorAnimation {
  std::string Name;
  int StartFrame = 0;
  int EndFrame = 0;
};

// -- 2. Timing ----------------------------------------------------------------------------------
// The actor plays the frame range [StartFrame(), EndFrame()] chosen by the last switch. Time
// comes from the cadencer's progress pass (DoProgress): it is counted as a fraction of the
// way from the current frame to the next one, Interval milliseconds per frame. When the
// fraction reaches 1 a frame step happens and the leftover time carries on into the next
// frame, so a long step may take several frame steps at once (events fire for each). Between
// steps the drawn pose is interpolated linearly from the current frame toward the next one
// (bone positions mixed, rotations slerped: smd_pose.h).
//
// - Loop: after EndFrame comes StartFrame; the interpolation from EndFrame runs toward
//   StartFrame, so a loop wraps without a jump.
// - OnEndFrameReached fires at the step that lands on the pass's last frame (EndFrame; for the
//   backward modes StartFrame): once per pass in aamLoop. A handler that switches smoothly
//   there gets the whole next Interval for the blend, and the pass never wraps back to its
//   own first frame (the launcher's "fire" ends with the rocket gone; wrapping would fly it
//   back into the tube before "reload" begins).
// - Immediate switch to n: CurrentFrame() becomes n's StartFrame at once, the fraction 0.
// - Smooth switch to n: nothing changes at once (CurrentAnimation() still names the old
//   animation). The pose being shown is kept and, from then until the next frame step, the
//   drawing blends from it toward n's StartFrame; at that step (at most one Interval later)
//   CurrentFrame() becomes n's StartFrame, the pose is exactly that frame, and playing goes
//   on in n. Switched from OnEndFrameReached (the moment of a step) the blend lasts exactly
//   one Interval.
// - Interval is read at every step: a change applies to the frame in progress from the
//   reached fraction on (the pose does not jump). An Interval below 1 counts as 1 ms.
// - One progress pass takes at most kMaxStepsPerProgress frame steps; time beyond them (a
//   stall of many seconds) is dropped.
// - An index outside the animation list is ignored by both switches.

// -- 3..5. TGLActor -----------------------------------------------------------------------------
class TGLActor : public TGLMaterialObject {
 public:
  TGLMaterialLibrary* MaterialLibrary = nullptr;  // where the parts' texture materials live
  TGLMaterialLibrary* LightmapLibrary = nullptr;  // kept for the designed scene, unused
  TActorAnimationMode AnimationMode = aamNone;
  int Interval = 100;  // milliseconds per frame
  std::function<void(TGLActor& sender)> OnEndFrameReached;

  static constexpr int kMaxStepsPerProgress = 10000;

  // -- 3. Loading -------------------------------------------------------------------------------
  // The model file ("models\blowpipe.smd"): skeleton, frames and mesh parts replaced, the
  // animation list cleared and one animation appended for its frames; the actor then plays
  // that animation from its first frame.
  void LoadFromFile(const std::string& name);
  // A further file: its mesh parts and frames are appended (smd_actor_data.h) and one
  // animation covering exactly its frames is appended. The frame being played is kept.
  void AddDataFromFile(const std::string& name);
  // The same with the file's text in memory; `name` names the animation and labels errors.
  void LoadFromText(std::string_view text, const std::string& name);
  void AddDataFromText(std::string_view text, const std::string& name);
  // Before a load is taken in, every texture name the actor's files use that MaterialLibrary
  // lacks gets a texture material of that name loading that file through the library's search
  // path (TGLMaterialLibrary::AddTextureMaterial); "null.bmp" gets one without a picture.
  // Errors: ModelFileError / ModelFormatError (the reader's "<file>:<line>: <what>"), and
  // EGLImageError "Could not open file: %s" for a missing texture. A failed call leaves the
  // actor as it was; materials added before a missing texture stay in the library.
  const SmdActorData& Data() const { return data_; }
  int FrameCount() const { return data_.FrameCount(); }

  // -- 4. Animation -----------------------------------------------------------------------------
  int AnimationCount() const { return static_cast<int>(animations_.size()); }
  // Throws std::out_of_range outside 0..AnimationCount()-1.
  TActorAnimation& Animations(int index);
  const TActorAnimation& Animations(int index) const;
  void SwitchToAnimation(int index, bool smooth = false);
  // The name of the first animation whose range holds CurrentFrame(), or "".
  std::string CurrentAnimation() const;
  int CurrentFrame() const { return currentFrame_; }
  // The fraction (0 to 1) of the way from the current frame to the next.
  double CurrentFrameDelta() const { return frameDelta_; }
  int StartFrame() const { return startFrame_; }
  int EndFrame() const { return endFrame_; }
  // The frame the current one steps to next (under the current mode and range).
  int NextFrame() const;

  // Advances by the elapsed time (above), then runs the inherited hook (effects, OnProgress).
  void DoProgress(const TProgressTimes& times) override;

  // -- 5. Drawing -------------------------------------------------------------------------------
  // One part per texture name, in order of first use. A part draws with the library material
  // of its texture name from MaterialLibrary, or with the actor's Material when there is none.
  // A part made of closed surfaces (IsClosedSurface, smd_model.h) has its back faces culled;
  // any other part is drawn on both sides.
  int PartCount() const { return static_cast<int>(parts_.size()); }
  const std::string& PartTexture(int part) const;
  // The part's distinct vertices as they are drawn now (skinned to the interpolated pose),
  // in order of first use; PartIndices lists three of them per triangle, in the file's order.
  // Valid until the actor next changes.
  std::span<const glm::vec3> PosedPositions(int part);
  // Their normals and texture coordinates, the triangles, and whether the part's back faces
  // are culled (once it has been drawn).
  std::span<const glm::vec3> PosedNormals(int part);
  std::span<const glm::vec2> PartTexCoords(int part) const;
  std::span<const std::uint32_t> PartIndices(int part) const;
  bool PartCullsBackFaces(int part) const;

  TRenderCategory RenderCategory() const override;
  void Draw(TRenderContext& ctx) override;
  void BuildList(TRenderContext& ctx) override;
  // A box around the vertices of the pose last drawn (each bone's box carried along by it).
  TDepthBounds DepthBounds() const override;

 private:
  struct TBonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct TPart {
    TGLMaterial material;  // a library reference by the part's texture name
    std::vector<SmdVertex> distinct;       // the mesh's vertices, each different one once
    std::vector<std::uint32_t> indices;    // three per triangle, into `distinct`
    std::vector<glm::vec2> texCoords;      // one per distinct vertex
    std::vector<glm::vec3> positions;  // skinned, reused from pose to pose
    std::vector<glm::vec3> normals;
    // Closed surfaces only (IsClosedSurface): back faces are culled. Worked out at the part's
    // first draw, as loading the animation files rebuilds the parts once per file.
    std::optional<bool> closed;
  };
  // What the drawn pose depends on; the skinned arrays are redone only when it changes.
  struct TPoseKey {
    int from = -1;
    int to = -1;
    double fraction = 0.0;
    bool blending = false;
    std::uint64_t blendStamp = 0;
    std::uint64_t dataStamp = 0;
    bool operator==(const TPoseKey&) const = default;
  };

  void Load(SmdActorData next, bool replace);
  void AddTextureMaterials(const std::vector<std::string>& textures);
  void Advance(double milliseconds);
  bool Step();  // false when OnEndFrameReached freed the actor
  bool LandedOnPassEnd() const;
  const TGLLibMaterial* PartLibMaterial(const TPart& part) const;
  void DrawPart(const TRenderContext& ctx, std::size_t index);
  int ClampedFrame(int frame) const;
  TPoseKey CurrentPoseKey() const;
  void ComputeBonePoses();
  void UpdatePose();

  SmdActorData data_;
  std::vector<TActorAnimation> animations_;
  std::vector<TPart> parts_;

  // Playing state (see Timing).
  int currentFrame_ = 0;
  int startFrame_ = 0;
  int endFrame_ = 0;
  double frameDelta_ = 0.0;
  bool blending_ = false;  // a smooth switch waits for the next frame step
  int targetStart_ = 0;
  int targetEnd_ = 0;
  double blendFrom_ = 0.0;  // frameDelta_ when the smooth switch was asked for
  std::uint64_t blendStamp_ = 0;
  std::uint64_t dataStamp_ = 0;

  // Posing buffers, sized at load and reused for every pose.
  std::vector<int> boneOrder_;  // parents before children
  std::vector<glm::mat4> inverseReference_;
  std::vector<TBonePose> bonePoses_;
  std::vector<TBonePose> blendSource_;
  std::vector<glm::mat4> absolute_;
  std::vector<glm::mat4> skin_;
  std::vector<TDepthBounds> boneBoxes_;  // by bone: its vertices' box in the reference pose
  TPoseKey posed_;
  // The parts' normals are skinned only when asked for (PoseNormals): false once the
  // positions have moved on without them.
  bool normalsPosed_ = false;
  void PoseNormals();
};

}  // namespace scene
