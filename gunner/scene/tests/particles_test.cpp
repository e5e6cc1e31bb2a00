// particles_test.cpp - smoke: emission counts and life times through the cadencer, the trail
// of a moving source, friction, and frames drawn in a real window (Xvfb) and read back.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "scene_test_window.h"

using namespace scene;

namespace {
// A world, a cadencer on a hand-driven clock, a manager aged by it and an object carrying a
// source, as the game arms a rocket.
struct Smoke {
  Smoke() {
    cadencer.Scene = &world;
    cadencer.SetClock([this] { return clock; });
    manager.SetCadencer(&cadencer);
    manager.LifeColors.push_back(TPFXLifeColor{{0, 0, 0, 1}, {0, 0, 0, 1}, 2.5, 2.0f});
    rocket = world.Objects().AddNewChild<TGLDummyCube>();
    source = &GetOrCreateSourcePFX(*rocket, "rocket");
    source->Manager = &manager;
  }
  // Steps of `dt` seconds until `seconds` have passed (the first step only starts the clock).
  void Run(double seconds, double dt) {
    if (!started) {
      cadencer.Progress();
      started = true;
    }
    const long steps = std::lround(seconds / dt);
    for (long i = 0; i < steps; ++i) {
      clock += dt;
      cadencer.Progress();
    }
  }

  TGLWorld world;
  TGLCadencer cadencer;
  TGLPerlinPFXManager manager;
  TGLDummyCube* rocket = nullptr;
  TGLSourcePFXEffect* source = nullptr;
  double clock = 100.0;
  bool started = false;
};
}  // namespace

// The game's trail: the source found by name (made once, with its defaults), one particle per
// interval whatever the step, the fraction carried between steps. A step's particles appear
// at the next step, once the rocket's path through it is known, with their true ages. Freed,
// the source emits no more while its particles live out LifeTime and then vanish.
TEST(ParticleSourceTest, EmitsOnePerIntervalAndFreedParticlesLiveOut) {
  {
    Smoke smoke;
    EXPECT_EQ(smoke.source->Name, "rocket");
    EXPECT_EQ(smoke.source->ParticleInterval, 0.1);
    EXPECT_EQ(smoke.source->InitialVelocity, glm::vec3(0.0f));
    EXPECT_TRUE(smoke.source->Enabled);
    EXPECT_EQ(&GetOrCreateSourcePFX(*smoke.rocket, "rocket"), smoke.source);
    EXPECT_EQ(smoke.rocket->Effects().Count(), 1);
  }
  struct Case {
    double interval, step;
  };
  for (const Case c : {Case{0.0005, 0.01}, Case{0.0005, 1.0 / 60.0}, Case{0.001, 0.0007},
                       Case{0.005, 0.033}, Case{0.1, 0.02}}) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + ", step " + std::to_string(c.step));
    Smoke smoke;
    smoke.source->ParticleInterval = c.interval;
    smoke.Run(1.0, c.step);
    const double emitted = (std::lround(1.0 / c.step) - 1) * c.step;  // all but the last step
    EXPECT_NEAR(smoke.manager.ParticleCount(), emitted / c.interval, 1.0);
    const auto& ages = smoke.manager.Ages();
    EXPECT_NEAR(*std::max_element(ages.begin(), ages.end()), emitted + c.step,
                c.interval + 1e-4);
    EXPECT_NEAR(*std::min_element(ages.begin(), ages.end()), c.step, c.interval + 1e-4);
  }

  Smoke smoke;
  smoke.source->ParticleInterval = 0.0005;
  smoke.Run(1.01, 0.01);  // the particles of the first second, the last ones 0.01 s old
  ASSERT_NEAR(smoke.manager.ParticleCount(), 2000, 1);
  smoke.rocket->Effects().Free(smoke.source);
  smoke.Run(0.99, 0.01);
  EXPECT_NEAR(smoke.manager.ParticleCount(), 2000, 1) << "no more emitted, none dead yet";
  smoke.Run(1.0, 0.01);  // 3 s after the first: those born in the first half second are gone
  EXPECT_NEAR(smoke.manager.ParticleCount(), 1000, 1);
  smoke.Run(0.5, 0.01);
  EXPECT_LE(smoke.manager.ParticleCount(), 1) << "only the last one, at the end of its life";
  smoke.Run(0.01, 0.01);
  EXPECT_EQ(smoke.manager.ParticleCount(), 0);
}

// A fast emitter leaves evenly spaced particles along the path it took between steps, each
// within PositionDispersion of it, not clumps at the places where the steps caught it.
TEST(ParticleSourceTest, FastEmitterLeavesAnEvenTrail) {
  Smoke smoke;
  smoke.source->ParticleInterval = 0.001;
  smoke.cadencer.OnProgress = [&](TGLCadencer&, double dt, double) {
    smoke.rocket->Position.x += static_cast<float>(10.0 * dt);  // moved after the particles
  };
  smoke.Run(0.5, 0.05);
  std::vector<float> xs;
  for (const glm::vec3& p : smoke.manager.Positions()) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  ASSERT_GT(xs.size(), 400u);
  for (std::size_t i = 1; i < xs.size(); ++i) {
    ASSERT_NEAR(xs[i] - xs[i - 1], 0.01f, 1e-4f) << "gap at particle " << i;
  }

  Smoke spread;
  spread.source->ParticleInterval = 0.001;
  spread.source->PositionDispersion = 0.01f;
  spread.rocket->Position = {1.0f, 2.0f, 3.0f};
  spread.Run(0.2, 0.02);
  float farthest = 0.0f;
  for (const glm::vec3& p : spread.manager.Positions()) {
    farthest = std::max(farthest, glm::length(p - spread.rocket->Position));
  }
  EXPECT_LE(farthest, 0.01f);
  EXPECT_GT(farthest, 0.005f) << "spread over the ball, not all at its centre";
}

// Friction 100: the speed drops a hundredfold each second, so a particle launched at 1 unit
// per second comes to rest 1 / ln 100 away, whatever the steps, once its speed is spent.
// Links to a manager and to a renderer watch their life tokens: a freed manager stops its
// sources (they read nullptr and emit nothing), and a freed renderer reads nullptr.
TEST(ParticleManagerTest, LinksReadNullptrOnceTheirTargetIsFreed) {
  Smoke smoke;
  auto manager = std::make_unique<TGLPerlinPFXManager>();
  manager->SetCadencer(&smoke.cadencer);
  smoke.source->Manager = manager.get();
  auto* renderer = smoke.world.Objects().AddNewChild<TGLParticleFXRenderer>();
  manager->Renderer = renderer;
  EXPECT_EQ(manager->Renderer.Get(), renderer);
  smoke.Run(1.0, 0.05);
  EXPECT_GT(manager->ParticleCount(), 0);
  EXPECT_EQ(smoke.manager.ParticleCount(), 0);

  renderer->Free();
  EXPECT_EQ(manager->Renderer.Get(), nullptr);
  manager.reset();
  EXPECT_EQ(smoke.source->Manager.Get(), nullptr);
  smoke.Run(1.0, 0.05);  // a source whose manager is gone emits nothing and does not crash
  EXPECT_EQ(smoke.manager.ParticleCount(), 0);
}

TEST(ParticleManagerTest, FrictionSlowsParticlesByItsFactorPerSecond) {
  for (const int steps : {1, 2, 50}) {
    TGLPerlinPFXManager manager;
    manager.LifeColors.push_back(TPFXLifeColor{{0, 0, 0, 1}, {0, 0, 0, 1}, 10.0, 1.0f});
    manager.Friction = 100.0f;
    manager.CreateParticle({0, 0, 0}, {1, 0, 0});
    for (int i = 0; i < steps; ++i) manager.DoProgress({1.0 / steps, 0.0});
    EXPECT_NEAR(manager.Positions()[0].x, 0.99 / std::log(100.0), 1e-5) << steps << " steps";
    EXPECT_NEAR(manager.Velocities()[0].x, 0.01, 1e-6);
  }
}

namespace {
class SmokeWindowTest : public SceneWindowTest {
 protected:
  void SetUp() override {
    SceneWindowTest::SetUp();
    renderer = world.Objects().AddNewChild<TGLParticleFXRenderer>();
    renderer->NearFadeSizes = 0.0f;  // these scenes look at large sprites from close by
    manager.Renderer = renderer;
  }

  // Sprites as hard opaque discs of one colour per stage: no noise, no soft rim.
  void HardDiscs(const glm::vec4& start, const glm::vec4& end, float sizeScale) {
    manager.Smoothness = 0.0f;
    manager.NoiseAmplitude = 0;
    manager.ColorMode = scmInner;
    manager.ColorInner = start;
    manager.LifeColors = {TPFXLifeColor{end, end, 1.0, sizeScale}};
  }

  // Width in pixels of the non-background run along row y around column x.
  int RunWidth(int x, int y) const {
    const auto background = Pixel(5, y);
    int left = x;
    int right = x;
    while (left > 0 && Pixel(left - 1, y) != background) --left;
    while (right < kWidth - 1 && Pixel(right + 1, y) != background) ++right;
    return right - left + 1;
  }

  TGLPerlinPFXManager manager;
  TGLParticleFXRenderer* renderer = nullptr;
};
}  // namespace

// The game's smoke over a sky-coloured background: pixels change where the trail is and
// nowhere else, and an opaque wall in front hides the part of the trail behind it.
TEST_F(SmokeWindowTest, SmokeDrawnOverTheBackgroundAndHiddenByNearerWalls) {
  renderer->NearFadeSizes = TGLParticleFXRenderer().NearFadeSizes;
  buffer.BackgroundColor = {0.5f, 0.6f, 0.8f, 1.0f};
  manager.NoiseSeed = 1739;
  manager.NoiseScale = 50;
  manager.NoiseAmplitude = 10;
  manager.ColorMode = scmFade;
  manager.ParticleSize = 0.05f;
  manager.ColorInner = {0.05f, 0.05f, 0.05f, 1.0f};
  manager.ColorOuter = {0.608f, 0.518f, 0.49f, 1.0f};
  manager.LifeColors = {TPFXLifeColor{{0, 0, 0, 1}, {0, 0, 0, 1}, 2.5, 2.0f}};
  for (int i = 0; i <= 200; ++i) {
    manager.CreateParticle({-0.3f + 0.003f * static_cast<float>(i), 0.0f, -1.0f}, {0, 0, 0},
                           0.005f * static_cast<float>(i));
  }
  // One more right in front of the eye, two of its widths away: faded out entirely (it
  // would cover much of the view).
  manager.CreateParticle({0.0f, 0.01f, -0.1f}, {0, 0, 0}, 0.0f);
  RenderFrame();
  SaveScreenshot("smoke_trail");
  const std::array<int, 3> sky{128, 153, 204};
  EXPECT_EQ(renderer->LastStatistics().Drawn, 201);
  for (const int x : {240, 320, 400}) {
    const auto p = Pixel(x, 240);
    EXPECT_LT(p[2], 150) << "smoke darkens the sky at x = " << x;
  }
  ExpectColour(Pixel(320, 150), sky, 1, "above the trail");
  ExpectColour(Pixel(320, 330), sky, 1, "below the trail");
  ExpectColour(Pixel(100, 240), sky, 1, "beyond its end");
  EXPECT_EQ(glError, 0u);

  TGLLibMaterial& wall = library.Add();
  wall.Name = "Wall";
  wall.Material.FrontProperties.Diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
  wall.Material.MaterialOptions = {moNoLighting};
  auto* plane = world.Objects().AddNewChild<TGLPlane>();
  plane->Material.MaterialLibrary = &library;
  plane->Material.LibMaterialName = "Wall";
  plane->Position = {0.2f, 0.0f, -0.5f};
  plane->Width = plane->Height = 0.2f;
  RenderFrame();
  ExpectColour(Pixel(470, 240), {255, 0, 0}, 0, "the wall in front of the trail");
  EXPECT_LT(Pixel(240, 240)[2], 150) << "the trail beside the wall";
}

// Overlapping particles are drawn farthest first, whatever order they were made in: the
// nearer one's colour covers the farther one's.
TEST_F(SmokeWindowTest, NearerParticlesCoverFartherOnesWhateverTheirOrder) {
  HardDiscs({1, 1, 1, 1}, {0, 0, 0, 1}, 1.0f);
  manager.ParticleSize = 0.2f;
  for (const bool nearFirst : {true, false}) {
    manager.ClearParticles();
    // Age 0: white; age 0.999 of a 1 s life: black.
    const auto add = [&](bool nearOne) {
      manager.CreateParticle({0, 0, nearOne ? -1.0f : -1.5f}, {0, 0, 0}, nearOne ? 0.0f : 0.999f);
    };
    add(nearFirst);
    add(!nearFirst);
    RenderFrame();
    ExpectColour(Pixel(320, 240), {255, 255, 255}, 2,
                 nearFirst ? "made near one first" : "made far one first");
  }
}

// A renderer draws its managers in the order they were made, whatever the order they were
// bound in, and lets go of a manager bound to another renderer since: the later manager's
// particle covers the earlier one's at the same place.
TEST_F(SmokeWindowTest, ManagersDrawInTheOrderTheyWereMadeAndOnlyWhileBound) {
  HardDiscs({1, 1, 1, 1}, {1, 1, 1, 1}, 1.0f);
  manager.ParticleSize = 0.2f;
  manager.CreateParticle({0, 0, -1}, {0, 0, 0});
  TGLPerlinPFXManager later;
  later.Smoothness = 0.0f;
  later.NoiseAmplitude = 0;
  later.ColorMode = scmInner;
  later.ColorInner = {0, 0, 1, 1};
  later.LifeColors = {TPFXLifeColor{{0, 0, 1, 1}, {0, 0, 1, 1}, 1.0, 1.0f}};
  later.ParticleSize = 0.2f;
  later.CreateParticle({0, 0, -1}, {0, 0, 0});
  manager.Renderer = nullptr;
  RenderFrame();
  EXPECT_EQ(renderer->LastStatistics().Drawn, 0) << "no manager names the renderer";
  later.Renderer = renderer;
  manager.Renderer = renderer;  // bound last, made first: drawn first
  RenderFrame();
  ExpectColour(Pixel(320, 240), {0, 0, 255}, 2, "the later manager on top");

  TGLParticleFXRenderer other;
  later.Renderer = &other;
  RenderFrame();
  ExpectColour(Pixel(320, 240), {255, 255, 255}, 2, "the later manager moved elsewhere");
  EXPECT_EQ(renderer->LastStatistics().Drawn, 1);
}

// Over its life a particle's colour moves from the start colour toward the life colour and
// its size from ParticleSize toward SizeScale times it; Rotation turns the picture (radians).
// White to blue is a dimming (drawn with one texture unit), red to green is not (two units).
TEST_F(SmokeWindowTest, ColourSizeAndTurnFollowLifeAndRotation) {
  struct Case {
    glm::vec4 start, end;
    std::array<int, 3> newborn, halfway, old;
  };
  for (const Case& c : {Case{{1, 1, 1, 1}, {0, 0, 1, 1}, {255, 255, 255}, {128, 128, 255}, {0, 0, 255}},
                        Case{{1, 0, 0, 1}, {0, 1, 0, 1}, {255, 0, 0}, {128, 128, 0}, {0, 255, 0}}}) {
    manager.ClearParticles();
    HardDiscs(c.start, c.end, 2.0f);
    manager.ParticleSize = 0.1f;
    manager.CreateParticle({-0.4f, 0, -1}, {0, 0, 0}, 0.0f);
    manager.CreateParticle({0.0f, 0, -1}, {0, 0, 0}, 0.5f);
    manager.CreateParticle({0.4f, 0, -1}, {0, 0, 0}, 0.999f);
    RenderFrame();
    SaveScreenshot("smoke_life");
    const int pixelsPerUnit = static_cast<int>(kWidth / 2 / camera->ViewTangent(kWidth));
    const int left = 320 - static_cast<int>(0.4f * static_cast<float>(pixelsPerUnit));
    const int right = 320 + static_cast<int>(0.4f * static_cast<float>(pixelsPerUnit));
    ExpectColour(Pixel(left, 240), c.newborn, 2, "newborn");
    ExpectColour(Pixel(320, 240), c.halfway, 3, "half way");
    ExpectColour(Pixel(right, 240), c.old, 3, "at the end of its life");
    const int newborn = RunWidth(left, 240);
    EXPECT_NEAR(RunWidth(320, 240), newborn * 1.5, 3);
    EXPECT_NEAR(RunWidth(right, 240), newborn * 2.0, 3);
  }

  // One large noisy particle in the middle of the view: turned by pi it is its own picture
  // upside down (a half turn in degrees would barely move it).
  manager.ClearParticles();
  manager.Smoothness = 1.0f;
  manager.NoiseAmplitude = 80;
  manager.ColorMode = scmFade;
  manager.ColorInner = {1, 1, 0, 1};
  manager.ColorOuter = {0, 0, 1, 1};
  manager.LifeColors = {TPFXLifeColor{manager.ColorInner, manager.ColorOuter, 1.0, 1.0f}};
  manager.ParticleSize = 0.8f;
  manager.CreateParticle({0, 0, -1}, {0, 0, 0});
  RenderFrame();
  std::vector<std::array<int, 3>> upright;
  for (int y = 100; y < 380; y += 7) {
    for (int x = 180; x < 460; x += 7) upright.push_back(Pixel(x, y));
  }
  manager.Rotation = std::numbers::pi_v<float>;
  RenderFrame();
  int differs = 0;
  int mismatched = 0;
  std::size_t i = 0;
  for (int y = 100; y < 380; y += 7) {
    for (int x = 180; x < 460; x += 7, ++i) {
      const auto turned = Pixel(kWidth - 1 - x, kHeight - 1 - y);
      if (Pixel(x, y) != upright[i]) ++differs;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(turned[c] - upright[i][c]) > 4) {
          ++mismatched;
          break;
        }
      }
    }
  }
  EXPECT_GT(differs, 100) << "the turn shows";
  EXPECT_EQ(mismatched, 0) << "a half turn about the centre";
}
