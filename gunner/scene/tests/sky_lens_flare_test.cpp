// sky_lens_flare_test.cpp - the sun's lens flare rendered in a real window (Xvfb) and read
// back: shown while the sun is on screen and in the open, faded out behind a nearer plane (or
// any object that does not tell where it draws) or when the sun is behind the eye, the same
// for the same seed.
#include "gl_api.h"

#include <vector>

#include "scene_test_window.h"

using namespace scene;

namespace {
constexpr std::array<int, 3> kBlack{0, 0, 0};

int Level(const std::array<int, 3>& p) { return p[0] + p[1] + p[2]; }

class LensFlareTest : public SceneWindowTest {
 protected:
  void SetUp() override {
    SceneWindowTest::SetUp();
    // Up and to the left of the view's centre.
    sun = world.Objects().AddNewChild<TGLLensFlare>();
    sun->Position = {-30.0f, 15.0f, -100.0f};
    sunX = static_cast<int>((1.0f - 0.3f / camera->ViewTangent(kWidth)) * kWidth / 2);
    sunY = static_cast<int>((1.0f - 0.15f / camera->ViewTangent(kHeight)) * kHeight / 2);
    sun->Size = 40.0f;
    sun->FlareIsNotOccluded = false;  // as the game's: starts faded out
  }

  // A flat dark-blue square facing the eye, `distance` in front of it, around the sun's line.
  TGLPlane* AddBlind(float distance) {
    TGLLibMaterial& blind = library.Add();
    blind.Name = "Blind" + std::to_string(library.Count());
    blind.Material.FrontProperties.Diffuse = {0.0f, 0.0f, 0.25f, 1.0f};
    blind.Material.MaterialOptions = {moNoLighting};
    auto* plane = world.Objects().AddNewChild<TGLPlane>();
    plane->Material.MaterialLibrary = &library;
    plane->Material.LibMaterialName = blind.Name;
    plane->Position = sun->Position * (distance / 100.0f);
    plane->Width = plane->Height = distance * 0.2f;
    return plane;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) RenderFrame();
  }

  // Pixels along the line from the sun through the centre of the view, beyond the glow.
  int LitAlongAxis() const {
    int lit = 0;
    for (float t = 0.6f; t <= 2.0f; t += 0.02f) {
      const int x = static_cast<int>(static_cast<float>(sunX) + static_cast<float>(320 - sunX) * t);
      const int y = static_cast<int>(static_cast<float>(sunY) + static_cast<float>(240 - sunY) * t);
      if (x >= 0 && x < kWidth && y >= 0 && y < kHeight && Pixel(x, y) != kBlack) ++lit;
    }
    return lit;
  }

  int SunLevel() const { return Level(Pixel(sunX, sunY)); }

  TGLLensFlare* sun = nullptr;
  int sunX = 0, sunY = 0;  // the sun's pixel, y from the top
};
}  // namespace

// In the open the flare fades in over a few frames to a bright glow at the sun with faint
// reflections along the line through the view's centre. A plane behind the sun hides
// nothing; a nearer one fades the flare out (seen one frame late), after which exactly the
// plane remains.
TEST_F(LensFlareTest, ShownInTheOpenFadedOutBehindANearerPlane) {
  RenderFrame();
  EXPECT_TRUE(sun->FlareIsNotOccluded);
  const int firstFrame = SunLevel();
  Frames(TGLLensFlare::kFadeFrames);
  SaveScreenshot("lens_flare_open");
  EXPECT_FLOAT_EQ(sun->Brightness(), 1.0f);
  EXPECT_GT(SunLevel(), 600) << "the glow at the sun";
  EXPECT_GT(SunLevel(), firstFrame) << "faded in, not switched on";
  EXPECT_GT(LitAlongAxis(), 10) << "reflections along the axis";
  EXPECT_EQ(Pixel(600, 20), kBlack) << "away from the flare";

  AddBlind(300.0f);  // behind the sun
  Frames(TGLLensFlare::kFadeFrames);
  EXPECT_TRUE(sun->FlareIsNotOccluded);
  EXPECT_GT(SunLevel(), 600) << "a plane behind the sun hides nothing";

  AddBlind(2.0f);  // in front of it
  RenderFrame();
  EXPECT_TRUE(sun->FlareIsNotOccluded) << "the occlusion test is read a frame late";
  RenderFrame();
  EXPECT_FALSE(sun->FlareIsNotOccluded);
  EXPECT_GT(SunLevel(), 64) << "still fading out";
  Frames(TGLLensFlare::kFadeFrames);
  SaveScreenshot("lens_flare_hidden");
  EXPECT_FLOAT_EQ(sun->Brightness(), 0.0f);
  ExpectColour(Pixel(sunX, sunY), {0, 0, 64}, 0, "only the nearer plane at the sun");
  EXPECT_EQ(LitAlongAxis(), 0) << "no reflections either";
}

namespace {
// A dark-blue square of side `Side` facing the eye, drawn in immediate mode by an object that
// does not tell where it draws (the default DepthBounds), as any new component starts out.
class TUnmeasuredSquare : public TGLBaseSceneObject {
 public:
  float Side = 1.0f;
  TRenderCategory RenderCategory() const override { return rcOpaque; }
  void BuildList(TRenderContext& ctx) override {
    (void)ctx;
    const TGLAttribGuard attribs(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor3f(0.0f, 0.0f, 0.25f);
    const float h = Side * 0.5f;
    glBegin(GL_QUADS);
    glVertex3f(-h, -h, 0.0f);
    glVertex3f(h, -h, 0.0f);
    glVertex3f(h, h, 0.0f);
    glVertex3f(-h, h, 0.0f);
    glEnd();
  }
};
}  // namespace

// With no occlusion query asked while nothing is drawn near the sun, an object whose extent is
// not known still hides the flare, one frame late as a plane does.
TEST_F(LensFlareTest, AnObjectOfUnknownExtentStillHidesTheSun) {
  Frames(TGLLensFlare::kFadeFrames + 1);
  ASSERT_TRUE(sun->FlareIsNotOccluded);
  ASSERT_FLOAT_EQ(sun->Brightness(), 1.0f);

  auto* square = world.Objects().AddNewChild<TUnmeasuredSquare>();
  square->Position = sun->Position * 0.02f;
  square->Side = 0.4f;
  RenderFrame();
  EXPECT_TRUE(sun->FlareIsNotOccluded) << "the occlusion test is read a frame late";
  RenderFrame();
  EXPECT_FALSE(sun->FlareIsNotOccluded);
  Frames(TGLLensFlare::kFadeFrames);
  EXPECT_FLOAT_EQ(sun->Brightness(), 0.0f);
  ExpectColour(Pixel(sunX, sunY), {0, 0, 64}, 0, "only the square at the sun");
}

// A sun behind the eye shows nothing at all; turned back, the flare returns.
TEST_F(LensFlareTest, NothingWhileTheSunIsBehindTheEye) {
  camera->Direction = {0.0f, 0.0f, 1.0f};
  Frames(2);
  EXPECT_FALSE(sun->FlareIsNotOccluded);
  for (int y = 0; y < kHeight; y += 8) {
    for (int x = 0; x < kWidth; x += 8) ASSERT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
  }
  camera->Direction = {0.0f, 0.0f, -1.0f};
  Frames(TGLLensFlare::kFadeFrames);
  EXPECT_GT(SunLevel(), 600);
}

// The same seed paints the same flare; another seed places streaks and reflections elsewhere.
TEST_F(LensFlareTest, TheSeedDecidesTheFlare) {
  const auto frame = [&] {
    Frames(TGLLensFlare::kFadeFrames);
    std::vector<std::array<int, 3>> pixels;
    for (int y = 0; y < kHeight; y += 2) {
      for (int x = 0; x < kWidth; x += 2) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  const auto first = frame();
  sun->Seed = 7;
  const auto other = frame();
  sun->Seed = 1465;
  const auto again = frame();
  EXPECT_TRUE(first == again);
  EXPECT_FALSE(first == other);
}
