// scene_math_test.cpp - the scene's geometry: field of view, navigator turns and moves, roll,
// and children placed in their parent's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "scene.h"

using namespace scene;

namespace {
// Compares camera matrices, navigator turns and moves, roll angles and parent-frame positions with
// values worked out by hand. Vectors go through ExpectVec, which allows 1e-4 on each component.
// The navigator tests share a fixture whose nav steers body; tilt angle and orientation carry over
// from one call to the next, so the order of turns and moves matters within a test.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Takes the tangent of half an opening angle and gives the whole angle: a tangent of 1 becomes 90
// degrees.
float Degrees(float tangent) { return 2.0f * glm::degrees(std::atan(tangent)); }
}  // namespace

// -- Field of view --------------------------------------------------------------------------------
TEST(CameraTest, FieldOfViewFollowsFocalLengthViewerSizeAndSceneScale) {
  struct Case {
    int width, height;
    float sceneScale;
    float across, down;  // degrees
  };
  // Width and height act on their own tangents, and SceneScale divides both. At scale 1 tan(80.5 /
  // 2) is 0.847; a third of it, 0.282, gives 31.5 degrees. Width 800 instead of 640 makes it
  // 1.058, or 93.25 degrees.
  const Case cases[] = {
      {640, 480, 1.0f, 80.5f, 64.8f},
      {640, 480, 3.0f, 31.5f, 23.9f},
      {800, 480, 1.0f, 93.25f, 64.8f},  // a wider viewer sees more across, not more down
  };
  for (const Case& c : cases) {
    TGLCamera camera;
    camera.FocalLength = 50.0f;
    camera.SceneScale = c.sceneScale;
    camera.CameraStyle = csInfinitePerspective;
    const glm::mat4 p = camera.ProjectionMatrix(c.width, c.height);
    // The first two diagonal elements of a perspective matrix are the reciprocals of the
    // half-angle tangents.
    EXPECT_NEAR(Degrees(1.0f / p[0][0]), c.across, 0.05f) << c.width << " scale " << c.sceneScale;
    EXPECT_NEAR(Degrees(1.0f / p[1][1]), c.down, 0.05f) << c.height << " scale " << c.sceneScale;
  }
}

TEST(CameraTest, InfinitePerspectiveHasNoFarPlaneAndKeepsTheLauncherBeyondTheNearPlane) {
  TGLCamera camera;
  camera.CameraStyle = csInfinitePerspective;
  camera.NearPlaneBias = 0.01f;
  camera.DepthOfView = 5.0f;  // ignored without a far plane
  const glm::mat4 p = camera.ProjectionMatrix(640, 480);
  // DepthOfView is 5, so the last two distances would lie at or past a far plane. Depth must stay
  // strictly between -1 and 1, the range OpenGL keeps.
  for (const float distance : {0.002f, 1.0f, 5.0f, 1.0e6f}) {
    const glm::vec4 clip = p * glm::vec4(0.0f, 0.0f, -distance, 1.0f);
    const float depth = clip.z / clip.w;
    EXPECT_GT(depth, -1.0f) << distance;
    EXPECT_LT(depth, 1.0f) << distance;
  }
  camera.CameraStyle = csPerspective;
  const glm::vec4 beyond = camera.ProjectionMatrix(640, 480) * glm::vec4(0, 0, -6.0f, 1.0f);
  EXPECT_GT(beyond.z / beyond.w, 1.0f) << "a plain perspective clips at DepthOfView";
}

TEST(CameraTest, LooksAlongItsOwnDirectionInItsParentsFrame) {
  // body at its design orientation: Direction (0, 0, -1); the camera inside it looks along
  // (0, 0, -1) of body's frame, which is world +z.
  TGLWorld world;
  auto* body = world.Objects().AddNewChild<TGLDummyCube>();
  // With Up along +y this turns the body's frame half way round y: its x axis, Up x Direction, is
  // world -x and its z axis world -z.
  body->Direction = {0.0f, 0.0f, -1.0f};
  auto* camera = body->AddNewChild<TGLCamera>();
  const glm::vec4 ahead = camera->ViewMatrix() * glm::vec4(0.0f, 0.0f, 3.0f, 1.0f);
  ExpectVec(glm::vec3(ahead), {0.0f, 0.0f, -3.0f}, "world +z is straight ahead");
  const glm::vec4 right = camera->ViewMatrix() * glm::vec4(-1.0f, 0.0f, 3.0f, 1.0f);
  EXPECT_GT(right.x, 0.0f) << "world -x is on the right of a view along +z";
}

// -- Navigator ------------------------------------------------------------------------------------
class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body.Position = {0.0f, -0.4f, 0.0f};
    body.Direction = {0.0f, 0.0f, -1.0f};
    body.Up = {0.0f, 1.0f, 0.0f};
    nav.SetMovingObject(&body);
    nav.UseVirtualUp = true;
    nav.VirtualUp = {0.0f, 1.0f, 0.0f};
    nav.AngleLock = true;
    nav.MinAngle = -90.0f;
    nav.MaxAngle = 90.0f;
  }
  // Where the gunner's camera looks: minus body's Direction.
  glm::vec3 View() const { return -glm::normalize(body.Direction); }

  TGLDummyCube body;
  TGLNavigator nav;
};

TEST_F(NavigatorTest, TurnsSwingTheViewRightAndDown) {
  const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
  const float s20 = std::sin(glm::radians(20.0f)), c20 = std::cos(glm::radians(20.0f));
  struct Case {
    float horizontal, vertical;
    glm::vec3 view, up;
  };
  const Case cases[] = {
      {90.0f, 0.0f, {-1, 0, 0}, {0, 1, 0}},          // right of +z is -x
      {-30.0f, 0.0f, {s30, 0, c30}, {0, 1, 0}},      // 30 degrees left
      {0.0f, 20.0f, {0, -s20, c20}, {0, c20, s20}},  // tilted down
      {-30.0f, -20.0f, {s30 * c20, s20, c30 * c20}, {-s30 * s20, c20, -c30 * s20}},  // start view
  };
  for (const Case& c : cases) {
    // GoogleTest runs SetUp once per test, so the loop calls it to restore the body for each case.
    // It leaves CurrentVAngle alone, and the lock would otherwise count from the previous case's
    // tilt.
    SetUp();
    nav.CurrentVAngle = 0.0f;
    nav.TurnHorizontal(c.horizontal);
    nav.TurnVertical(c.vertical);
    ExpectVec(View(), c.view, "view");
    ExpectVec(body.Up, c.up, "up");
    EXPECT_FLOAT_EQ(nav.CurrentVAngle, c.vertical);
  }
}

TEST_F(NavigatorTest, AngleLockCutsVerticalTurnsAtPlusMinusNinety) {
  struct Step {
    float turn;
    float angleAfter;
    glm::vec3 viewAfter;
  };
  // Steps build on each other: from -20 a turn of 200 would end at 180, so 110 of it is carried
  // out and the angle stops at 90.
  const Step steps[] = {
      {-20.0f, -20.0f, {0, std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f))}},
      {200.0f, 90.0f, {0, -1, 0}},  // cut to reach the limit exactly: straight down
      {10.0f, 90.0f, {0, -1, 0}},   // at the limit: nothing
      {-180.0f, -90.0f, {0, 1, 0}},
      {-5.0f, -90.0f, {0, 1, 0}},
      {45.0f, -45.0f, {0, std::sin(glm::radians(45.0f)), std::cos(glm::radians(45.0f))}},
  };
  for (const Step& step : steps) {
    nav.TurnVertical(step.turn);
    EXPECT_FLOAT_EQ(nav.CurrentVAngle, step.angleAfter) << "after " << step.turn;
    ExpectVec(View(), step.viewAfter, "view");
  }
}

TEST_F(NavigatorTest, MoveForwardAndStrafeStayHorizontal) {
  // The start orientation: 30 degrees left, 20 degrees up; W moves forward by -d (toward the
  // view), A strafes by +d (to the left).
  nav.TurnHorizontal(-30.0f);
  nav.TurnVertical(-20.0f);
  const glm::vec3 start = body.Position;
  // Direction points away from the view, hence the negative distance. The step is a full unit long
  // on the level although the view is tilted by 20 degrees; the view's level part alone would give
  // 0.94.
  nav.MoveForward(-1.0f);
  ExpectVec(body.Position - start, {0.5f, 0.0f, std::sqrt(3.0f) / 2.0f}, "forward toward the view");
  nav.StrafeHorizontal(1.0f);
  ExpectVec(body.Position - start,
            glm::vec3(0.5f, 0.0f, std::sqrt(3.0f) / 2.0f) +
                glm::vec3(std::sqrt(3.0f) / 2.0f, 0.0f, -0.5f),
            "then left");
  // Looking straight up or down the virtual up axis, moves keep the heading and stay level.
  for (const float tilt : {-200.0f, 400.0f}) {
    // Both tilts overshoot the lock: the angle is cut from -20 to -90, then from -90 to 90. There
    // Direction has no level part left to take the heading from.
    nav.TurnVertical(tilt);
    const glm::vec3 before = body.Position;
    nav.MoveForward(-1.0f);
    ExpectVec(body.Position - before, {0.5f, 0.0f, std::sqrt(3.0f) / 2.0f}, "forward at the lock");
    nav.StrafeHorizontal(1.0f);
    EXPECT_NEAR(body.Position.y, before.y, 1e-5f);
  }
}

// -- Scene object ---------------------------------------------------------------------------------
TEST(SceneObjectTest, RollAngleTurnsUpAboutDirectionByTheDifference) {
  TGLDummyCube object;
  object.Direction = {0.0f, 0.0f, 1.0f};
  struct Step {
    float roll;
    glm::vec3 up;
  };
  // The roll is an absolute angle: the second 90 changes nothing, and 4.05 turns back by 85.95. A
  // positive roll about +z takes Up from +y toward -x.
  const Step steps[] = {{90.0f, {-1, 0, 0}},
                        {90.0f, {-1, 0, 0}},
                        {4.05f, {-std::sin(glm::radians(4.05f)), std::cos(glm::radians(4.05f)), 0}},
                        {0.0f, {0, 1, 0}}};
  for (const Step& step : steps) {
    object.SetRollAngle(step.roll);
    EXPECT_FLOAT_EQ(object.RollAngle(), step.roll);
    ExpectVec(object.Up, step.up, "up after roll");
    ExpectVec(object.Direction, {0, 0, 1}, "direction unchanged");
  }
}

TEST(SceneObjectTest, MoveGoesAlongDirectionAndChildrenSitInTheirParentsFrame) {
  TGLWorld world;
  auto* parent = world.Objects().AddNewChild<TGLDummyCube>();
  parent->Position = {1.0f, 0.0f, 0.0f};
  parent->Direction = {1.0f, 0.0f, 0.0f};  // local z along world +x
  parent->Scale = {2.0f, 2.0f, 2.0f};
  auto* child = parent->AddNewChild<TGLSprite>();
  child->Position = {0.0f, 1.0f, 2.0f};
  // The parent's z axis is world +x and its scale 2, so the child's z of 2 gives x = 1 + 2 * 2 = 5
  // and its y of 1 gives y = 2.
  ExpectVec(child->AbsolutePosition(), {5.0f, 2.0f, 0.0f}, "child in parent frame");

  child->Direction = {0.0f, 0.0f, -1.0f};
  // Move changes Position in the parent's units: -0.01 times (0, 0, -1) adds 0.01 to z, untouched
  // by the parent's scale of 2.
  child->Move(-0.01f);
  ExpectVec(child->Position, {0.0f, 1.0f, 2.01f}, "moved by -0.01 along its direction");
}
