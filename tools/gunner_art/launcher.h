// launcher.h - the gunner's shoulder launcher: skeleton, meshes, animations and textures.
//
// Index
//   1. Skeleton    - the bones shared by all seven model files
//   2. Model files - the tube, the hand and the rocket at the reference pose
//   3. Animations  - idle, fidget, fire and reload key frames
//   4. Textures    - the pictures the model files name
//
// Model space (before the actor's scale of 0.001): x toward the LEFT of the screen, y back
// toward the viewer, z up; the eye sits at the origin looking along -y. The tube lies at
// the lower right of the view, x ≈ -125, z ≈ -55, and points forward along -y.
#pragma once

#include <string>
#include <vector>

#include "picture.h"
#include "smd_writer.h"

namespace gunart {

// ---- 1. Skeleton -----------------------------------------------------------------------

enum LauncherBone : int {
  kRootBone,     // "root": the whole weapon, breathing
  kTubeBone,     // "tube": pivots near the shoulder; kick and lowering
  kGripBone,     // "grip": the pistol grip under the tube
  kForearmBone,  // "forearm_r": the sleeve, from the wrist down out of view
  kHandBone,     // "hand_r": palm, thumb and glove cuff
  kFingersBone,  // "fingers_r": the four fingers round the grip and trigger
  kRocketBone,   // "rocket": the round in the muzzle; flies off, slides back in
};
const std::vector<SmdJoint>& LauncherSkeleton();

// ---- 2. Model files --------------------------------------------------------------------

// Texture file names used by the model files' triangles.
inline constexpr const char* kTubeTexture = "blowpipe.bmp";
inline constexpr const char* kHandTexture = "hand.bmp";
inline constexpr const char* kRocketTexture = "rocket.bmp";

std::string LauncherTubeFile();    // "blowpipe.smd"
std::string LauncherHandFile();    // "rpg_hand.smd"
std::string LauncherRocketFile();  // "rpg_rocket.smd"

// ---- 3. Animations ---------------------------------------------------------------------

enum class LauncherAnimation { kIdle, kFidget, kFire, kReload };
// Key frames only (an empty triangles block).
std::string LauncherAnimationFile(LauncherAnimation animation);
std::vector<SmdPose> LauncherAnimationFrames(LauncherAnimation animation);

// ---- 4. Textures -----------------------------------------------------------------------

Picture LauncherTubeTexture();    // blowpipe.bmp, 512 × 512
Picture LauncherHandTexture();    // hand.bmp, 256 × 256
Picture LauncherRocketTexture();  // rocket.bmp, 256 × 256

}  // namespace gunart
