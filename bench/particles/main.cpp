// particles_bench - how fast ridgegun's smoke ages and draws at its worst, against the bare
// cost of its sprites.
//
// The worst case: five rockets in flight at "High density" (one particle per 0.0005 s each)
// with the "Long trail" (2.5 s life), about 25,000 live particles, seen from the gunner in a
// 640x480 view. The manager carries the game's smoke settings. Five rockets are launched
// together from the gunner's eye, fanned out across the view and a little upward, and fly at
// 1 unit per second as the game moves them (after the particles, in the cadencer's step).
// After 2.5 simulated seconds the trails are full; from then on, for 0.75 s at a fixed step
// of 1/60 s, the program measures:
//   - live:      one step (sources emit, the manager ages) and one frame;
//   - aging:     the manager's step alone (its DoProgress);
//   - building:  the renderer's culling, sorting and vertex building (its own timer);
// and at three paused moments, frame after frame in turn:
//   - renderer:  the particle renderer (culling, sorting, building and drawing every frame);
//   - baseline:  the same sprites - same texture, sizes, blending and depth state - drawn
//                from one prebuilt vertex array with one texture unit, no near fade, no
//                aging, sorting or building: the software rasterizer's own cost;
//   - points:    the same particles as point sprites of their mean size with distance
//                attenuation, for weighing quads against points;
// and, 0.1 s after the launch, frames with and without the renderer's near fade.
// Targets: aging plus building at most 1 ms per step; renderer at most 1.15 x baseline.
//
// Run under X (xvfb-run), preferably when the machine is otherwise idle:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/particles/particles_bench [rounds] [ppm|-] [fade]
// `rounds` (default 3) repeats every measurement and reports the median of all frames; `ppm`
// writes one live frame there (a binary PPM picture), for a look; `fade` replaces the
// renderer's NearFadeSizes (0: no near fade).
// The baseline first: it asks <GL/glext.h> for the point-parameter prototypes.
#include "../particle_baseline.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "../bench_timing.h"
#include "scene_fltk.h"

using namespace scene;

namespace {

using Clock = std::chrono::steady_clock;
using bench::Median;
using bench::TBaseline;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kStep = 1.0 / 60.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TBench {
  TGLWorld world;
  TGLCamera* camera = nullptr;
  TGLParticleFXRenderer* renderer = nullptr;
  TBaseline* baseline = nullptr;
  TGLPerlinPFXManager manager;
  std::vector<TGLDummyCube*> rockets;
  std::unique_ptr<Fl_Window> window;
  TGLViewer* viewer = nullptr;
  double time = 0.0;
  std::vector<double> agingMs;

  TBench() {
    // The gunner's eye, looking along +z over the ship row.
    camera = world.Objects().AddNewChild<TGLCamera>();
    camera->Position = {0.0f, -0.4f, 0.001f};
    camera->Direction = {0.0f, 0.0f, 1.0f};
    camera->CameraStyle = csInfinitePerspective;
    camera->NearPlaneBias = 0.01f;
    renderer = world.Objects().AddNewChild<TGLParticleFXRenderer>();
    baseline = world.Objects().AddNewChild<TBaseline>();
    baseline->Visible = false;

    // The game's smoke manager.
    manager.Renderer = renderer;
    manager.Friction = 100.0f;
    manager.Smoothness = 1.0f;
    manager.Brightness = 1.0f;
    manager.Gamma = 1.0f;
    manager.NoiseSeed = 1739;
    manager.NoiseScale = 50;
    manager.NoiseAmplitude = 10;
    manager.ColorMode = scmFade;
    manager.ParticleSize = 0.01f;
    manager.ColorInner = {0.05f, 0.05f, 0.05f, 1.0f};
    manager.ColorOuter = {0.608f, 0.518f, 0.49f, 1.0f};
    manager.LifeColors = {TPFXLifeColor{{0, 0, 0, 1}, {0, 0, 0, 1}, 2.5, 2.0f}};

    window = std::make_unique<Fl_Window>(0, 0, kWidth, kHeight, "particles bench");
    window->end();
    viewer = &TGLViewer::Create(*window);
    viewer->Buffer.BackgroundColor = {0.55f, 0.62f, 0.72f, 1.0f};  // a hazy sky
    viewer->Buffer.Lighting = false;
    viewer->Buffer.DepthPrecision = dp16bits;
    viewer->Buffer.ColorDepth = cd16bits;
    viewer->SetCamera(camera);
    window->show();
    for (int i = 0; i < 200 && viewer->FrameCount() == 0; ++i) Fl::wait(0.02);
  }

  // Five rockets leave the eye 0.01 ahead, fanned from 16 degrees left to 16 right, 4 up.
  void Launch() {
    manager.ClearParticles();
    for (TGLDummyCube* rocket : rockets) rocket->Free();
    rockets.clear();
    for (int k = 0; k < 5; ++k) {
      auto* rocket = world.Objects().AddNewChild<TGLDummyCube>();
      const float yaw = glm::radians(-16.0f + 8.0f * static_cast<float>(k));
      const float pitch = glm::radians(4.0f);
      rocket->Direction = {std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                           std::cos(yaw) * std::cos(pitch)};
      rocket->Position = camera->Position + rocket->Direction * 0.01f;
      TGLSourcePFXEffect& trail = GetOrCreateSourcePFX(*rocket, "rocket");
      trail.ParticleInterval = 0.0005;
      trail.PositionDispersion = 0.01f;
      trail.Manager = &manager;
      rockets.push_back(rocket);
    }
    time = 0.0;
  }

  // One step in the game's order: sources, the manager, then the rockets move.
  void Step() {
    time += kStep;
    world.Progress(kStep, time);
    const auto started = Clock::now();
    manager.DoProgress({kStep, time});
    agingMs.push_back(Ms(Clock::now() - started));
    for (TGLDummyCube* rocket : rockets) rocket->Move(static_cast<float>(kStep));
  }

  double Frame() {
    const auto started = Clock::now();
    viewer->redraw();
    Fl::flush();
    viewer->make_current();
    glFinish();
    return Ms(Clock::now() - started);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const char* ppm = argc > 2 && argv[2][0] != '-' ? argv[2] : nullptr;
  TBench bench;
  if (argc > 3) bench.renderer->NearFadeSizes = static_cast<float>(std::atof(argv[3]));
  if (bench.viewer->FrameCount() == 0) {
    std::fprintf(stderr, "the viewer never drew: run under X (xvfb-run)\n");
    return 1;
  }
  // The paused moments compared with the baseline: frames 6, 21 and 45 of the live run
  // (0.1, 0.35 and 0.75 s after the trails are full; the nearest sprites 0.1 to 0.75 away).
  constexpr int kMoments[3] = {6, 21, 45};
  struct TMoment {
    std::vector<double> renderer, quads, points;
    int particles = 0, drawn = 0;
    float pointSize = 0.0f;
  };
  TMoment moments[3];
  std::vector<double> live, aging, building, launchFaded, launchUnfaded;
  int launchCount = 0;
  const float nearFade = bench.renderer->NearFadeSizes;
  for (int round = 0; round < rounds; ++round) {
    bench.Launch();
    // 0.1 s after the launch the five trails start at the gunner's face: the near fade at work.
    for (int i = 0; i < 6; ++i) bench.Step();
    launchCount = bench.manager.ParticleCount();
    for (int i = 0; i < 10; ++i) {
      bench.renderer->NearFadeSizes = nearFade;
      launchFaded.push_back(bench.Frame());
      bench.renderer->NearFadeSizes = 0.0f;
      launchUnfaded.push_back(bench.Frame());
    }
    bench.renderer->NearFadeSizes = nearFade;
    for (int i = 6; i < 150; ++i) bench.Step();  // 2.5 s: the trails are full
    bench.agingMs.clear();
    int moment = 0;
    for (int frame = 1; frame <= kMoments[2]; ++frame) {
      const auto started = Clock::now();
      bench.Step();
      bench.Frame();
      live.push_back(Ms(Clock::now() - started));
      building.push_back(bench.renderer->LastStatistics().BuildSeconds * 1000.0);
      if (frame != kMoments[moment]) continue;

      // Paused: the renderer, the baseline quads and the point sprites, frame after frame
      // in turn, so that a change in the machine's load falls on all three alike.
      TMoment& m = moments[moment++];
      m.particles = bench.manager.ParticleCount();
      m.drawn = bench.renderer->LastStatistics().Drawn;
      bench.baseline->Build(bench.manager, bench.camera->ViewMatrix());
      // A sprite of the mean size at distance d covers MeanSize / d units: in pixels, that
      // is PointSize / d with PointSize = MeanSize * pixels per unit at distance 1.
      m.pointSize = bench.baseline->MeanSize() * kWidth / 2.0f / bench.camera->ViewTangent(kWidth);
      bench.baseline->PointSize = m.pointSize;
      for (int i = 0; i < 15; ++i) {
        bench.renderer->Visible = true;
        bench.baseline->Visible = false;
        m.renderer.push_back(bench.Frame());
        bench.renderer->Visible = false;
        bench.baseline->Visible = true;
        bench.baseline->Points = false;
        m.quads.push_back(bench.Frame());
        bench.baseline->Points = true;
        m.points.push_back(bench.Frame());
      }
      bench.baseline->Visible = false;
      bench.renderer->Visible = true;
    }
    aging.insert(aging.end(), bench.agingMs.begin(), bench.agingMs.end());
  }
  if (ppm != nullptr) {
    bench.Launch();
    for (int i = 0; i < 160; ++i) bench.Step();
    bench.viewer->OnAfterRender = [ppm](TGLViewer& viewer) {
      std::vector<std::uint8_t> rgb(static_cast<std::size_t>(viewer.w() * viewer.h() * 3));
      const TGLPixelStoreGuard store;
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, viewer.w(), viewer.h(), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
      FILE* f = std::fopen(ppm, "wb");
      if (f == nullptr) return;
      std::fprintf(f, "P6\n%d %d\n255\n", viewer.w(), viewer.h());
      const std::size_t row = static_cast<std::size_t>(viewer.w()) * 3;
      for (int y = viewer.h() - 1; y >= 0; --y) {
        std::fwrite(&rgb[row * static_cast<std::size_t>(y)], 1, row, f);
      }
      std::fclose(f);
    };
    bench.Frame();
    bench.viewer->OnAfterRender = nullptr;
  }

  std::printf("five trails at 0.0005 s, 2.5 s life, 640x480, %d rounds, near fade %g widths\n",
              rounds, static_cast<double>(bench.renderer->NearFadeSizes));
  std::printf("aging per step (manager):         median %6.3f ms\n", Median(aging));
  std::printf("building per frame (renderer):    median %6.3f ms\n", Median(building));
  std::printf("aging + building:                 %6.3f ms (target at most 1 ms)\n",
              Median(aging) + Median(building));
  std::printf("live frame (step + draw):         median %6.2f ms\n", Median(live));
  std::printf("paused  particles drawn  renderer  baseline quads  ratio  point sprites\n");
  for (int i = 0; i < 3; ++i) {
    const TMoment& m = moments[i];
    const double r = Median(m.renderer);
    const double q = Median(m.quads);
    std::printf("%5.2f s  %6d %6d  %6.2f ms  %6.2f ms  %13.3f  %6.2f ms (%.1f px at 1)\n",
                2.5 + kMoments[i] * kStep, m.particles, m.drawn, r, q, q > 0.0 ? r / q : 0.0,
                Median(m.points), static_cast<double>(m.pointSize));
  }
  std::printf("target: renderer at most 1.15 x baseline quads\n");
  std::printf("0.1 s after launch (%d particles): renderer %.2f ms, without near fade %.2f ms\n",
              launchCount, Median(launchFaded), Median(launchUnfaded));
  return 0;
}
