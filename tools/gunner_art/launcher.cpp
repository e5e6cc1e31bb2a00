// launcher.cpp - the shoulder launcher.
//
// The launcher is built in model space as the viewer sees it (x to the screen's left, y
// back toward the eye, z up), bone by bone, with every bone's reference pose a pure
// translation. Each part is skinned rigidly to one bone, so a moving part is a separate
// piece: the rocket can leave the muzzle, the fingers can open off the grip.
//
// The actor draws unlit, so the pictures carry the light (see atlas.h): round parts take
// their way round from the picture's width, and the painter lights each column by the
// direction that column faces on the part; box faces map onto brightness swatches.
#include "launcher.h"

#include <cmath>

#include "atlas.h"
#include "mesh.h"
#include "noise.h"
#include "stencil.h"

namespace gunart {

namespace {

// ---- Layout ----------------------------------------------------------------------------

constexpr float kTubeX = -125.0f, kTubeZ = -55.0f, kTubeRadius = 24.0f;
constexpr float kBellY = 70.0f, kBodyRearY = 40.0f, kBodyFrontY = -485.0f, kMuzzleY = -500.0f;

// The sea lies 100 units below the eye and is drawn with depth testing, so in a level view
// anything lower than that is hidden under its surface. The tube rides high enough that its
// underside, the grip hand and the sleeve stay above it; the grip sits close to the eye,
// where the cut falls off the bottom of the screen, and the forearm runs back nearly level
// toward the elbow, out past the lower right edge.
constexpr float kSeaBelowEye = 100.0f;

// The light the pictures are painted with: from above, a little to the screen's left and
// from behind the viewer, so the faces the player sees are lit.
const Vec3 kToLight = Normalize({0.45f, 0.35f, 0.85f});

// Joint positions in model space at the reference pose.
constexpr Vec3 kTubePivot{kTubeX, 20.0f, kTubeZ - 15.0f};  // near the shoulder
constexpr Vec3 kGripTop{kTubeX, -200.0f, kTubeZ - kTubeRadius};
constexpr Vec3 kWrist = kGripTop + Vec3{-22.0f, 26.0f, -16.0f};
constexpr Vec3 kKnuckles = kGripTop + Vec3{-12.0f, -2.0f, -30.0f};
constexpr Vec3 kMuzzle{kTubeX, kMuzzleY, kTubeZ};
constexpr Vec3 kElbow = kWrist + Vec3{-120.0f, 190.0f, -12.0f};
static_assert(kWrist.z > -kSeaBelowEye, "the wrist must stay above the sea");

// The pistol grip leans back toward the viewer; its own axes.
const Vec3 kGripDown = Normalize({0.0f, 0.27f, -0.96f});
const Vec3 kGripBack = Cross(kGripDown, Vec3{1, 0, 0});  // across the grip, toward -y (its front)
constexpr float kGripLength = 60.0f;

Vec3 OnGrip(float along) { return kGripTop + kGripDown * (along * kGripLength); }

// blowpipe.bmp, 512 × 512
constexpr int kTubeSize = 512;
const UvRect kTubeBody = RectUv(kTubeSize, kTubeSize, 0, 0, 256, 512);
const UvRect kTubeMetal = RectUv(kTubeSize, kTubeSize, 256, 0, 384, 128);
const UvRect kTubeBell = RectUv(kTubeSize, kTubeSize, 384, 0, 512, 128);
const UvRect kTubeInside = RectUv(kTubeSize, kTubeSize, 256, 320, 320, 384);
const UvRect kTubeLens = RectUv(kTubeSize, kTubeSize, 320, 320, 384, 384);
const Swatches kTubeSwatches{256, 128, 32, 8, 6, kTubeSize, kTubeSize};
enum TubeMaterial { kOlive, kGunmetal, kPlastic, kGlass, kRubber, kOliveDark };

// hand.bmp, 256 × 256
constexpr int kHandSize = 256;
const UvRect kSleeve = RectUv(kHandSize, kHandSize, 0, 0, 128, 256);
const UvRect kGlove = RectUv(kHandSize, kHandSize, 128, 0, 256, 128);
const Swatches kHandSwatches{128, 128, 16, 8, 3, kHandSize, kHandSize};
enum HandMaterial { kLeather, kKnucklePad, kFabric };

// rocket.bmp, 256 × 256
constexpr int kRocketSize = 256;
const UvRect kWarhead = RectUv(kRocketSize, kRocketSize, 0, 0, 256, 128);
const UvRect kMotor = RectUv(kRocketSize, kRocketSize, 0, 128, 256, 192);
const Swatches kRocketSwatches{0, 192, 32, 8, 2, kRocketSize, kRocketSize};

// The round parts whose pictures are lit by their facing.
const TubeShape kBodyShape{{kTubeX, kBodyRearY, kTubeZ}, {kTubeX, kBodyFrontY, kTubeZ}, kTubeRadius, kTubeRadius, {0, 0, 1}, 20};
const Vec3 kForearmStart = kWrist + Normalize(kElbow - kWrist) * 14.0f;
const TubeShape kForearmShape{kForearmStart, kElbow, 21.0f, 30.0f, {0, 0, 1}, 14};
const TubeShape kFingerLike{{0, 0, 0}, {1, 0, 0}, 1, 1, {0, 0, 1}, 8};  // fingers run across the grip

FaceSkin SwatchSkin(const Swatches& swatches, int material) {
  return [&swatches, material](Vec3 normal) { return swatches.Cell(material, BakedLight(normal, kToLight)); };
}

// ---- Skeleton --------------------------------------------------------------------------

struct JointPlace {
  const char* name;
  int parent;
  Vec3 at;  // model space
};
const JointPlace kJoints[] = {
    {"root", -1, {0, 0, 0}},        {"tube", kRootBone, kTubePivot},      {"grip", kTubeBone, kGripTop},
    {"forearm_r", kTubeBone, kWrist}, {"hand_r", kForearmBone, kWrist},   {"fingers_r", kHandBone, kKnuckles},
    {"rocket", kTubeBone, kMuzzle},
};

// ---- Meshes ----------------------------------------------------------------------------

Mesh TubeMesh() {
  Mesh mesh;
  mesh.SetBone(kTubeBone);
  // Every round part is closed at both ends, so each is a solid seen only from outside and
  // the actor may skip its far side; end caps inside another part stay hidden.
  const UvRect metalEnd = kTubeSwatches.Cell(kGunmetal, BakedLight({0, 1, 0}, kToLight));
  Tube(mesh, kBodyShape, kTubeBody, &kTubeInside, &kTubeInside);
  Tube(mesh, {{kTubeX, kBellY, kTubeZ}, {kTubeX, kBodyRearY, kTubeZ}, 31.0f, kTubeRadius, {0, 0, 1}, 20}, kTubeBell,
       &kTubeInside, &metalEnd);
  // The muzzle ring is wider than the body, so its rear face shows.
  Tube(mesh, {{kTubeX, kBodyFrontY, kTubeZ}, {kTubeX, kMuzzleY, kTubeZ}, 27.5f, 27.5f, {0, 0, 1}, 20}, kTubeMetal,
       &metalEnd, &kTubeInside);
  for (float y : {-95.0f, -310.0f})
    Tube(mesh, {{kTubeX, y + 8, kTubeZ}, {kTubeX, y - 8, kTubeZ}, 25.6f, 25.6f, {0, 0, 1}, 20}, kTubeMetal,
         &metalEnd, &metalEnd);

  // Optical sight on the upper left of the tube: housing with the eyepiece toward the
  // viewer, on a bracket; a folding front sight near the muzzle.
  const FaceSkin housing = [](Vec3 n) {
    return n.y > 0.9f ? kTubeLens : kTubeSwatches.Cell(kOliveDark, BakedLight(n, kToLight));
  };
  Box(mesh, {{kTubeX + 25, -215, kTubeZ + 18}, {5, 0, 0}, {0, 30, 0}, {0, 0, 7}}, SwatchSkin(kTubeSwatches, kOliveDark));
  Box(mesh, {{kTubeX + 25, -182, kTubeZ + 18}, {6, 0, 0}, {0, 3, 0}, {0, 0, 8}}, housing);
  Box(mesh, {{kTubeX + 17, -215, kTubeZ + 13}, {5, 0, 0}, {0, 16, 0}, {0, 0, 4}}, SwatchSkin(kTubeSwatches, kGunmetal));
  Box(mesh, {{kTubeX + 17, -455, kTubeZ + 15}, {5, 0, 0}, {0, 6, 0}, {0, 0, 4}}, SwatchSkin(kTubeSwatches, kGunmetal));
  Box(mesh, {{kTubeX + 20, -455, kTubeZ + 25}, {1.8f, 0, 0}, {0, 2.5f, 0}, {0, 0, 8}}, SwatchSkin(kTubeSwatches, kGunmetal));

  // Shoulder rest under the rear, and the carrying sling lugs.
  Box(mesh, {{kTubeX, 12, kTubeZ - 30}, {11, 0, 0}, {0, 34, 0}, {0, 0, 7}}, SwatchSkin(kTubeSwatches, kRubber));
  Box(mesh, {{kTubeX - 24, -380, kTubeZ}, {3, 0, 0}, {0, 6, 0}, {0, 0, 5}}, SwatchSkin(kTubeSwatches, kGunmetal));

  // Pistol grip, trigger and guard.
  mesh.SetBone(kGripBone);
  Box(mesh, {OnGrip(0.5f), {9, 0, 0}, kGripBack * 13.0f, kGripDown * 35.0f}, SwatchSkin(kTubeSwatches, kPlastic));
  Box(mesh, {OnGrip(0.02f) + Vec3{0, -4, 2}, {11, 0, 0}, Vec3{0, -1, 0} * 22.0f, Vec3{0, 0, 1} * 4.0f},
      SwatchSkin(kTubeSwatches, kGunmetal));
  Box(mesh, {kGripTop + Vec3{0, -22, -22}, {2.5f, 0, 0}, {0, 14, 0}, {0, 0, 2}}, SwatchSkin(kTubeSwatches, kGunmetal));
  Box(mesh, {kGripTop + Vec3{0, -35, -11}, {2.5f, 0, 0}, {0, 2, 0}, {0, 0, 10}}, SwatchSkin(kTubeSwatches, kGunmetal));
  Box(mesh, {kGripTop + Vec3{0, -21, -9}, {2, 0, 0}, {0, 2.5f, 0}, {0, 0, 7}}, SwatchSkin(kTubeSwatches, kPlastic));
  return mesh;
}

// A finger or thumb: round segments through the joints, each closed at both ends (the
// knuckle ends overlap and hide one another), the tip darker.
void Digit(Mesh& mesh, const std::vector<Vec3>& joints, float radius) {
  for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
    const bool last = i + 2 == joints.size();
    const float r0 = radius * (1.0f - 0.06f * i), r1 = radius * (1.0f - 0.06f * (i + 1));
    const Vec3 stretch = Normalize(joints[i + 1] - joints[i]) * (r0 * 0.5f);  // overlap the knuckles
    const UvRect tip = kHandSwatches.Cell(kLeather, 0.45f);
    const UvRect knuckle = kHandSwatches.Cell(kLeather, 0.6f);
    Tube(mesh, {joints[i] - stretch, joints[i + 1] + (last ? Vec3{} : stretch), r0, r1, {0, 0, 1}, 8}, kGlove, &knuckle,
         last ? &tip : &knuckle);
  }
}

Mesh HandMesh() {
  Mesh mesh;
  mesh.SetBone(kForearmBone);
  const UvRect sleeveEnd = kHandSwatches.Cell(kFabric, 0.35f);
  Tube(mesh, kForearmShape, kSleeve, &sleeveEnd, &sleeveEnd);

  mesh.SetBone(kHandBone);
  const Vec3 toElbow = Normalize(kElbow - kWrist);
  const UvRect cuffEnd = kHandSwatches.Cell(kLeather, 0.4f);
  Tube(mesh, {kWrist - toElbow * 8.0f, kWrist + toElbow * 22.0f, 22.0f, 23.5f, {0, 0, 1}, 12}, kGlove, &cuffEnd,
       &cuffEnd);
  // Palm against the right side of the grip, its back facing out to the right.
  Box(mesh, {OnGrip(0.3f) + Vec3{-16, 3, 0}, {7, 0, 0}, kGripBack * 17.0f, kGripDown * 24.0f},
      SwatchSkin(kHandSwatches, kLeather));
  Box(mesh, {OnGrip(0.18f) + Vec3{-23.5f, -2, 0}, {1.5f, 0, 0}, kGripBack * 11.0f, kGripDown * 10.0f},
      SwatchSkin(kHandSwatches, kKnucklePad));
  // Thumb over the top of the grip onto its left side.
  Digit(mesh, {OnGrip(0.12f) + Vec3{-13, 10, 2}, OnGrip(0.1f) + Vec3{3, 6, 0}, OnGrip(0.16f) + Vec3{14, -2, 0}}, 6.8f);

  // Fingers: the index on the trigger, the others wrapped round the front of the grip.
  mesh.SetBone(kFingersBone);
  Digit(mesh, {OnGrip(0.2f) + Vec3{-15, -9, 0}, kGripTop + Vec3{-6, -18, -8}, kGripTop + Vec3{4, -22, -12}}, 6.2f);
  const float levels[] = {0.3f, 0.5f, 0.7f};
  const float radii[] = {6.4f, 6.0f, 5.3f};
  for (int k = 0; k < 3; ++k) {
    const Vec3 g = OnGrip(levels[k]);
    Digit(mesh, {g + Vec3{-15, -9, 0}, g + Vec3{-4, -19, 0}, g + Vec3{9, -15, 0}, g + Vec3{14, -5, 0}}, radii[k]);
  }
  return mesh;
}

// The rocket's profile from inside the tube to the tip: (distance ahead of the muzzle,
// radius), and where its picture changes from the motor to the warhead.
struct ProfilePoint {
  float ahead, radius;
};
constexpr ProfilePoint kRocketProfile[] = {
    {-150, 0},  {-150, 15}, {-20, 15},  {0, 19},   {12, 20},  {45, 20.5f}, {62, 19},
    {80, 15},   {98, 9.5f}, {110, 5},   {117, 2.5f}, {120, 0.8f}, {121, 0},
};

Mesh RocketMesh() {
  Mesh mesh;
  mesh.SetBone(kRocketBone);
  constexpr int kSides = 16;
  const int count = static_cast<int>(std::size(kRocketProfile));
  std::vector<std::vector<Vec3>> motor, warhead;
  const TubeShape axis{kMuzzle, kMuzzle + Vec3{0, -1, 0}, 1, 1, {0, 0, 1}, kSides};
  for (int j = 0; j < count; ++j) {
    std::vector<Vec3> ring;
    for (int i = 0; i <= kSides; ++i)
      ring.push_back(kMuzzle + Vec3{0, -kRocketProfile[j].ahead, 0} +
                     TubeRadial(axis, 2.0f * kPi * i / kSides) * kRocketProfile[j].radius);
    if (j <= 3) motor.push_back(ring);
    if (j >= 3) warhead.push_back(ring);
  }
  Loft(mesh, motor, [&](int i, int j) { return kMotor.At(static_cast<float>(i) / kSides, j / 3.0f); }, true);
  const int warheadRows = static_cast<int>(warhead.size());
  Loft(mesh, warhead,
       [&](int i, int j) { return kWarhead.At(static_cast<float>(i) / kSides, static_cast<float>(j) / (warheadRows - 1)); },
       true);
  return mesh;
}

// ---- Animations ------------------------------------------------------------------------

// A key frame as changes to the reference pose: extra translation and rotation per bone.
struct Offsets {
  Vec3 move[7];
  Vec3 turn[7];
};

SmdPose Posed(const Offsets& o) {
  SmdPose pose = ReferencePose(LauncherSkeleton());
  for (std::size_t b = 0; b < pose.size(); ++b) {
    pose[b].position = pose[b].position + o.move[b];
    pose[b].rotation = o.turn[b];
  }
  return pose;
}

float EaseInOut(float t) { return SmoothStep(0.0f, 1.0f, t); }

// Breathing: one slow rise and fall of the whole weapon.
std::vector<SmdPose> IdleFrames() {
  constexpr int kFrames = 40;
  std::vector<SmdPose> frames;
  for (int f = 0; f < kFrames; ++f) {
    const float phase = 2.0f * kPi * f / kFrames;
    Offsets o{};
    o.move[kRootBone] = {0.6f * std::sin(phase * 0.5f) * std::sin(phase * 0.5f), 1.2f * std::sin(phase), 2.8f * std::sin(phase)};
    o.turn[kTubeBone] = {-0.01f * std::sin(phase), 0, 0};
    frames.push_back(Posed(o));
  }
  return frames;
}

// The hand loosens its hold, slides a little down the grip, twists the launcher and takes
// a firm grip again.
std::vector<SmdPose> FidgetFrames() {
  constexpr int kFrames = 32;
  std::vector<SmdPose> frames;
  for (int f = 0; f < kFrames; ++f) {
    const float t = static_cast<float>(f) / kFrames;
    const float open = std::pow(std::sin(kPi * std::min(1.0f, t * 1.6f)), 2.0f);  // fingers
    const float shift = std::pow(std::sin(kPi * t), 2.0f);                         // hand and tube
    Offsets o{};
    o.turn[kFingersBone] = {0, 0, -0.55f * open};
    o.move[kFingersBone] = {-2.0f * open, 3.0f * open, 0};
    o.move[kHandBone] = {-1.5f * shift, 2.0f * shift, -5.0f * shift};
    o.turn[kHandBone] = {0.06f * shift, 0, 0};
    o.turn[kTubeBone] = {0.015f * shift, -0.07f * std::sin(2.0f * kPi * t), 0};
    o.move[kTubeBone] = {-3.0f * shift, 0, -4.0f * shift};
    frames.push_back(Posed(o));
  }
  return frames;
}

// Launch: the rocket leaves the muzzle within three frames and stays far down range (too
// small to see); the tube kicks back and up and settles again.
constexpr float kRocketGone = -8000.0f;

std::vector<SmdPose> FireFrames() {
  constexpr int kFrames = 24;
  std::vector<SmdPose> frames;
  const float rocketFlight[] = {0.0f, -300.0f, -1500.0f};
  for (int f = 0; f < kFrames; ++f) {
    const float kick = f == 0 ? 0.0f : (f <= 2 ? f / 2.0f : std::exp(-(f - 2) / 4.5f));
    Offsets o{};
    o.move[kTubeBone] = {0, 34.0f * kick, 6.0f * kick};
    o.turn[kTubeBone] = {-0.13f * kick, 0, 0};
    o.move[kRootBone] = {0, 0, -2.0f * kick * std::cos(f * 1.7f)};
    o.move[kRocketBone] = {0, f < 3 ? rocketFlight[f] : kRocketGone, 0};
    frames.push_back(Posed(o));
  }
  return frames;
}

// Reload: the tube dips a little and swings back and to the right, staying in the lower
// right of the view; a new rocket rises in front of the muzzle, lines up with the bore and
// slides in until only its warhead shows; then the tube comes back up.
//
// The turns are small and about one axis at a time in effect (a slight dip, a slight roll
// toward the gunner), so the per-bone slerp between keys cannot swing the tube through an
// unexpected arc, and the dip keeps the muzzle above the sea that would otherwise hide it.
//
// The spent rocket sits far down range (too small to see) until frame 1, then drops far
// below the sea. Between frames 5 and 6 it comes to its loading place, below the muzzle
// line and under the sea surface, so the interpolated step between stays hidden.
constexpr Vec3 kRocketBelowSea{0.0f, kRocketGone, -3000.0f};
// Ahead of the muzzle with its tail clear, and below the bore under the sea.
constexpr Vec3 kRocketLoading{0.0f, -260.0f, -75.0f};

std::vector<SmdPose> ReloadFrames() {
  constexpr int kFrames = 30;
  std::vector<SmdPose> frames;
  for (int f = 0; f < kFrames; ++f) {
    const float lower = f < 6 ? EaseInOut(f / 6.0f) : (f < 20 ? 1.0f : 1.0f - EaseInOut((f - 20) / 9.0f));
    Offsets o{};
    o.turn[kTubeBone] = {0.035f * lower, 0.12f * lower, 0};
    o.move[kTubeBone] = {-14.0f * lower, 28.0f * lower, -2.0f * lower};
    Vec3 rocket{0.0f, kRocketGone, 0.0f};
    if (f >= 1) rocket = kRocketBelowSea;
    if (f >= 6) {
      const float rise = EaseInOut(std::clamp((f - 6) / 5.0f, 0.0f, 1.0f));
      const float slide = EaseInOut(std::clamp((f - 11) / 8.0f, 0.0f, 1.0f));
      rocket = {0.0f, kRocketLoading.y * (1.0f - slide), kRocketLoading.z * (1.0f - rise)};
      o.turn[kRocketBone] = {-0.25f * (1.0f - rise), 0, 0};  // nose up while raised, level at the bore
    }
    o.move[kRocketBone] = rocket;
    frames.push_back(Posed(o));
  }
  return frames;
}

// ---- Pictures --------------------------------------------------------------------------

float RoundLight(const TubeShape& shape, float s) { return gunart::RoundLight(shape, s, kToLight); }

}  // namespace

// ---- 1. Skeleton -----------------------------------------------------------------------

const std::vector<SmdJoint>& LauncherSkeleton() {
  static const std::vector<SmdJoint> skeleton = [] {
    std::vector<SmdJoint> joints;
    for (const JointPlace& j : kJoints)
      joints.push_back({j.name, j.parent, j.parent < 0 ? j.at : j.at - kJoints[j.parent].at});
    return joints;
  }();
  return skeleton;
}

// ---- 2. Model files --------------------------------------------------------------------

std::string LauncherTubeFile() {
  const Mesh mesh = TubeMesh();
  return SmdText(LauncherSkeleton(), {ReferencePose(LauncherSkeleton())}, {{kTubeTexture, &mesh}});
}

std::string LauncherHandFile() {
  const Mesh mesh = HandMesh();
  return SmdText(LauncherSkeleton(), {ReferencePose(LauncherSkeleton())}, {{kHandTexture, &mesh}});
}

std::string LauncherRocketFile() {
  const Mesh mesh = RocketMesh();
  return SmdText(LauncherSkeleton(), {ReferencePose(LauncherSkeleton())}, {{kRocketTexture, &mesh}});
}

// ---- 3. Animations ---------------------------------------------------------------------

std::vector<SmdPose> LauncherAnimationFrames(LauncherAnimation animation) {
  switch (animation) {
    case LauncherAnimation::kIdle: return IdleFrames();
    case LauncherAnimation::kFidget: return FidgetFrames();
    case LauncherAnimation::kFire: return FireFrames();
    case LauncherAnimation::kReload: return ReloadFrames();
  }
  return {};
}

std::string LauncherAnimationFile(LauncherAnimation animation) {
  return SmdText(LauncherSkeleton(), LauncherAnimationFrames(animation), {});
}

// ---- 4. Textures -----------------------------------------------------------------------

Picture LauncherTubeTexture() {
  Picture picture(kTubeSize, kTubeSize);
  const Vec3 olive = Rgb255(68, 72, 52), yellow = Rgb255(196, 168, 60), stencil = Rgb255(206, 196, 150);

  // The tube's body: mottled olive paint, worn pale along scratches, dirtier toward the
  // ends, a yellow band behind the muzzle and two lines of stencilled lettering on the
  // side the gunner sees.
  PaintRect(picture, 0, 0, 256, 512, [&](float s, float t) {
    const float around = s * 151.0f, along = t * 525.0f;  // surface units
    const Vec3 p{std::cos(2 * kPi * s) * 24.0f, std::sin(2 * kPi * s) * 24.0f, along};
    Vec3 paint = olive * (0.92f + 0.12f * Fbm3(p * 0.05f, 4, 601));
    const float scratch = SmoothStep(0.975f, 0.995f, 1.0f - std::fabs(Noise3(Vec3{p.x * 0.25f, p.y * 0.25f, along * 0.015f}, 602)));
    paint = Mix(paint, Rgb255(120, 122, 100), scratch * 0.35f * SmoothStep(0.0f, 0.5f, Fbm3(p * 0.03f, 2, 605)));
    const float grime = std::max(SmoothStep(0.12f, 0.0f, t), SmoothStep(0.9f, 1.0f, t));
    paint = paint * (1.0f - 0.35f * grime * (0.6f + 0.4f * Fbm3(p * 0.15f, 3, 603)));
    if (t > 0.86f && t < 0.895f) paint = yellow * (0.9f + 0.1f * Fbm3(p * 0.2f, 3, 604));
    // Lettering on the side facing the eye, reading from the muzzle end toward the rear
    // with the letters' tops toward the top of the tube: upright as the gunner sees it.
    const float dot = 1.4f;
    const float line1 = StencilText("84MM HEAT RKT", (330.0f - along) / dot, (116.0f - around) / dot);
    const float line2 = StencilText("LOT 27-03 FRONT", (330.0f - along) / dot, (106.0f - around) / dot);
    paint = Mix(paint, stencil, 0.85f * std::max(line1, line2));
    return Lit(paint, RoundLight(kBodyShape, s));
  });

  const TubeShape ring{{0, 0, 0}, {0, -1, 0}, 1, 1, {0, 0, 1}, 20};
  PaintRect(picture, 256, 0, 384, 128, [&](float s, float t) {
    const Vec3 metal = Rgb255(66, 68, 70) * (0.9f + 0.15f * Noise3(Vec3{s * 90, t * 6, 0}, 611));
    const float edge = SmoothStep(0.12f, 0.0f, std::min(t, 1.0f - t));
    return Lit(metal * (1.0f - 0.3f * edge), RoundLight(ring, s));
  });
  PaintRect(picture, 384, 0, 512, 128, [&](float s, float t) {
    const Vec3 rubber = Rgb255(40, 40, 37) * (0.9f + 0.1f * Noise3(Vec3{s * 140, t * 30, 1}, 612));
    return Lit(rubber, RoundLight(ring, s));
  });

  kTubeSwatches.Paint(picture, [](int material, float light, float s, float t) {
    const Vec3 grain{s * 24.0f, t * 24.0f, static_cast<float>(material)};
    switch (material) {
      case kOlive: return Lit(Rgb255(68, 72, 52) * (0.93f + 0.1f * Fbm3(grain * 0.3f, 3, 620)), light);
      case kGunmetal: return Lit(Rgb255(66, 68, 70) * (0.92f + 0.12f * Noise3(grain, 621)), light);
      case kPlastic: return Lit(Rgb255(38, 38, 36) * (0.85f + 0.25f * Noise3(grain * 2.0f, 622)), light);
      case kGlass: return Lit(Rgb255(24, 40, 56), light) + Rgb255(60, 80, 100) * SmoothStep(0.6f, 0.0f, t);
      case kRubber: return Lit(Rgb255(44, 44, 42) * (0.9f + 0.15f * Noise3(grain * 1.5f, 623)), light);
      default: return Lit(Rgb255(58, 62, 44) * (0.93f + 0.1f * Fbm3(grain * 0.3f, 3, 624)), light);
    }
  });
  PaintDisk(picture, kTubeInside, [](float r, float, float) { return Rgb255(30, 30, 28) * SmoothStep(0.4f, 1.0f, r); });
  PaintDisk(picture, kTubeLens, [](float r, float s, float t) {
    if (r > 0.8f) return Rgb255(30, 32, 30);
    const float glint = std::exp(-((s - 0.38f) * (s - 0.38f) + (t - 0.35f) * (t - 0.35f)) / 0.01f);
    return Mix(Rgb255(40, 70, 96), Rgb255(10, 16, 30), r / 0.8f) + Vec3{1, 1, 1} * (0.8f * glint);
  });
  return picture;
}

Picture LauncherHandTexture() {
  Picture picture(kHandSize, kHandSize);
  // Sleeve: four-colour woodland camouflage on a woven cloth, with folds across it.
  const auto camouflage = [](Vec3 p) {
    const Vec3 colours[] = {Rgb255(112, 104, 76), Rgb255(66, 80, 48), Rgb255(84, 64, 44), Rgb255(32, 32, 28)};
    const float a = Fbm3(p, 4, 631), b = Fbm3(p + Vec3{7, 3, 1}, 4, 632);
    int i = 0;
    if (a > 0.05f) i = 1;
    if (b > 0.2f) i = 2;
    if (a < -0.25f && b < 0.0f) i = 3;
    return colours[i];
  };
  PaintRect(picture, 0, 0, 128, 256, [&](float s, float t) {
    const Vec3 p{std::cos(2 * kPi * s) * 1.5f, std::sin(2 * kPi * s) * 1.5f, t * 9.0f};
    Vec3 cloth = camouflage(p) * (0.92f + 0.08f * Noise3(Vec3{s * 300, t * 300, 0}, 633));
    const float fold = std::sin(t * 40.0f + 3.0f * Fbm3(p * 0.8f, 3, 634));
    cloth = cloth * (0.85f + 0.15f * fold);
    return Lit(cloth, RoundLight(kForearmShape, s));
  });
  // Glove: dark leather with a stitched seam.
  PaintRect(picture, 128, 0, 256, 128, [&](float s, float t) {
    Vec3 leather = Rgb255(48, 42, 36) * (0.9f + 0.15f * Fbm3(Vec3{s * 20, t * 20, 2}, 3, 635));
    if (std::fabs(s - 0.75f) < 0.015f && std::fmod(t * 40.0f, 1.0f) < 0.5f) leather = Rgb255(80, 74, 64);
    return Lit(leather, RoundLight(kFingerLike, s));
  });
  kHandSwatches.Paint(picture, [&](int material, float light, float s, float t) {
    const Vec3 grain{s * 16.0f, t * 16.0f, static_cast<float>(material)};
    switch (material) {
      case kLeather: return Lit(Rgb255(48, 42, 36) * (0.9f + 0.15f * Fbm3(grain * 0.4f, 3, 636)), light);
      case kKnucklePad: return Lit(Rgb255(30, 28, 26) * (0.8f + 0.4f * std::fabs(std::sin(t * 12.0f))), light);
      default: return Lit(camouflage(grain * 0.3f), light);
    }
  });
  return picture;
}

Picture LauncherRocketTexture() {
  Picture picture(kRocketSize, kRocketSize);
  const TubeShape axis{{0, 0, 0}, {0, -1, 0}, 1, 1, {0, 0, 1}, 16};
  // Warhead, from the muzzle to the tip: olive drab, a yellow identification band, a
  // black fuze cap.
  PaintRect(picture, 0, 0, 256, 128, [&](float s, float t) {
    Vec3 paint = Rgb255(92, 98, 60) * (0.93f + 0.1f * Fbm3(Vec3{s * 12, t * 8, 0}, 3, 641));
    if (t > 0.16f && t < 0.26f) paint = Rgb255(200, 170, 56);
    if (t > 0.78f) paint = Rgb255(34, 34, 32);
    if (std::fabs(t - 0.5f) < 0.01f) paint = paint * 0.5f;  // seam of the ogive
    return Lit(paint, RoundLight(axis, s));
  });
  PaintRect(picture, 0, 128, 256, 192, [&](float s, float t) {
    return Lit(Rgb255(70, 70, 66) * (0.9f + 0.1f * Noise3(Vec3{s * 40, t * 10, 3}, 642)), RoundLight(axis, s));
  });
  kRocketSwatches.Paint(picture, [](int material, float light, float, float) {
    return Lit(material == 0 ? Rgb255(92, 98, 60) : Rgb255(34, 34, 32), light);
  });
  return picture;
}

}  // namespace gunart
