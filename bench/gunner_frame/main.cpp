// gunner_frame - how fast ridgegun's battle runs: the real game form at 640x480.
//
// Reports the time from Start to the first rendered frame, the median frame time of the battle
// at rest right after Start, and the median frame time with five rockets in flight at "High
// density" with "Long trail" (the trails' particle count is printed beside it). Frames are timed
// between successive renders of the viewer, so a frame's time covers the whole cadencer step.
// The launcher's fire/reload wait is skipped between the five launches (the gun is put back on
// its idle animation), so that all five fly at once with full power.
//
// The rocket scene's target is the frame at rest plus 1.15 times the bare cost of the same
// sprites. That cost depends on how large the trails are on screen, so it is measured in the
// game's own view: three times during the flight the game's clock is held, and frames are
// drawn in turn with the particle renderer, with the same sprites drawn plainly instead
// (bench::TBaseline) and with neither. The bare cost is the difference between the last two.
//
// Run under X from the ready-to-run folder:
//   cd build/gunner && xvfb-run -a -s "-screen 0 1280x1024x24" ../bench/gunner_frame/gunner_frame
// The baseline first: it asks <GL/glext.h> for the point-parameter prototypes.
#include "../particle_baseline.h"

#include <FL/Fl.H>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../bench_timing.h"
#include "forms/forms.h"
#include "program.h"
#include "unit1.h"
#include "unit2.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Median;
using bench::ProcessCpuMs;

struct FrameClock {
  std::vector<Clock::time_point> renders;
  // Frame times in milliseconds between renders [first, last).
  std::vector<double> Between(std::size_t first, std::size_t last) const {
    std::vector<double> ms;
    for (std::size_t i = first + 1; i < last && i < renders.size(); ++i) {
      ms.push_back(std::chrono::duration<double, std::milli>(renders[i] - renders[i - 1]).count());
    }
    return ms;
  }
};

// Runs the toolkit's loop for `seconds` of wall time.
void RunFor(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) Fl::wait(0.0);
}

// The game's clock: wall time, less the time it was held.
class GameClock {
 public:
  double Now() const { return held_ ? heldAt_ : Wall() - pausedFor_; }
  void Hold() {
    heldAt_ = Now();
    held_ = true;
  }
  void Release() {
    pausedFor_ = Wall() - heldAt_;
    held_ = false;
  }

 private:
  static double Wall() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
  bool held_ = false;
  double heldAt_ = 0.0;
  double pausedFor_ = 0.0;
};

// One held moment of the flight: median frame times with the particle renderer, with the bare
// sprites instead, and with neither.
struct HeldMoment {
  int particles = 0;
  double renderer = 0.0, sprites = 0.0, neither = 0.0;
  double BareCost() const { return sprites - neither; }
};

HeldMoment CompareHeld(TForm1& game, FrameClock& clock, GameClock& gameClock,
                       bench::TBaseline& baseline) {
  gameClock.Hold();
  baseline.Build(game.GLPerlinPFXManager1, game.GLCamera1->ViewMatrix());
  std::vector<double> times[3];
  for (int round = 0; round < 15; ++round) {
    for (int mode = 0; mode < 3; ++mode) {
      game.GLParticleFXRenderer1->Visible = mode == 0;
      baseline.Visible = mode == 1;
      // A frame is rasterized while the next is prepared, at the swap: the second frame of
      // a mode is the first whose time is that mode's alone.
      const std::size_t before = clock.renders.size();
      while (clock.renders.size() < before + 2) Fl::wait(0.0);
      times[mode].push_back(
          std::chrono::duration<double, std::milli>(clock.renders[before + 1] - clock.renders[before]).count());
    }
  }
  game.GLParticleFXRenderer1->Visible = true;
  baseline.Visible = false;
  gameClock.Release();
  return {game.GLPerlinPFXManager1.ParticleCount(), Median(times[0]), Median(times[1]), Median(times[2])};
}

}  // namespace

// Options switch parts of the world off before Start, to see what each costs:
//   --no-sun --no-clouds --no-landscape, and --bilinear (texture filtering "Bilinear")
int main(int argc, char** argv) {
  TApplication application;
  Application->Initialize();
  const RidgegunForms forms = CreateForms();
  TForm2& settings = forms.settings;
  TForm1& game = forms.game;
  settings.Show();
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--no-sun") settings.Sun->SetChecked(false);
    if (option == "--no-clouds") settings.Clouds->SetChecked(false);
    if (option == "--no-landscape") settings.Landscape->SetChecked(false);
    if (option == "--bilinear") settings.TexBil->SetChecked(true);
  }
  RunFor(0.5);

  FrameClock clock;
  GameClock gameClock;
  game.GLCadencer1.SetClock([&] { return gameClock.Now(); });
  auto* baseline = game.GLWorld1.Objects().AddNewChild<bench::TBaseline>();
  baseline->Visible = false;
  game.GLViewer1->OnAfterRender = [&](scene::TGLViewer&) { clock.renders.push_back(Clock::now()); };

  const auto start = Clock::now();
  settings.Button1Click(nullptr);
  while (clock.renders.empty()) Fl::wait(0.0);
  const double startMs = std::chrono::duration<double, std::milli>(clock.renders.front() - start).count();

  RunFor(1.0);  // settle
  const std::size_t restFirst = clock.renders.size();
  const double cpuFirst = ProcessCpuMs();
  RunFor(4.0);
  const std::vector<double> rest = clock.Between(restFirst, clock.renders.size());
  const double restCpuMs = (ProcessCpuMs() - cpuFirst) / static_cast<double>(rest.size() + 1);

  // Five full-power rockets, one per frame.
  for (int shot = 0; shot < 5; ++shot) {
    game.Gun->SwitchToAnimation(3);
    Charging = true;
    ShotPower = 4.0f;
    game.GLViewer1MouseUp(*game.GLViewer1, scene::mbLeft, {}, 320, 240);
    const std::size_t before = clock.renders.size();
    while (clock.renders.size() == before) Fl::wait(0.0);
  }
  RunFor(2.0);  // the trails grow to their full length (2.5 s of particles)
  const int particlesAtStart = game.GLPerlinPFXManager1.ParticleCount();
  // Three half seconds of flight (the rockets burst after 4 s), each followed by a held moment.
  std::vector<double> flying;
  std::vector<HeldMoment> held;
  for (int stretch = 0; stretch < 3; ++stretch) {
    const std::size_t first = clock.renders.size();
    RunFor(0.5);
    const std::vector<double> frames = clock.Between(first, clock.renders.size());
    flying.insert(flying.end(), frames.begin(), frames.end());
    held.push_back(CompareHeld(game, clock, gameClock, *baseline));
  }
  const int particlesAtEnd = game.GLPerlinPFXManager1.ParticleCount();

  const double restMedian = Median(rest);
  std::printf("renderer: llvmpipe under Xvfb, viewer %dx%d\n", game.ClientWidth(), game.ClientHeight());
  std::printf("start to first frame: %.0f ms\n", startMs);
  std::printf("battle at rest: median %.2f ms (%.1f frames per second) over %zu frames\n", restMedian,
              1000.0 / restMedian, rest.size());
  std::printf("battle at rest: %.2f ms of processor time per frame (all threads)\n", restCpuMs);
  std::printf("five rockets, high density, long trail: median %.2f ms over %zu frames, %d to %d particles\n",
              Median(flying), flying.size(), particlesAtStart, particlesAtEnd);
  std::printf("held moments: particles  renderer  bare sprites  neither  bare cost  target (rest + 1.15 x bare)\n");
  for (const HeldMoment& m : held) {
    const double target = restMedian + 1.15 * m.BareCost();
    std::printf("              %9d  %8.2f  %12.2f  %7.2f  %9.2f  %6.2f ms: %s\n", m.particles, m.renderer,
                m.sprites, m.neither, m.BareCost(), target, m.renderer <= target ? "met" : "missed");
  }
  std::fflush(stdout);
  ReleaseForms();
  std::_Exit(0);  // the forms' teardown is not what is measured here
}
