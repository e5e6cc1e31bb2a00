// smd_actor_data_test.cpp - the actor's model and added files (animations, frame ranges,
// texture names, skeleton matching), posing and skinning, and the file messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "shared_corpus.h"
#include "smd_actor_data.h"
#include "smd_pose.h"

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// The gun: a root at the origin and an arm one unit along x. One triangle on each bone.
constexpr const char* kGun = R"(version 1
nodes
0 "root" -1
1 "arm" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 1 0 0 0 0 0
end
triangles
skin.bmp
0 0 0 0 0 0 1 0 0
1 1 0 0 0 0 1 1 0
1 2 0 0 1 0 0 1 1
null.bmp
1 2 0 0 0 0 1 0 0
1 2 1 0 0 0 1 0 1
0 0 1 0 0 0 1 1 1
end
)";

// Three frames: the reference, the root turned a quarter about z, the arm turned a quarter.
constexpr const char* kWave = R"(version 1
nodes
0 "root" -1
1 "arm" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 1 0 0 0 0 0
time 1
0 0 0 0 0 0 1.5707963
time 2
0 0 0 0 0 0 0
1 1 0 0 0 0 1.5707963
end
)";

// A part modelled on the root alone, with its root five units up: its vertex at the root's
// origin belongs at the model's root origin.
constexpr const char* kPart = R"(version 1
nodes
0 "root" -1
end
skeleton
time 0
0 0 0 5 0 0 0
end
triangles
null.bmp
0 0 0 5 0 0 1 0 0
0 1 0 5 0 0 1 0 0
0 0 1 5 0 0 1 0 0
metal.bmp
0 0 0 5 0 0 1 0 0
0 1 0 5 0 0 1 0 0
0 0 1 5 0 0 1 0 0
end
)";

SmdActorData Gun() {
  SmdActorData data;
  data.LoadFromText(kGun, "models\\gun.smd");
  data.AddDataFromText(kWave, "models\\wave.smd");
  data.AddDataFromText(kPart, "models\\part.smd");
  return data;
}

TEST(SmdActorData, AppendsOneAnimationPerFileCoveringItsFrames) {
  SmdActorData data = Gun();
  ASSERT_EQ(data.Animations().size(), 3u);
  const auto expect = [&](std::size_t i, const char* name, int start, int end) {
    EXPECT_EQ(data.Animations()[i].name, name);
    EXPECT_EQ(data.Animations()[i].startFrame, start);
    EXPECT_EQ(data.Animations()[i].endFrame, end);
  };
  expect(0, "models\\gun", 0, 0);
  expect(1, "models\\wave", 1, 3);
  expect(2, "models\\part", 4, 4);
  EXPECT_EQ(data.FrameCount(), 5);
  EXPECT_EQ(data.Frames()[4][1].position, glm::vec3(1, 0, 0)) << "a bone the file lacks keeps the reference pose";

  data.Animations()[1].name = "idle";  // the game renames its animations
  ASSERT_NE(data.AnimationAt(3), nullptr);
  EXPECT_EQ(data.AnimationAt(3)->name, "idle");
  EXPECT_EQ(data.AnimationAt(5), nullptr);

  data.LoadFromText(kGun, "models\\other.gun.smd");  // a new model starts the list afresh
  ASSERT_EQ(data.Animations().size(), 1u);
  EXPECT_EQ(data.Animations()[0].name, "models\\other");
  EXPECT_EQ(data.FrameCount(), 1);
}

TEST(SmdActorData, CollectsTexturesOnceAndAppendsPartsToTheirMeshes) {
  const SmdActorData data = Gun();
  EXPECT_EQ(data.TextureNames(), (std::vector<std::string>{"skin.bmp", "null.bmp", "metal.bmp"}));
  ASSERT_EQ(data.Meshes().size(), 3u);
  EXPECT_EQ(data.Meshes()[1].texture, "null.bmp");
  EXPECT_EQ(data.Meshes()[1].vertices.size(), 6u) << "the part's null.bmp triangle joins the model's";
  EXPECT_EQ(data.Meshes()[2].vertices.size(), 3u);

  // The part's root stood five units up in its own file; in the model's reference pose its
  // vertices sit five units lower.
  ExpectNear(data.Meshes()[2].vertices[1].position, glm::vec3(1, 0, 0));
  EXPECT_EQ(data.Meshes()[2].vertices[1].bone, 0);

  EXPECT_TRUE(IsNoPictureTexture("null.bmp"));
  EXPECT_TRUE(IsNoPictureTexture("NULL.BMP"));
  EXPECT_FALSE(IsNoPictureTexture("null.bmp2"));
  EXPECT_FALSE(IsNoPictureTexture("skin.bmp"));
}

TEST(SmdActorData, VertexOnChildBoneFollowsItsParent) {
  const SmdActorData data = Gun();
  const SmdVertex& tip = data.Meshes()[0].vertices[2];  // on the arm, at (2, 0, 0), normal +x
  ASSERT_EQ(tip.bone, 1);

  ExpectNear(Apply(data.SkinMatrices(0)[1], tip.position), tip.position);  // the reference pose draws as stored
  ExpectNear(Apply(data.SkinMatrices(2)[1], tip.position), glm::vec3(0, 2, 0));  // root turned: arm swings up
  ExpectNear(Apply(data.SkinMatrices(3)[1], tip.position), glm::vec3(1, 1, 0));  // arm turned about its joint

  const std::vector<SmdPosedMesh> posed = data.PoseMeshes(data.SkinMatrices(2));
  ASSERT_EQ(posed.size(), data.Meshes().size());
  ExpectNear(posed[0].positions[2], glm::vec3(0, 2, 0));
  ExpectNear(posed[0].normals[2], glm::vec3(0, 1, 0));
  ExpectNear(posed[0].positions[0], glm::vec3(0, 0, 0));  // on the root, at its pivot

  // Halfway between the reference and the turned root the arm points along the diagonal.
  const float h = std::sqrt(2.0f);
  ExpectNear(Apply(data.SkinMatrices(1, 2, 0.5f)[1], tip.position), glm::vec3(h, h, 0));
  EXPECT_THROW(data.SkinMatrices(5), std::out_of_range);
  EXPECT_THROW(data.SkinMatrices(-1), std::out_of_range);
}

TEST(SmdPose, EulerAnglesTurnAboutXThenYThenZ) {
  const float q = glm::half_pi<float>();
  // About x first: +y goes to +z, then about y: +z goes to +x.
  ExpectNear(SmdRotation({q, q, 0}) * glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
  // About y first: +x goes to -z, which a turn about z leaves alone.
  ExpectNear(SmdRotation({0, q, q}) * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1));
}

TEST(SmdPose, InterpolationTakesTheShortWayAcrossTheAngleWrap) {
  // 3.0 and -3.0 radians are 0.28 apart through pi; halfway is pi, which turns +x to -x.
  const std::vector<SmdBone> bones = {SmdBone{"root", -1, 0}};
  const SmdFrame a = {SmdBonePose{{0, 0, 0}, {0, 0, 3.0f}}};
  const SmdFrame b = {SmdBonePose{{2, 0, 0}, {0, 0, -3.0f}}};
  const glm::mat4 half = InterpolatedBoneTransforms(bones, a, b, 0.5f)[0];
  ExpectNear(Apply(half, {0, 0, 0}), glm::vec3(1, 0, 0));
  ExpectNear(Apply(half, {1, 0, 0}), glm::vec3(0, 0, 0));
}

TEST(SmdPose, ParentsMayFollowTheirChildren) {
  const std::vector<SmdBone> bones = {SmdBone{"hand", 1, 0}, SmdBone{"root", -1, 0}};
  const SmdFrame frame = {SmdBonePose{{1, 0, 0}, {}}, SmdBonePose{{0, 3, 0}, {}}};
  ExpectNear(Apply(AbsoluteBoneTransforms(bones, frame)[0], {0, 0, 0}), glm::vec3(1, 3, 0));
  const std::vector<SmdBone> looped = {SmdBone{"a", 1, 0}, SmdBone{"b", 0, 0}};
  EXPECT_THROW(AbsoluteBoneTransforms(looped, frame), std::invalid_argument);
}

class SmdActorCorpus : public SharedCorpusTest<> {};

TEST_F(SmdActorCorpus, ModelsDrawAsStoredAtTheReferencePose) {
  for (const char* file : {"triangle.smd", "holy_grailref.smd", "WusonSMD.smd"}) {
    SCOPED_TRACE(file);
    SmdActorData data;
    data.LoadFromFile(SharedCorpusDir("smd") + file);
    const std::vector<SmdPosedMesh> posed = data.PoseMeshes(data.SkinMatrices(0));
    for (std::size_t m = 0; m < posed.size(); ++m)
      for (std::size_t v = 0; v < posed[m].positions.size(); v += 97)
        ExpectNear(posed[m].positions[v], data.Meshes()[m].vertices[v].position);
  }
}

TEST(SmdActorData, RefusesAddedSkeletonsThatDoNotFitAndKeepsItsData) {
  struct Case {
    const char* nodes;
    const char* message;
  };
  for (const Case& c : {Case{"0 \"root\" -1\n1 \"leg\" 0\n", "leg.smd:4: bone \"leg\" is not in the model's skeleton"},
                        Case{"0 \"arm\" -1\n",
                             "leg.smd:3: bone \"arm\" has no parent here but parent \"root\" in the model"},
                        Case{"0 \"root\" 1\n1 \"arm\" -1\n",
                             "leg.smd:3: bone \"root\" has parent \"arm\" here but no parent in the model"}}) {
    SmdActorData data = Gun();
    const std::string text = std::string("version 1\nnodes\n") + c.nodes + "end\nskeleton\ntime 0\nend\n";
    try {
      data.AddDataFromText(text, "models\\leg.smd");
      ADD_FAILURE() << "accepted " << c.nodes;
    } catch (const ModelFormatError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(data.Animations().size(), 3u);
    EXPECT_EQ(data.FrameCount(), 5);
  }
}

// Files are read relative to the working directory by the game's names, '\' between folders.
class SmdActorFiles : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    root_ = std::filesystem::temp_directory_path() / ("smd_actor_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "models" / "folder.smd");
    std::filesystem::current_path(root_);
    std::ofstream("models/gun.smd") << kGun;
    std::ofstream("models/wave.smd") << kWave;
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path previous_, root_;
};

TEST_F(SmdActorFiles, LoadsByTheGamesNamesAndReportsUnreadableFiles) {
  SmdActorData data;
  data.LoadFromFile("models\\gun.smd");
  data.AddDataFromFile("models\\wave.smd");
  EXPECT_EQ(data.Animations().back().name, "models\\wave");
  EXPECT_EQ(data.FrameCount(), 4);

  const auto message = [&](const char* name) {
    try {
      data.AddDataFromFile(name);
    } catch (const ModelFileError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message("models\\missing.smd"), "File not found: \"models\\missing.smd\"");
  EXPECT_EQ(message("models\\folder.smd"), "Cannot open file models\\folder.smd");
  EXPECT_EQ(data.FrameCount(), 4);
}

}  // namespace

// Skinning in halves: positions and normals must be exactly what glm's matrix products give
// (a normal skinned only when a draw asks for it must equal one skinned with its position),
// for turned, moved and scaled bones, and a vertex naming a bone the skin lacks is refused
// by every entry.
TEST(SmdPose, SkinningInHalvesMatchesGlmToTheBitAndRefusesBadBones) {
  std::vector<glm::mat4> skin;
  for (const auto& [angles, move, scale] :
       {std::tuple{glm::vec3(0.3f, -1.1f, 2.7f), glm::vec3(1.5f, -2.25f, 0.125f), 1.0f},
        std::tuple{glm::vec3(-2.9f, 0.7f, -0.4f), glm::vec3(-300.1f, 47.3f, 12.9f), 1.0f},
        std::tuple{glm::vec3(1.0f, 1.0f, 1.0f), glm::vec3(0.0f), 0.37f},
        std::tuple{glm::vec3(0.01f, 3.1f, -1.6f), glm::vec3(1e-3f, 5e3f, -7.77f), 2.5f}}) {
    glm::mat4 m = glm::mat4_cast(SmdRotation(angles)) * scale;
    m[3] = glm::vec4(move, 1.0f);
    skin.push_back(m);
  }
  std::vector<SmdVertex> vertices;
  for (int i = 0; i < 40; ++i) {
    SmdVertex v;
    v.bone = i % 4;
    const float f = static_cast<float>(i);
    v.position = {std::sin(f) * 3.7f, std::cos(f * 1.3f) * 11.1f, f * 0.173f - 2.0f};
    v.normal = glm::normalize(glm::vec3(std::cos(f * 0.7f), std::sin(f * 2.1f), 0.3f - f / 40));
    vertices.push_back(v);
  }
  std::vector<glm::vec3> positions, normals, allPositions, allNormals;
  SkinPositions(vertices, skin, positions);
  SkinNormals(vertices, skin, normals);
  SkinVertices(vertices, skin, allPositions, allNormals);
  ASSERT_EQ(positions.size(), vertices.size());
  ASSERT_EQ(normals.size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::mat4& m = skin[static_cast<std::size_t>(vertices[i].bone)];
    const glm::vec3 p = glm::vec3(m * glm::vec4(vertices[i].position, 1.0f));
    const glm::vec3 n = glm::mat3(m) * vertices[i].normal;
    EXPECT_EQ(positions[i], p) << "position " << i;
    EXPECT_EQ(normals[i], n) << "normal " << i;
    EXPECT_EQ(allPositions[i], p) << "SkinVertices position " << i;
    EXPECT_EQ(allNormals[i], n) << "SkinVertices normal " << i;
  }

  for (const int bad : {4, -1}) {
    std::vector<SmdVertex> wrong = vertices;
    wrong[17].bone = bad;
    EXPECT_THROW(SkinPositions(wrong, skin, positions), std::out_of_range) << bad;
    EXPECT_THROW(SkinNormals(wrong, skin, normals), std::out_of_range) << bad;
    EXPECT_THROW(SkinVertices(wrong, skin, positions, normals), std::out_of_range) << bad;
  }
}
