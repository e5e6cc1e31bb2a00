// mesh_actor_test.cpp - the free form and the actor: loading and its errors, the actor's
// texture materials, animation timing and switching, skinning, and rendered frames read back.
// The rendering tests need an X server (run under xvfb-run).
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "scene_test_window.h"

using namespace scene;
namespace fs = std::filesystem;

// Every allocation of the process is counted, so a test can show that posing and skinning
// frame after frame allocates nothing once the first pose has sized the buffers.
namespace {
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Not inlined: GCC would otherwise see new's pointer reach std::free and call it a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms (std::stable_sort's buffer) must come from the same pair: under
// AddressSanitizer they would otherwise be its own, freed here with std::free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// -- Fixture: model text ------------------------------------------------------------------------
struct TestBone {
  std::string name;
  int parent;
};
// Position x, y, z and Euler angles x, y, z (radians) of one bone.
using TestPose = std::array<float, 6>;
struct TestVertex {
  int bone;
  glm::vec3 position;
  glm::vec2 uv;
};
struct TestTriangle {
  std::string texture;
  std::array<TestVertex, 3> vertices;
};

std::string SmdText(const std::vector<TestBone>& bones,
                    const std::vector<std::vector<TestPose>>& frames,
                    const std::vector<TestTriangle>& triangles) {
  std::ostringstream out;
  out << "version 1\nnodes\n";
  for (std::size_t i = 0; i < bones.size(); ++i) {
    out << i << " \"" << bones[i].name << "\" " << bones[i].parent << "\n";
  }
  out << "end\nskeleton\n";
  for (std::size_t f = 0; f < frames.size(); ++f) {
    out << "time " << f << "\n";
    for (std::size_t b = 0; b < frames[f].size(); ++b) {
      out << b;
      for (float v : frames[f][b]) out << " " << v;
      out << "\n";
    }
  }
  out << "end\ntriangles\n";
  for (const TestTriangle& t : triangles) {
    out << t.texture << "\n";
    for (const TestVertex& v : t.vertices) {
      out << v.bone << " " << v.position.x << " " << v.position.y << " " << v.position.z
          << " 0 0 1 " << v.uv.x << " " << v.uv.y << "\n";
    }
  }
  out << "end\n";
  return out.str();
}

// A flat rectangle [x0, x1] x [y0, y1] at z = 0 facing +z, as two triangles of one bone.
std::vector<TestTriangle> Rectangle(const std::string& texture, int bone, float x0, float y0,
                                    float x1, float y1) {
  const TestVertex a{bone, {x0, y0, 0}, {0, 0}}, b{bone, {x1, y0, 0}, {1, 0}};
  const TestVertex c{bone, {x1, y1, 0}, {1, 1}}, d{bone, {x0, y1, 0}, {0, 1}};
  return {{texture, {a, b, c}}, {texture, {a, c, d}}};
}

// One bone whose frame i stands at x = first + i; a vertex at the origin shows that x.
std::string OneBoneSmd(int frames, float first, const std::vector<std::string>& textures) {
  std::vector<std::vector<TestPose>> poses;
  for (int i = 0; i < frames; ++i)
    poses.push_back({TestPose{first + static_cast<float>(i), 0, 0, 0, 0, 0}});
  std::vector<TestTriangle> triangles;
  for (const std::string& texture : textures) {
    triangles.push_back({texture,
                         {TestVertex{0, {0, 0, 0}, {0, 0}}, TestVertex{0, {1, 0, 0}, {1, 0}},
                          TestVertex{0, {0, 1, 0}, {0, 1}}}});
  }
  return SmdText({{"root", -1}}, poses, triangles);
}

// The launcher's shape in miniature: a model file with one mesh part, then an idle animation
// of 4 frames (1..4, bone at x = 10..13) and a fire animation of 3 (5..7, x = 20..22).
void LoadTimingActor(TGLActor& actor) {
  actor.LoadFromText(OneBoneSmd(1, 0.0f, {"null.bmp"}), "models\\gun.smd");
  actor.AddDataFromText(OneBoneSmd(4, 10.0f, {}), "models\\idle.smd");
  actor.AddDataFromText(OneBoneSmd(3, 20.0f, {}), "models\\fire.smd");
  actor.AnimationMode = aamLoop;
  actor.Interval = 125;  // 0.0625 s is half a frame: the times below are exact in binary
}

void Progress(TGLActor& actor, double seconds) { actor.DoProgress(TProgressTimes{seconds, 0.0}); }
float PoseX(TGLActor& actor) { return actor.PosedPositions(0)[0].x; }

// A two-bone arm: the root holds a red rectangle below the centre, the arm (pivot at x = 0.2)
// a green one to the right. Frame 1 of the added file turns the arm a quarter turn up.
constexpr float kQuarterTurn = 1.5707964f;
std::string ArmModel() {
  std::vector<TestTriangle> triangles = Rectangle("red.bmp", 0, -0.25f, -1.0f, 0.25f, -0.2f);
  for (const TestTriangle& t : Rectangle("green.bmp", 1, 0.2f, -0.25f, 1.0f, 0.25f))
    triangles.push_back(t);
  return SmdText({{"root", -1}, {"arm", 0}},
                 {{TestPose{0, 0, 0, 0, 0, 0}, TestPose{0.2f, 0, 0, 0, 0, 0}}}, triangles);
}
std::string ArmRaise() {
  return SmdText({{"root", -1}, {"arm", 0}},
                 {{TestPose{0, 0, 0, 0, 0, 0}, TestPose{0.2f, 0, 0, 0, 0, 0}},
                  {TestPose{0, 0, 0, 0, 0, 0}, TestPose{0.2f, 0, 0, 0, 0, kQuarterTurn}}},
                 {});
}

// The arm looping from its rest frame into the animation given (frames 1 and 2), 100 ms a
// frame.
void LoadLoopingArm(TGLActor& actor, const std::string& animation, const std::string& name) {
  actor.LoadFromText(ArmModel(), "models\\arm.smd");
  actor.AddDataFromText(animation, name);
  actor.AnimationMode = aamLoop;
  actor.Interval = 100;
  actor.SwitchToAnimation(1);
}

// -- Fixture: a scratch working directory -------------------------------------------------------
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("mesh_actor_test_" + std::to_string(::getpid()) + "_" + info->name());
    fs::create_directories(dir_ / "models");
    fs::create_directories(dir_ / "textures");
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static void WriteBmp(const std::string& path, int width, int height) {
    const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3), 200);
    ASSERT_NE(stbi_write_bmp(path.c_str(), width, height, 3, rgb.data()), 0);
  }

 private:
  fs::path dir_;
  fs::path previous_;
};

template <class Error, class F>
std::string ErrorOf(F&& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace

// -- Animation timing ---------------------------------------------------------------------------
// Frames advance by the accumulated time, one frame per Interval, interpolating between
// frames; a loop's last frame interpolates toward its first, and OnEndFrameReached fires at
// the step that lands on the last frame, once per pass however the time is cut up.
TEST(ActorTiming, LoopsAndReportsEachPassOnce) {
  TGLActor actor;
  LoadTimingActor(actor);
  ASSERT_EQ(actor.AnimationCount(), 3);
  EXPECT_EQ(actor.Animations(1).Name, "models\\idle");
  EXPECT_EQ(actor.Animations(1).StartFrame, 1);
  EXPECT_EQ(actor.Animations(1).EndFrame, 4);
  std::vector<int> events;
  actor.OnEndFrameReached = [&](TGLActor& sender) { events.push_back(sender.CurrentFrame()); };

  actor.SwitchToAnimation(1);
  EXPECT_EQ(actor.CurrentFrame(), 1);
  EXPECT_FLOAT_EQ(PoseX(actor), 10.0f);
  Progress(actor, 0.0625);
  EXPECT_EQ(actor.CurrentFrame(), 1);
  EXPECT_FLOAT_EQ(PoseX(actor), 10.5f) << "half way to frame 2";
  Progress(actor, 0.375);
  EXPECT_EQ(actor.CurrentFrame(), 4);
  EXPECT_EQ(events, std::vector<int>{4}) << "landing on the last frame ends the pass";
  EXPECT_FLOAT_EQ(PoseX(actor), 11.5f) << "from the last frame toward the first";
  Progress(actor, 0.0625);
  EXPECT_EQ(actor.CurrentFrame(), 1) << "wrapped";
  EXPECT_EQ(events.size(), 1u) << "the wrap itself is no second event";
  Progress(actor, 1.0);  // eight frames in one progress: two more passes
  EXPECT_EQ(actor.CurrentFrame(), 1);
  EXPECT_EQ(events, (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(actor.CurrentAnimation(), "models\\idle");
}

// An immediate switch jumps to the animation's first frame; an index outside the list changes
// nothing; the current name is the first animation holding the current frame, or empty; a
// new Interval applies from the fraction already reached.
TEST(ActorTiming, ImmediateSwitchNamesAndInterval) {
  TGLActor actor;
  LoadTimingActor(actor);
  actor.SwitchToAnimation(1);
  Progress(actor, 0.1875);
  ASSERT_EQ(actor.CurrentFrame(), 2);
  actor.SwitchToAnimation(2);
  EXPECT_EQ(actor.CurrentFrame(), 5);
  EXPECT_EQ(actor.CurrentFrameDelta(), 0.0);
  EXPECT_FLOAT_EQ(PoseX(actor), 20.0f);
  EXPECT_EQ(actor.CurrentAnimation(), "models\\fire");

  for (int index : {-1, 3, 1000}) {
    actor.SwitchToAnimation(index);
    actor.SwitchToAnimation(index, true);
  }
  Progress(actor, 0.0625);
  EXPECT_EQ(actor.CurrentFrame(), 5) << "ignored switches leave the frame";
  EXPECT_FLOAT_EQ(PoseX(actor), 20.5f) << "and start no blend";

  actor.Interval = 250;
  EXPECT_FLOAT_EQ(PoseX(actor), 20.5f) << "no jump when the Interval changes";
  Progress(actor, 0.125);  // the other half of the frame at the new Interval
  EXPECT_EQ(actor.CurrentFrame(), 6);
  Progress(actor, 0.125);
  EXPECT_FLOAT_EQ(PoseX(actor), 21.5f);
  EXPECT_THROW(actor.Animations(3), std::out_of_range);

  actor.Animations(2).Name = "fire";
  EXPECT_EQ(actor.CurrentAnimation(), "fire") << "renamed";
  actor.Animations(0).EndFrame = 7;
  EXPECT_EQ(actor.CurrentAnimation(), "models\\gun") << "the first animation holding the frame";
  actor.Animations(0).EndFrame = 0;
  actor.Animations(2).StartFrame = 7;
  EXPECT_EQ(actor.CurrentAnimation(), "") << "no animation holds frame 6";
}

// A smooth switch keeps the old animation (and its name) until the next frame step; the
// drawing blends from the pose on screen toward the new first frame meanwhile, reaching it at
// that step. Switched from OnEndFrameReached (the game's fire -> reload chain) the blend
// takes the whole next Interval and the old animation never wraps to its first frame.
TEST(ActorTiming, SmoothSwitchTakesEffectAtTheNextStep) {
  TGLActor actor;
  LoadTimingActor(actor);
  actor.SwitchToAnimation(1);
  Progress(actor, 0.1875);  // frame 2, half way to 3
  ASSERT_FLOAT_EQ(PoseX(actor), 11.5f);
  actor.SwitchToAnimation(2, true);
  EXPECT_EQ(actor.CurrentAnimation(), "models\\idle") << "before the next step";
  EXPECT_FLOAT_EQ(PoseX(actor), 11.5f) << "no jump at the switch";
  Progress(actor, 0.03125);  // half of what is left of the frame
  EXPECT_EQ(actor.CurrentFrame(), 2);
  EXPECT_FLOAT_EQ(PoseX(actor), 15.75f) << "half way from 11.5 to fire's first frame (20)";
  Progress(actor, 0.03125);
  EXPECT_EQ(actor.CurrentFrame(), 5);
  EXPECT_EQ(actor.CurrentAnimation(), "models\\fire");
  EXPECT_FLOAT_EQ(PoseX(actor), 20.0f);
  Progress(actor, 0.0625);
  EXPECT_FLOAT_EQ(PoseX(actor), 20.5f) << "playing on in fire";

  int events = 0;
  actor.OnEndFrameReached = [&](TGLActor& sender) {
    ++events;
    if (sender.CurrentAnimation() != "models\\idle") return;
    sender.Interval = 250;
    sender.SwitchToAnimation(2, true);
  };
  actor.Interval = 125;
  actor.SwitchToAnimation(1);
  Progress(actor, 0.375);  // frames 2, 3, 4: the pass ends
  EXPECT_EQ(events, 1);
  EXPECT_EQ(actor.CurrentFrame(), 4);
  EXPECT_FLOAT_EQ(PoseX(actor), 13.0f);
  Progress(actor, 0.125);  // half of the new 250 ms Interval
  EXPECT_FLOAT_EQ(PoseX(actor), 16.5f) << "toward fire's first frame, not idle's (10)";
  Progress(actor, 0.125);
  EXPECT_EQ(actor.CurrentFrame(), 5);
  EXPECT_FLOAT_EQ(PoseX(actor), 20.0f);
  EXPECT_EQ(events, 1);
}

// -- Skinning -----------------------------------------------------------------------------------
// The actor poses into its own buffers; what it draws between two frames must be what the
// model library computes for the same blend, and once the buffers exist, frame after frame of
// progress and posing allocates nothing.
TEST(ActorSkinning, MatchesTheModelLibraryWithoutAllocating) {
  TGLActor actor;
  LoadLoopingArm(actor, ArmRaise(), "models\\raise.smd");
  Progress(actor, 0.025);

  const std::vector<SmdPosedMesh> expected =
      actor.Data().PoseMeshes(actor.Data().SkinMatrices(1, 2, 0.25f));
  ASSERT_EQ(actor.PartCount(), 2);
  for (int part = 0; part < actor.PartCount(); ++part) {
    // The actor keeps each shared vertex once; its triangles list them as the file does.
    const std::span<const glm::vec3> posed = actor.PosedPositions(part);
    const std::span<const std::uint32_t> triangles = actor.PartIndices(part);
    ASSERT_EQ(triangles.size(), expected[static_cast<std::size_t>(part)].positions.size());
    EXPECT_LT(posed.size(), triangles.size()) << "the arm's triangles share vertices";
    for (std::size_t v = 0; v < triangles.size(); ++v) {
      ASSERT_LT(triangles[v], posed.size());
      const glm::vec3 want = expected[static_cast<std::size_t>(part)].positions[v];
      EXPECT_NEAR(glm::length(posed[triangles[v]] - want), 0.0f, 1e-5f)
          << "part " << part << " vertex " << v;
    }
  }

  const long before = allocationCount.load();
  for (int i = 0; i < 100; ++i) {
    Progress(actor, 0.016);
    if (i == 50) actor.SwitchToAnimation(0, true);
    (void)actor.PosedPositions(1);
  }
  EXPECT_EQ(allocationCount.load() - before, 0);
}

// -- Loading ------------------------------------------------------------------------------------
using ActorLoading = ScratchDirTest;

// Texture materials: one per texture name the library lacks, loaded through the search path,
// never twice, never over an existing material; "null.bmp" without a picture; a missing
// picture is the library's error and leaves the actor as it was.
TEST_F(ActorLoading, AddsEachMissingTextureMaterialOnce) {
  WriteBmp("textures/wood.bmp", 2, 1);
  WriteBmp("textures/metal.bmp", 4, 4);
  WriteText("models/gun.smd", OneBoneSmd(1, 0.0f, {"wood.bmp", "null.bmp", "stone.bmp"}));
  WriteText("models/parts.smd", OneBoneSmd(1, 0.0f, {"wood.bmp", "metal.bmp"}));
  WriteText("models/broken.smd", OneBoneSmd(1, 0.0f, {"missing.bmp"}));
  TGLMaterialLibrary library;
  library.TexturePaths = "textures";
  library.Add().Name = "stone.bmp";  // already there: its (absent) file is never read
  TGLActor actor;
  actor.MaterialLibrary = &library;

  actor.LoadFromFile("models\\gun.smd");
  ASSERT_EQ(library.Count(), 3);
  EXPECT_EQ(library.Materials(1).Name, "wood.bmp");
  EXPECT_EQ(library.Materials(1).Material.Texture.Image.Width(), 2);
  EXPECT_TRUE(library.Materials(1).Material.Texture.Enabled());
  EXPECT_EQ(library.Materials(2).Name, "null.bmp");
  EXPECT_TRUE(library.Materials(2).Material.Texture.Image.Empty());

  actor.AddDataFromFile("models\\parts.smd");
  ASSERT_EQ(library.Count(), 4);
  EXPECT_EQ(library.Materials(3).Name, "metal.bmp");
  EXPECT_EQ(library.Materials(3).Material.Texture.Image.Width(), 4);
  ASSERT_EQ(actor.PartCount(), 4);
  EXPECT_EQ(actor.PartTexture(3), "metal.bmp");

  EXPECT_EQ(ErrorOf<EGLImageError>([&] { actor.AddDataFromFile("models\\broken.smd"); }),
            "Could not open file: missing.bmp");
  EXPECT_EQ(actor.AnimationCount(), 2);
  EXPECT_EQ(actor.PartCount(), 4);
  EXPECT_EQ(actor.FrameCount(), 2);
}

// The model reader's errors reach the caller as they are, and a failed load changes nothing.
TEST_F(ActorLoading, ReaderErrorsNameTheFileAndLine) {
  WriteText("models/gun.smd", OneBoneSmd(1, 0.0f, {"null.bmp"}));
  WriteText("models/bad.smd",
            "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0\nend\n");
  TGLActor actor;
  actor.LoadFromFile("models\\gun.smd");
  EXPECT_EQ(ErrorOf<ModelFileError>([&] { actor.AddDataFromFile("models\\idle.smd"); }),
            "File not found: \"models\\idle.smd\"");
  EXPECT_EQ(ErrorOf<ModelFormatError>([&] {
              actor.LoadFromFile("models\\bad.smd");
            }).rfind("bad.smd:7: ", 0),
            0u);
  EXPECT_EQ(actor.AnimationCount(), 1);
  EXPECT_EQ(actor.Animations(0).Name, "models\\gun");
  EXPECT_EQ(actor.PartCount(), 1);
}

using FreeFormLoading = ScratchDirTest;

// The mesh file replaces the mesh and is scaled by AutoScaling; each failure gives the
// loader's message and keeps the mesh loaded before.
TEST_F(FreeFormLoading, LoadsScaledAndReportsFailures) {
  GlsmMesh quad;
  quad.material = "shiptex1.jpg";
  quad.positions = {{-100, 0, 0}, {100, 0, 0}, {100, 0, 200}};
  quad.normals = {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}};
  quad.texCoords = {{0, 0}, {1, 0}, {1, 1}};
  quad.indices = {0, 1, 2};
  WriteGlsmFile("models/ship.glsm", quad);
  fs::create_directories("models/folder.glsm");
  WriteText("models/bad.glsm", "NOPE and then some bytes");

  TGLFreeForm form;
  form.AutoScaling = {0.005f, 0.005f, 0.005f};
  form.LoadFromFile("models\\ship.glsm");
  ASSERT_EQ(form.Mesh().VertexCount(), 3u);
  EXPECT_EQ(form.Mesh().positions[2], glm::vec3(0.5f, 0.0f, 1.0f));
  EXPECT_EQ(form.Mesh().normals[2], glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(form.Mesh().material, "shiptex1.jpg");

  EXPECT_EQ(ErrorOf<ModelFileError>([&] { form.LoadFromFile("models\\none.glsm"); }),
            "File not found: \"models\\none.glsm\"");
  EXPECT_EQ(ErrorOf<ModelFileError>([&] { form.LoadFromFile("models\\folder.glsm"); }),
            "Cannot open file models\\folder.glsm");
  EXPECT_EQ(ErrorOf<ModelFormatError>([&] {
              form.LoadFromFile("models\\bad.glsm");
            }).rfind("bad.glsm: bad magic", 0),
            0u);
  EXPECT_EQ(form.Mesh().positions[2], glm::vec3(0.5f, 0.0f, 1.0f)) << "the old mesh stays";
}

// -- Rendered frames ----------------------------------------------------------------------------
namespace {
class MeshRenderTest : public SceneWindowTest {
 protected:
  // The window pixel showing a world point.
  std::array<int, 3> PixelAt(const glm::vec3& world) const {
    const glm::vec4 clip =
        camera->ProjectionMatrix(kWidth, kHeight) * camera->ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
    const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
    return Pixel(x, y);
  }

  // The ships' two-layer material: "Ship", a picture of four colours, with the sphere-mapped
  // "ShipMap" added over it. Returns "Ship".
  TGLLibMaterial& AddShipMaterials() {
    TGLLibMaterial& ship = AddPictureMaterial(
        library, "Ship", Picture({{{120, 0, 0, 255}, {40, 40, 0, 255}}, {{0, 60, 0, 255}, {90, 0, 90, 255}}}));
    ship.Texture2Name = "ShipMap";
    TGLLibMaterial& shipMap = AddPictureMaterial(
        library, "ShipMap", Picture({{{0, 0, 200, 255}, {0, 120, 0, 255}}, {{50, 50, 50, 255}, {0, 0, 0, 255}}}));
    shipMap.Material.BlendingMode = bmAdditive;
    shipMap.Material.Texture.MappingMode = tmmSphere;
    return ship;
  }
};

constexpr std::array<std::uint8_t, 4> kRed{255, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kGreen{0, 255, 0, 255};
constexpr std::array<int, 3> kBlack{0, 0, 0};
}  // namespace

// The arm skinned in its reference frame and with the arm bone turned up: the green part
// leaves the right and covers the top, the red root part stays, each in its own material.
TEST_F(MeshRenderTest, ActorDrawsTheSkinnedPoseOfItsFrame) {
  AddPictureMaterial(library, "red.bmp", Picture({{kRed}}));
  AddPictureMaterial(library, "green.bmp", Picture({{kGreen}}));
  auto* actor = world.Objects().AddNewChild<TGLActor>();
  actor->MaterialLibrary = &library;
  actor->LoadFromText(ArmModel(), "models\\arm.smd");
  actor->AddDataFromText(ArmRaise(), "models\\raise.smd");
  ASSERT_EQ(library.Count(), 2) << "the library's materials are used, none added";
  actor->Position = {0.0f, 0.0f, -3.0f};
  const glm::vec3 right{0.7f, 0.0f, -3.0f}, top{0.2f, 0.5f, -3.0f}, below{0.0f, -0.6f, -3.0f};

  RenderFrame();
  SaveScreenshot("actor_reference_frame");
  EXPECT_EQ(glError, 0u);
  ExpectColour(PixelAt(right), {0, 255, 0}, 0, "arm to the right");
  ExpectColour(PixelAt(top), kBlack, 0, "nothing above");
  ExpectColour(PixelAt(below), {255, 0, 0}, 0, "root part");

  actor->SwitchToAnimation(1);  // frame 1: reference pose again
  actor->AnimationMode = aamPlayOnce;
  actor->Interval = 100;
  actor->DoProgress(TProgressTimes{0.1, 0.1});  // frame 2: the arm turned up
  ASSERT_EQ(actor->CurrentFrame(), 2);
  RenderFrame();
  SaveScreenshot("actor_raised_frame");
  ExpectColour(PixelAt(right), kBlack, 0, "the arm has left the right");
  ExpectColour(PixelAt(top), {0, 255, 0}, 0, "arm turned up");
  ExpectColour(PixelAt(below), {255, 0, 0}, 0, "root part stays");
}

// The ships' case: an invisible free form drawn by a proxy, turned by the free form's own
// Direction and Up, with a second texture layered by its library material: the mesh's texture
// coordinates must reach both texture units.
TEST_F(MeshRenderTest, FreeFormThroughAProxyWithTwoTextureUnits) {
  AddPictureMaterial(library, "Ship", Picture({{{64, 0, 0, 255}}})).Texture2Name = "ShipMap";
  AddPictureMaterial(library, "ShipMap", Picture({{{0, 0, 200, 255}, {0, 200, 0, 255}}}))
      .Material.BlendingMode = bmAdditive;
  auto* form = world.Objects().AddNewChild<TGLFreeForm>();
  form->Visible = false;
  form->Position = {0.0f, 1.2f, -3.0f};  // in view, were it drawn itself
  form->UseMeshMaterials = false;
  form->Direction = {0.0f, 1.0f, 0.0f};
  form->Up = {0.0f, 0.0f, -1.0f};
  form->Material.MaterialLibrary = &library;
  form->Material.LibMaterialName = "Ship";
  // Upright in the mesh's x-z plane (z is up for the ships), facing -y.
  GlsmMesh mesh;
  mesh.positions = {{-1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {-1, 0, 1}};
  mesh.normals.assign(4, glm::vec3(0, -1, 0));
  mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  form->SetMesh(mesh);
  auto* proxy = world.Objects().AddNewChild<TGLProxyObject>();
  proxy->SetMasterObject(form);
  proxy->Position = {0.0f, 0.0f, -3.0f};

  RenderFrame();
  SaveScreenshot("freeform_proxy");
  EXPECT_EQ(glError, 0u);
  ExpectColour(PixelAt({-0.5f, 0.5f, -3.0f}), {64, 0, 200}, 2, "left: ship + first map texel");
  ExpectColour(PixelAt({0.5f, 0.5f, -3.0f}), {64, 200, 0}, 2, "right: ship + second map texel");
  ExpectColour(PixelAt({0.0f, -0.5f, -3.0f}), kBlack, 0, "nothing below the proxy (mesh z is up)");
  ExpectColour(PixelAt({0.0f, 1.5f, -3.0f}), kBlack, 0, "the hidden master itself is not drawn");
}

// A program may install no context query, and then no context can be named: the mesh must
// still be drawn (from client memory, as no buffer object can be owned), not read through a
// buffer that was never made.
TEST_F(MeshRenderTest, FreeFormDrawsAlsoWithoutAContextQuery) {
  auto* form = world.Objects().AddNewChild<TGLFreeForm>();
  form->Position = {0.0f, 0.0f, -3.0f};
  form->Direction = {0.0f, 1.0f, 0.0f};
  form->Up = {0.0f, 0.0f, -1.0f};
  GlsmMesh mesh;
  mesh.positions = {{-1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {-1, 0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  form->SetMesh(mesh);
  SetCurrentGLContextQuery(nullptr);
  RenderFrame();
  EXPECT_EQ(glError, 0u);
  const auto withoutQuery = PixelAt({0.0f, 0.5f, -3.0f});
  ExpectColour(PixelAt({0.0f, -0.5f, -3.0f}), kBlack, 0, "nothing below the mesh");
  SetCurrentGLContextQuery(CurrentTestContext);
  RenderFrame();
  ASSERT_NE(PixelAt({0.0f, 0.5f, -3.0f}), kBlack);
  EXPECT_EQ(withoutQuery, PixelAt({0.0f, 0.5f, -3.0f})) << "drawn as with the query";
}

// A free form shows the outside of its solids only: a triangle turned away from the eye is
// culled, also after a new mesh replaces one already uploaded to the context, and a mirroring
// scale keeps the outside visible.
TEST_F(MeshRenderTest, FreeFormCullsBackFacesOfEachNewMeshAlsoWhenMirrored) {
  AddPictureMaterial(library, "red.bmp", Picture({{kRed}}));
  auto* form = world.Objects().AddNewChild<TGLFreeForm>();
  form->Position = {0.0f, 0.0f, -3.0f};
  form->Material.MaterialLibrary = &library;
  form->Material.LibMaterialName = "red.bmp";
  GlsmMesh facing;  // a square in the x-y plane, counter-clockwise seen from the eye (+z)
  facing.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  facing.normals.assign(4, glm::vec3(0, 0, 1));
  facing.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  facing.indices = {0, 1, 2, 0, 2, 3};
  GlsmMesh away = facing;
  away.indices = {0, 2, 1, 0, 3, 2};
  const glm::vec3 inside{0.3f, 0.2f, -3.0f};

  struct Case {
    const char* what;
    const GlsmMesh* mesh;
    float scaleX;
    bool culling;
    std::array<int, 3> expected;
  };
  const Case cases[] = {
      {"front face", &facing, 1.0f, true, {255, 0, 0}},
      {"back face after a new mesh", &away, 1.0f, true, kBlack},
      {"back face without culling", &away, 1.0f, false, {255, 0, 0}},
      {"front face mirrored", &facing, -1.0f, true, {255, 0, 0}},
      {"back face mirrored", &away, -1.0f, true, kBlack},
  };
  for (const Case& c : cases) {
    form->SetMesh(*c.mesh);
    form->Scale.x = c.scaleX;
    form->BackFaceCulling = c.culling;
    RenderFrame();
    EXPECT_EQ(glError, 0u) << c.what;
    ExpectColour(PixelAt(inside), c.expected, 0, c.what);
  }
}

namespace {
// Opaque, drawing nothing and writing no depth: the world then keeps the opaque objects in
// tree order, so a test decides which proxies follow one another.
class TreeOrder : public TGLBaseSceneObject {
 public:
  TRenderCategory RenderCategory() const override { return rcOpaque; }
  bool WritesDepth() const override { return false; }
};

// Notes the OpenGL state it finds when drawn, after the objects before it in the pass.
class LeakProbe : public TGLBaseSceneObject {
 public:
  TRenderCategory RenderCategory() const override { return rcOpaque; }
  void BuildList(TRenderContext& ctx) override {
    leaks.clear();
    const auto enabled = [&](GLenum cap, const char* name) {
      if (glIsEnabled(cap)) leaks.push_back(name);
    };
    GLint value = 0;
    glGetIntegerv(GL_FRONT_FACE, &value);
    if (value != GL_CCW) leaks.push_back("front face");
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    if (value != GL_TEXTURE0) leaks.push_back("active unit");
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &value);
    if (value != GL_TEXTURE0) leaks.push_back("client active unit");
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    if (value != 0) leaks.push_back("array buffer");
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &value);
    if (value != 0) leaks.push_back("element buffer");
    enabled(GL_CULL_FACE, "cull face");
    enabled(GL_BLEND, "blend");
    enabled(GL_VERTEX_ARRAY, "vertex array");
    enabled(GL_NORMAL_ARRAY, "normal array");
    if (glIsEnabled(GL_LIGHTING) != (ctx.Lighting ? GL_TRUE : GL_FALSE)) leaks.push_back("lighting");
    for (const GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
      glActiveTexture(unit);
      glClientActiveTexture(unit);
      enabled(GL_TEXTURE_2D, unit == GL_TEXTURE0 ? "texture 0" : "texture 1");
      enabled(GL_TEXTURE_GEN_S, "texgen s");
      enabled(GL_TEXTURE_GEN_T, "texgen t");
      enabled(GL_TEXTURE_COORD_ARRAY, "texcoord array");
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
      if (value != 0) leaks.push_back("binding");
    }
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    if (ctx.TextureLayers != 1) leaks.push_back("texture layers");
    if (!ctx.NormalsUsed) leaks.push_back("normals unused");
    drawn = true;
  }
  std::vector<std::string> leaks;
  bool drawn = false;
};
}  // namespace

// The battle's rows of ships: proxies of one free form that follow one another are drawn as
// one run, the master setting its material and arrays once. The picture must be pixel for
// pixel that of the same meshes drawn as free forms of their own in the proxies' places -
// with the ships' two-layer material (sphere-mapped second texture), unlit and lit, a
// mirrored copy inside the run (its faces wind the other way, so the front face must be
// judged for each copy: the mesh's left half faces the eye, its right half is turned away
// and culled), runs cut by proxies of another master and by one whose master's child follows
// it - and afterwards the state is the viewer's again.
TEST_F(MeshRenderTest, ProxyRunsDrawWhatFreeFormsInTheirPlacesDraw) {
  TGLLibMaterial& ship = AddShipMaterials();
  AddPictureMaterial(library, "Boat", Picture({{{0, 200, 0, 255}, {200, 200, 0, 255}}}));
  AddPictureMaterial(library, "Mast", Picture({{{0, 100, 250, 255}}}));

  // Upright in the mesh's x-z plane (z is up for the ships), facing -y on the left half,
  // turned away on the right half.
  GlsmMesh mesh;
  mesh.positions = {{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {-1, 0, 1},
                    {0, 0, 0},  {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  mesh.normals.assign(8, glm::vec3(0.3f, -1.0f, 0.2f));
  mesh.texCoords = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}, {0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6};
  // A master's turn and scale, exact in binary so both ways of composing them agree.
  const auto shape = [](TGLBaseSceneObject& o) {
    o.Direction = {0.0f, 1.0f, 0.0f};
    o.Up = {0.0f, 0.0f, -1.0f};
    o.Scale = {0.5f, 0.5f, 0.5f};
  };
  const auto newForm = [&](TGLBaseSceneObject& parent) {
    auto* form = parent.AddNewChild<TGLFreeForm>();
    shape(*form);
    form->UseMeshMaterials = false;
    form->Material.MaterialLibrary = &library;
    form->Material.LibMaterialName = "Ship";
    form->SetMesh(mesh);
    return form;
  };
  const auto AddWithMaterial = [&](TGLBaseSceneObject& parent, const std::string& name) {
    auto* plane = parent.AddNewChild<TGLPlane>();
    plane->Material.MaterialLibrary = &library;
    plane->Material.LibMaterialName = name;
    return plane;
  };
  const auto newBoat = [&](TGLBaseSceneObject& parent, bool withMast) {
    auto* boat = AddWithMaterial(parent, "Boat");
    boat->Width = 1.0f;
    boat->Height = 0.5f;
    if (withMast) {
      auto* mast = AddWithMaterial(*boat, "Mast");
      mast->Position = {0.0f, 0.5f, 0.0f};
      mast->Width = 0.125f;
      mast->Height = 0.5f;
    }
    return boat;
  };

  auto* masters = world.Objects().AddNewChild<TGLDummyCube>();
  masters->Visible = false;
  TGLFreeForm* shipMaster = newForm(*masters);
  TGLPlane* boatMaster = newBoat(*masters, false);
  TGLPlane* mastedMaster = newBoat(*masters, true);
  boatMaster->Direction = {0.0f, 0.0f, -1.0f};  // seen from behind: pictures mirrored

  struct Place {
    TGLBaseSceneObject* master;
    glm::vec3 position;
    float scaleX;
  };
  const Place places[] = {
      {shipMaster, {-3.0f, 1.0f, -8.0f}, 1.0f},  {shipMaster, {-1.5f, 1.0f, -8.0f}, -1.0f},
      {shipMaster, {0.0f, 1.0f, -8.0f}, 1.0f},   {boatMaster, {1.5f, 1.0f, -8.0f}, 1.0f},
      {shipMaster, {3.0f, 1.0f, -8.0f}, 2.0f},   {shipMaster, {-3.0f, -1.0f, -8.0f}, -1.0f},
      {mastedMaster, {-1.5f, -1.0f, -8.0f}, 1.0f}, {shipMaster, {0.0f, -1.0f, -8.0f}, 1.0f},
      {boatMaster, {1.5f, -1.0f, -8.0f}, -1.0f}, {boatMaster, {3.0f, -1.0f, -8.0f}, 1.0f},
  };
  auto* proxies = world.Objects().AddNewChild<TGLDummyCube>();
  auto* copies = world.Objects().AddNewChild<TGLDummyCube>();
  for (const Place& place : places) {
    auto* proxy = proxies->AddNewChild<TGLProxyObject>();
    proxy->SetMasterObject(place.master);
    proxy->Position = place.position;
    proxy->Scale.x = place.scaleX;
    auto* at = copies->AddNewChild<TGLDummyCube>();
    at->Position = place.position;
    at->Scale.x = place.scaleX;
    if (place.master == shipMaster) {
      newForm(*at);
    } else {
      TGLPlane* boat = newBoat(*at, place.master == mastedMaster);
      boat->Direction = place.master->Direction;
    }
  }
  auto* probe = world.Objects().AddNewChild<LeakProbe>();
  world.Objects().AddNewChild<TreeOrder>();

  for (const bool lit : {false, true}) {
    const std::string how = lit ? " (lit)" : " (unlit)";
    buffer.Lighting = lit;
    ship.Material.MaterialOptions = lit ? TMaterialOptions{} : TMaterialOptions{moNoLighting};
    if (lit) {
      glEnable(GL_LIGHT0);  // a white light from the eye
    }
    std::vector<std::array<int, 3>> frames[2];
    for (const bool asProxies : {false, true}) {
      proxies->Visible = asProxies;
      copies->Visible = !asProxies;
      RenderFrame();
      SaveScreenshot(std::string(asProxies ? "proxy_run" : "proxy_run_copies") + (lit ? "_lit" : ""));
      EXPECT_EQ(glError, 0u) << how;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) frames[asProxies].push_back(Pixel(x, y));
      }
      ASSERT_TRUE(probe->drawn);
      EXPECT_EQ(probe->leaks, std::vector<std::string>{}) << (asProxies ? "proxies" : "copies") << how;
      probe->drawn = false;
    }
    // Each ship through its proxy shows its facing half only: the left one unmirrored, the
    // right one mirrored.
    for (const Place& place : places) {
      if (place.master != shipMaster) continue;
      const float side = place.scaleX > 0.0f ? -1.0f : 1.0f;
      const glm::vec3 centre = place.position + glm::vec3(0.0f, 0.125f, 0.0f);
      const glm::vec3 shown = centre + glm::vec3(side * 0.25f * std::fabs(place.scaleX), 0, 0);
      const glm::vec3 culled = centre - glm::vec3(side * 0.25f * std::fabs(place.scaleX), 0, 0);
      EXPECT_NE(PixelAt(shown), kBlack) << "facing half at x " << place.position.x << how;
      ExpectColour(PixelAt(culled), kBlack, 0, "turned-away half at x " + std::to_string(place.position.x) + how);
    }
    int different = 0, coloured = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
      if (frames[1][i] != frames[0][i] && ++different <= 3) {
        ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << ") through proxies ("
                      << frames[1][i][0] << ", " << frames[1][i][1] << ", " << frames[1][i][2]
                      << "), as free forms (" << frames[0][i][0] << ", " << frames[0][i][1]
                      << ", " << frames[0][i][2] << ")" << how;
      }
      if (frames[0][i] != kBlack) ++coloured;
    }
    EXPECT_EQ(different, 0) << how;
    EXPECT_GT(coloured, 8000) << how;
  }
  glDisable(GL_LIGHT0);
}

// A sphere-mapped second unit takes no coordinate array, only r = 0 and q = 1: the picture is
// the same whatever current coordinate that unit had before the frame (the sky leaves a q
// other than 1 there).
TEST_F(MeshRenderTest, SphereMappedUnitReadsNoStaleCoordinate) {
  AddShipMaterials();
  auto* form = world.Objects().AddNewChild<TGLFreeForm>();
  form->Position = {0.0f, 0.0f, -3.0f};
  form->UseMeshMaterials = false;
  form->Material.MaterialLibrary = &library;
  form->Material.LibMaterialName = "Ship";
  GlsmMesh mesh;  // facing the eye, its normals fanned out so the sphere map varies
  mesh.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh.normals = {{-0.6f, -0.6f, 0.5f}, {0.6f, -0.6f, 0.5f}, {0.6f, 0.6f, 0.5f}, {-0.6f, 0.6f, 0.5f}};
  mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  form->SetMesh(mesh);

  std::vector<std::array<int, 3>> frames[2];
  const GLfloat stale[4] = {0.3f, 0.7f, 0.5f, 4.0f};
  for (const bool withStale : {false, true}) {
    const GLfloat fresh[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMultiTexCoord4fv(GL_TEXTURE1, withStale ? stale : fresh);
    RenderFrame();
    EXPECT_EQ(glError, 0u);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) frames[withStale].push_back(Pixel(x, y));
    }
  }
  std::size_t different = 0;
  for (std::size_t i = 0; i < frames[0].size(); ++i) different += frames[0][i] != frames[1][i];
  EXPECT_EQ(different, 0u) << "pixels changed by a stale coordinate on the sphere-mapped unit";
  const auto coloured = std::count_if(frames[0].begin(), frames[0].end(),
                                      [](const std::array<int, 3>& p) { return p != kBlack; });
  EXPECT_GT(coloured, 10000);
}

// -- Normals skinned on demand ------------------------------------------------------------------
namespace {
// The arm model with a file whose frame 2 turns the arm 60 degrees about y: its rectangle
// tilts away from the eye, so its normals (and its lit brightness) change with the pose.
constexpr float kSixtyDegrees = 1.0471976f;
std::string ArmTilt() {
  return SmdText({{"root", -1}, {"arm", 0}},
                 {{TestPose{0, 0, 0, 0, 0, 0}, TestPose{0.2f, 0, 0, 0, 0, 0}},
                  {TestPose{0, 0, 0, 0, 0, 0}, TestPose{0.2f, 0, 0, 0, kSixtyDegrees, 0}}},
                 {});
}
}  // namespace

// The actor skins its normals only when asked: whenever the pose has moved on since, the
// normals asked for are those of the new pose - also when the positions were posed first
// without them - as the model library skins them.
TEST(ActorSkinning, NormalsFollowThePoseWhenAskedForLater) {
  TGLActor actor;
  LoadLoopingArm(actor, ArmTilt(), "models\\tilt.smd");
  const auto expectPose = [&](int frameA, int frameB, float t, const std::string& where) {
    const std::vector<SmdPosedMesh> expected =
        actor.Data().PoseMeshes(actor.Data().SkinMatrices(frameA, frameB, t));
    for (int part = 0; part < actor.PartCount(); ++part) {
      const auto& want = expected[static_cast<std::size_t>(part)].normals;
      const std::span<const glm::vec3> normals = actor.PosedNormals(part);
      const std::span<const std::uint32_t> triangles = actor.PartIndices(part);
      ASSERT_EQ(triangles.size(), want.size()) << where;
      for (std::size_t v = 0; v < triangles.size(); ++v) {
        EXPECT_NEAR(glm::length(normals[triangles[v]] - want[v]), 0.0f, 1e-6f)
            << where << ", part " << part << " vertex " << v;
      }
    }
  };
  expectPose(1, 2, 0.0f, "first frame");
  Progress(actor, 0.025);
  (void)actor.PosedPositions(1);  // the positions move on alone
  expectPose(1, 2, 0.25f, "a quarter toward the tilt, positions posed first");
  Progress(actor, 0.075);
  expectPose(2, 1, 0.0f, "tilted");
  (void)actor.PosedPositions(0);
  Progress(actor, 0.05);
  (void)actor.PosedPositions(0);
  expectPose(2, 1, 0.5f, "half way back");
  EXPECT_GT(std::fabs(actor.PosedNormals(1)[0].x), 0.3f) << "the arm's normals did turn";
}

// Drawn lit, the tilted arm is as bright as its new normals make it: the actor drawn first
// in its reference frame and then tilted shows the very pixels of one drawn tilted at once,
// and the tilt visibly darkens the arm under a light from the eye.
TEST_F(MeshRenderTest, LitActorShowsTheNormalsOfItsNewPose) {
  for (const char* name : {"red.bmp", "green.bmp"}) {
    AddPictureMaterial(library, name, Picture({{std::string(name) == "red.bmp" ? kRed : kGreen}}))
        .Material.MaterialOptions = {};
  }
  buffer.Lighting = true;
  glEnable(GL_LIGHT0);  // white, from the eye
  const auto addActor = [&] {
    auto* actor = world.Objects().AddNewChild<TGLActor>();
    actor->MaterialLibrary = &library;
    actor->LoadFromText(ArmModel(), "models\\arm.smd");
    actor->AddDataFromText(ArmTilt(), "models\\tilt.smd");
    actor->Position = {0.0f, 0.0f, -3.0f};
    actor->AnimationMode = aamPlayOnce;
    actor->Interval = 100;
    return actor;
  };
  const auto frame = [&] {
    RenderFrame();
    std::vector<std::array<int, 3>> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  const glm::vec3 arm{0.35f, 0.0f, -3.0f};

  TGLActor* first = addActor();
  first->SwitchToAnimation(1);
  const auto reference = frame();
  const std::array<int, 3> upright = PixelAt(arm);
  first->DoProgress(TProgressTimes{0.1, 0.1});
  ASSERT_EQ(first->CurrentFrame(), 2);
  const auto tilted = frame();
  SaveScreenshot("actor_lit_tilted");
  const std::array<int, 3> dimmed = PixelAt(arm);
  EXPECT_GT(upright[1], 150) << "the upright arm faces the light";
  EXPECT_LT(dimmed[1], upright[1] - 40) << "tilted 60 degrees, the arm gets about half the light";
  EXPECT_NE(reference, tilted);

  first->Visible = false;
  TGLActor* second = addActor();
  second->SwitchToAnimation(1);
  second->DoProgress(TProgressTimes{0.1, 0.1});
  ASSERT_EQ(second->CurrentFrame(), 2);
  const auto fresh = frame();
  glDisable(GL_LIGHT0);
  int different = 0;
  for (std::size_t i = 0; i < fresh.size(); ++i) different += fresh[i] != tilted[i] ? 1 : 0;
  EXPECT_EQ(different, 0) << "pixels unlike those of an actor drawn tilted at once";
  EXPECT_EQ(glError, 0u);
}
