// depth_footprint_test.cpp - where a frame may have written depth, which lets the lens flare
// go without its occlusion query. First the footprint's box rectangle against brute force:
// every point of a box that can be drawn lands in a pixel the rectangle holds. Then each
// component in a real window (Xvfb): every pixel whose depth its drawing lowered lies inside
// the footprint the world noted for it, also where it crosses the near plane.
#include "gl_api.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "scene_test_window.h"

using namespace scene;

// -- The rectangle of a box ---------------------------------------------------------------------
namespace {
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

// The game's projection: an infinite perspective with a near plane of 0.0001.
glm::mat4 GameProjection() {
  TGLCamera camera;
  camera.CameraStyle = csInfinitePerspective;
  camera.NearPlaneBias = 0.01f;
  return camera.ProjectionMatrix(kWindowWidth, kWindowHeight);
}

glm::mat4 OrdinaryProjection() {
  return glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.5f, 100.0f);
}

struct TBoxCase {
  const char* name;
  glm::vec3 min, max;
  glm::mat4 model;  // the box's frame in the eye's (the eye at the origin, looking down -z)
};

std::vector<TBoxCase> BoxCases() {
  const glm::mat4 id(1.0f);
  const glm::mat4 turned = glm::rotate(glm::translate(id, {0.4f, -0.2f, -0.5f}), 0.7f,
                                       glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
  return {
      {"in front", {-1, -1, -6}, {1, 1, -4}, id},
      {"crossing the near plane", {-1, -0.5f, -2}, {1.5f, 0.5f, 0.5f}, id},
      {"turned, crossing the near plane", {-0.3f, -0.3f, -0.3f}, {0.6f, 0.2f, 0.9f}, turned},
      {"a sliver at the near plane", {-0.01f, -0.01f, -0.02f}, {0.01f, 0.01f, 0.00005f}, id},
      {"partly behind the eye", {-3, -1, -5}, {3, 1, 4}, id},
      {"wholly behind the eye", {-1, -1, 2}, {1, 1, 4}, id},
      {"straddling the window's edge", {2, -1, -5}, {6, 1, -4}, id},
      {"tiny", {0.3f, 0.2f, -5}, {0.3001f, 0.2001f, -4.9999f}, id},
      {"huge, around the eye", {-1000, -1000, -1000}, {1000, 1000, 1000}, id},
  };
}

// Whether the footprint holds the window pixel of every point of the box in front of the
// near plane, sampled on a grid through the corners and at random. Returns the count checked.
int ExpectHoldsSampledPoints(const TDepthFootprint& footprint, const TBoxCase& box,
                             const glm::mat4& modelViewProjection, const std::string& where) {
  std::mt19937 random(1465);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<glm::vec3> fractions;
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      for (int k = 0; k <= kSteps; ++k) {
        fractions.emplace_back(static_cast<float>(i) / kSteps, static_cast<float>(j) / kSteps,
                               static_cast<float>(k) / kSteps);
      }
    }
  }
  for (int i = 0; i < 20000; ++i) fractions.emplace_back(unit(random), unit(random), unit(random));
  int checked = 0, missed = 0;
  for (const glm::vec3& f : fractions) {
    const glm::vec3 local = box.min + (box.max - box.min) * f;
    const glm::vec4 clip = modelViewProjection * glm::vec4(local, 1.0f);
    if (clip.z + clip.w < 0.0f) continue;  // beyond the near plane: never drawn
    const double x = (clip.x / static_cast<double>(clip.w) + 1.0) * 0.5 * kWindowWidth;
    const double y = (clip.y / static_cast<double>(clip.w) + 1.0) * 0.5 * kWindowHeight;
    if (!(x >= 0.0 && y >= 0.0 && x < kWindowWidth && y < kWindowHeight)) continue;
    ++checked;
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (!footprint.MayCover(px, py) && ++missed <= 3) {
      ADD_FAILURE() << where << ": point (" << local.x << ", " << local.y << ", " << local.z
                    << ") lands in pixel (" << px << ", " << py << "), outside the footprint";
    }
  }
  EXPECT_EQ(missed, 0) << where;
  return checked;
}
}  // namespace

TEST(DepthFootprint, HoldsEveryPixelABoxCanReach) {
  const struct {
    const char* name;
    glm::mat4 projection;
  } projections[] = {{"game's projection", GameProjection()},
                     {"ordinary projection", OrdinaryProjection()}};
  int checked = 0;
  for (const auto& p : projections) {
    for (const TBoxCase& box : BoxCases()) {
      TDepthFootprint footprint;
      footprint.Cleared();
      const glm::mat4 mvp = p.projection * box.model;
      footprint.AddBox(box.min, box.max, mvp, kWindowWidth, kWindowHeight);
      checked +=
          ExpectHoldsSampledPoints(footprint, box, mvp, std::string(p.name) + ", " + box.name);
    }
  }
  EXPECT_GT(checked, 100000) << "points in view";
}

// The rectangle is not needlessly loose: a small box far away keeps away from pixels far from
// it, a box the eye cannot see adds nothing; and the footprint's states.
TEST(DepthFootprint, TightWhereItCanBeAndItsStates) {
  for (const glm::mat4& projection : {GameProjection(), OrdinaryProjection()}) {
    TDepthFootprint footprint;
    footprint.Cleared();
    // Half a unit across, twenty ahead, right of the view's centre.
    footprint.AddBox({1.75f, -0.25f, -20.25f}, {2.25f, 0.25f, -19.75f}, projection, kWindowWidth,
                     kWindowHeight);
    const glm::vec4 clip = projection * glm::vec4(2.0f, 0.0f, -20.0f, 1.0f);
    const int cx = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * kWindowWidth);
    const int cy = static_cast<int>((clip.y / clip.w + 1.0f) * 0.5f * kWindowHeight);
    EXPECT_TRUE(footprint.MayCover(cx, cy)) << "the box's own centre";
    EXPECT_FALSE(footprint.MayCover(cx - 40, cy)) << "forty pixels to the left";
    EXPECT_FALSE(footprint.MayCover(cx, cy + 40)) << "forty pixels up";
    EXPECT_FALSE(footprint.MayCover(kWindowWidth / 2, kWindowHeight / 2)) << "the centre";

    footprint.Cleared();
    footprint.AddBox({-1, -1, 2}, {1, 1, 4}, projection, kWindowWidth, kWindowHeight);
    footprint.AddBox({-0.5f, -0.5f, 1e-5f}, {0.5f, 0.5f, 1.0f}, projection, kWindowWidth,
                     kWindowHeight);
    for (int y = 0; y < kWindowHeight; y += 16) {
      for (int x = 0; x < kWindowWidth; x += 16) {
        ASSERT_FALSE(footprint.MayCover(x, y)) << "behind the eye: " << x << ", " << y;
      }
    }
  }

  const TDepthFootprint fresh;
  EXPECT_TRUE(fresh.MayCover(0, 0)) << "before the depth buffer is cleared, anything may be there";
  EXPECT_TRUE(fresh.MayCover(kWindowWidth - 1, kWindowHeight - 1));
  TDepthFootprint footprint;
  footprint.Cleared();
  EXPECT_FALSE(footprint.MayCover(0, 0));
  EXPECT_FALSE(footprint.MayCover(kWindowWidth / 2, kWindowHeight / 2));
  footprint.AddBox({-1, -1, -6}, {1, 1, -4}, OrdinaryProjection(), kWindowWidth, kWindowHeight);
  EXPECT_FALSE(footprint.MayCover(0, 0));
  footprint.AddEverywhere();
  EXPECT_TRUE(footprint.MayCover(0, 0));
  footprint.AddBox({-1, -1, -6}, {1, 1, -4}, OrdinaryProjection(), kWindowWidth, kWindowHeight);
  EXPECT_TRUE(footprint.MayCover(kWindowWidth - 1, 0)) << "still everywhere after a box";
  footprint.Cleared();
  EXPECT_FALSE(footprint.MayCover(0, 0));
}

// -- Each component's footprint in a real frame -------------------------------------------------
namespace {
// Drawn last, it keeps the footprint the world has noted by then, which is what the lens flare
// goes by.
class TFootprintProbe : public TGLBaseSceneObject {
 public:
  TRenderCategory RenderCategory() const override { return rcLast; }
  TDepthBounds DepthBounds() const override { return TDepthBounds::Nowhere(); }
  void Draw(TRenderContext& ctx) override { Noted = ctx.DepthWritten; }

  TDepthFootprint Noted;
};

// A cube of side `size` from `low`, its faces turned outward (back faces are culled).
GlsmMesh Cube(const glm::vec3& low, float size) {
  GlsmMesh mesh;
  for (int i = 0; i < 8; ++i) {
    mesh.positions.push_back(low + size * glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  }
  mesh.indices = {0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6,  0, 1, 5, 0, 5, 4,
                  2, 6, 7, 2, 7, 3,  0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5};
  return mesh;
}

// One bone holding a square of side 2 around its origin; frame 1 of the added file moves the
// bone 1.5 along x and turns it a quarter about y.
std::string SquareModel(bool posed) {
  std::ostringstream out;
  out << "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\n";
  if (posed) out << "time 1\n0 1.5 0 0 0 1.5707964 0\n";
  out << "end\ntriangles\n";
  if (!posed) {
    const char* corners[] = {"-1 -1", "1 -1", "1 1", "-1 -1", "1 1", "-1 1"};
    for (int i = 0; i < 6; ++i) {
      if (i % 3 == 0) out << "null.bmp\n";
      out << "0 " << corners[i] << " 0 0 0 1 0 0\n";
    }
  }
  out << "end\n";
  return out.str();
}

class DepthFootprintRenderTest : public SceneWindowTest {
 protected:
  void SetUp() override {
    SceneWindowTest::SetUp();
    probe = world.Objects().AddNewChild<TFootprintProbe>();
  }

  // A holder for one case's objects, hidden while the others are drawn.
  TGLBaseSceneObject* AddCase() {
    auto* holder = world.Objects().AddNewChild<TGLDummyCube>();
    holder->Visible = false;
    return holder;
  }

  // Whether the object's own box (in its frame) reaches past the near plane, toward the eye.
  bool CrossesNearPlane(const TGLBaseSceneObject& object) const {
    const TDepthBounds bounds = object.DepthBounds();
    if (bounds.Kind != TDepthBounds::dbBox) return false;
    const glm::mat4 toEye = camera->ViewMatrix() * object.AbsoluteMatrix();
    bool nearer = false, farther = false;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? bounds.Max.x : bounds.Min.x,
                             (i & 2) ? bounds.Max.y : bounds.Min.y,
                             (i & 4) ? bounds.Max.z : bounds.Min.z);
      const float z = (toEye * glm::vec4(corner, 1.0f)).z;
      (z > -camera->NearPlane() ? nearer : farther) = true;
    }
    return nearer && farther;
  }

  // Draws a frame and checks that every pixel whose depth was lowered lies in the footprint
  // the world noted. Returns the pixels written and the pixels the footprint leaves out.
  std::pair<int, int> CheckFrame(const std::string& where) {
    RenderFrame();
    EXPECT_EQ(glError, 0u) << where;
    std::vector<float> depth(static_cast<std::size_t>(kWidth * kHeight));
    const TGLPixelStoreGuard store;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    int written = 0, outside = 0, leftOut = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool covered = probe->Noted.MayCover(x, y);
        if (!covered) ++leftOut;
        if (!(depth[static_cast<std::size_t>(y * kWidth + x)] < 1.0f)) continue;
        ++written;
        if (!covered && ++outside <= 3) {
          ADD_FAILURE() << where << ": depth written at (" << x << ", " << y
                        << ") outside the footprint";
        }
      }
    }
    EXPECT_EQ(outside, 0) << where << ": pixels written outside the footprint";
    return {written, leftOut};
  }

  TFootprintProbe* probe = nullptr;
};
}  // namespace

// A free form, proxies of a turned and scaled master (drawn as one run), a floor plane and a
// posed actor, each alone and each crossing the near plane at a slant: whatever each writes
// into the depth buffer lies in its footprint, which still leaves part of the window out.
TEST_F(DepthFootprintRenderTest, EachComponentWritesDepthOnlyInsideItsFootprint) {
  struct TCase {
    std::string name;
    TGLBaseSceneObject* holder;
    TGLBaseSceneObject* crossing;  // the object whose box must reach past the near plane
  };
  std::vector<TCase> cases;

  {  // A cube reaching from ahead to behind the eye, at its right, turned.
    TGLBaseSceneObject* holder = AddCase();
    auto* form = holder->AddNewChild<TGLFreeForm>();
    form->SetMesh(Cube({0.0f, -0.5f, -1.0f}, 1.5f));
    form->Position = {0.25f, 0.1f, -0.5f};
    form->Direction = {0.3f, 0.2f, 1.0f};
    cases.push_back({"free form", holder, form});
  }
  {  // The master's turn and scale carried into two proxies: one crossing, one farther off.
    TGLBaseSceneObject* holder = AddCase();
    auto* master = holder->AddNewChild<TGLFreeForm>();
    master->Visible = false;
    master->SetMesh(Cube({-0.5f, -0.5f, -0.5f}, 1.0f));
    master->Scale = {3.0f, 0.4f, 0.6f};
    master->Direction = {1.0f, 0.0f, 1.0f};
    master->Up = {0.0f, 1.0f, 0.3f};
    auto* near = holder->AddNewChild<TGLProxyObject>();
    near->SetMasterObject(master);
    near->Position = {-1.3f, -0.4f, -0.6f};
    auto* far = holder->AddNewChild<TGLProxyObject>();
    far->SetMasterObject(master);
    far->Position = {1.0f, 0.8f, -6.0f};
    far->Direction = {0.2f, 1.0f, 0.3f};
    cases.push_back({"proxies", holder, near});
  }
  {  // A floor below the eye running from ahead to behind it, tilted.
    TGLBaseSceneObject* holder = AddCase();
    auto* plane = holder->AddNewChild<TGLPlane>();
    plane->Width = 1.5f;
    plane->Height = 4.0f;
    plane->Position = {0.4f, -0.5f, -1.0f};
    plane->Direction = {0.2f, 1.0f, 0.1f};
    plane->Up = {0.0f, 0.0f, -1.0f};
    cases.push_back({"plane", holder, plane});
  }
  {  // A posed actor: its square moved and turned edge-on, reaching past the eye.
    TGLBaseSceneObject* holder = AddCase();
    auto* actor = holder->AddNewChild<TGLActor>();
    actor->MaterialLibrary = &library;
    actor->LoadFromText(SquareModel(false), "models\\square.smd");
    actor->AddDataFromText(SquareModel(true), "models\\move.smd");
    actor->SwitchToAnimation(1);
    actor->AnimationMode = aamPlayOnce;
    actor->Interval = 100;
    actor->DoProgress(TProgressTimes{0.1, 0.1});
    actor->Position = {-1.8f, 0.3f, -0.8f};
    actor->Direction = {0.1f, 0.3f, 1.0f};
    cases.push_back({"actor", holder, actor});
  }

  for (const TCase& c : cases) {
    c.holder->Visible = true;
    const auto [written, leftOut] = CheckFrame(c.name);
    SaveScreenshot("depth_footprint_" + c.name);
    EXPECT_GT(written, 500) << c.name << ": drawn in view";
    EXPECT_TRUE(CrossesNearPlane(*c.crossing)) << c.name << ": reaches past the near plane";
    EXPECT_GT(leftOut, 0) << c.name << ": the footprint is not the whole window";
    c.holder->Visible = false;
  }
}
