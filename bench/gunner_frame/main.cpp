// gunner_frame - how fast ridgegun's battle runs: the real game form at 640x480.
//
// Reports the time from Start to the first rendered frame, the median frame time of the battle
// at rest right after Start, and the median frame time with five rockets in flight at "High
// density" with "Long trail" (the trails' particle count is printed beside it). Frames are timed
// between successive renders of the viewer, so a frame's time covers the whole cadencer step.
// The launcher's fire/reload wait is skipped between the five launches (the gun is put back on
// its idle animation), so that all five fly at once with full power.
//
// The smoke is weighed in the game's own view, like with like: three times during the flight
// the game's clock is held, and frames are drawn in turn - one each, round after round - with
// the particle renderer, with the same sprites drawn plainly instead (bench::TBaseline) and
// with neither. The bare cost is "bare sprites" less "neither"; the target at each moment is
// that moment's "neither" frame plus 1.15 times the bare cost. Taking the frames in turn lets
// a change in the machine's speed fall on all three alike; the spread printed beside each
// moment (the ratio of the renderer's own cost to the bare cost over each quarter of the
// rounds) shows how far one run can be trusted. At the last moment, where the trails are
// farthest and the sprites smallest, the renderer is also drawn with each of its choices
// switched off in turn (TGLParticleFXRenderer::Choices, the near fade), to weigh what each
// costs.
//
// Run under X from the ready-to-run folder:
//   cd build/gunner && xvfb-run -a -s "-screen 0 1280x1024x24" ../bench/gunner_frame/gunner_frame
// The baseline first: it asks <GL/glext.h> for the point-parameter prototypes.
#include "../particle_baseline.h"

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// The game's clock: wall time, less the time it was held. It can be told to stop at a given
// time, so that every run holds the flight at the same moments whatever its frame rate.
class GameClock {
 public:
  double Now() {
    if (!held_ && Wall() - pausedFor_ >= stopAt_) held_ = true;
    return held_ ? stopAt_ : Wall() - pausedFor_;
  }
  void StopAt(double time) { stopAt_ = time; }
  bool Held() const { return held_; }
  void Release() {
    pausedFor_ = Wall() - stopAt_;
    held_ = false;
    stopAt_ = 1e300;
  }

 private:
  static double Wall() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
  bool held_ = false;
  double stopAt_ = 1e300;
  double pausedFor_ = 0.0;
};

// A way of drawing a held moment: what is switched before its frames. Every mode starts from
// the game's own drawing (renderer on, all its choices, bare sprites off).
struct Mode {
  const char* name;
  std::function<void(scene::TGLParticleFXRenderer&, bench::TBaseline&)> set;
};

// The three that every held moment weighs: the renderer, the same sprites bare, neither.
const std::vector<Mode> kCompared = {
    {"renderer", [](auto&, auto&) {}},
    {"bare sprites", [](auto& r, auto& b) { r.Visible = false; b.Visible = true; }},
    {"neither", [](auto& r, auto&) { r.Visible = false; }},
};
// The renderer with one of its choices switched off, weighed at the far moment.
const std::vector<Mode> kChoices = {
    {"no near fade", [](auto& r, auto&) { r.NearFadeSizes = 0.0f; }},
    {"no second unit", [](auto& r, auto&) { r.Choices.SecondUnit = false; }},
    {"no life-colour fade", [](auto& r, auto&) { r.Choices.LifeFade = false; }},
    {"no sorting", [](auto& r, auto&) { r.Choices.Sort = false; }},
    {"exact sort, no slices", [](auto& r, auto&) { r.Choices.Slices = false; }},
};

// One held moment: every mode's frame times, in rounds of one frame each, in turn.
struct HeldMoment {
  int particles = 0;
  int drawn = 0;             // by the renderer, after culling and the near fade
  std::size_t bare = 0;      // by the bare sprites
  std::vector<const Mode*> modes;
  std::vector<std::vector<double>> times;  // [mode][round]
  std::vector<double> buildMs;             // the renderer's culling, sorting and building

  double MedianOf(std::size_t mode, std::size_t first, std::size_t last) const {
    return Median({times[mode].begin() + static_cast<std::ptrdiff_t>(first),
                   times[mode].begin() + static_cast<std::ptrdiff_t>(last)});
  }
  // The renderer's own cost over the bare sprites' cost (each less the "neither" frame), from
  // the medians of rounds [first, last).
  double OwnOverBare(std::size_t first, std::size_t last) const {
    const double neither = MedianOf(2, first, last);
    return (MedianOf(0, first, last) - neither) / (MedianOf(1, first, last) - neither);
  }
};

// With the game's clock held, draws frames in every mode in turn, `rounds` times. Frames are
// timed from one render to the next; the first frame after a switch still carries the
// rasterizing of the previous mode's last frame (the swap finishes it while the next is being
// prepared), so each mode draws two frames a round and the second is the one timed.
HeldMoment CompareHeld(TForm1& game, FrameClock& clock, GameClock& gameClock,
                       bench::TBaseline& baseline, const std::vector<const Mode*>& modes,
                       int rounds) {
  scene::TGLParticleFXRenderer& renderer = *game.GLParticleFXRenderer1;
  const float nearFade = renderer.NearFadeSizes;
  const auto gameDrawing = [&] {
    renderer.Visible = true;
    renderer.Choices = {};
    renderer.NearFadeSizes = nearFade;
    baseline.Visible = false;
  };
  // The first step at the held time moves the rockets there; the next emits the particles born
  // during that step (a source emits a step's particles at the step after it). From then on
  // the smoke stands still.
  const std::size_t atHold = clock.renders.size();
  while (clock.renders.size() < atHold + 2) Fl::wait(0.0);
  // The game's smoke needs one texture unit, where the near fade drops a sprite at half its
  // fading distance.
  baseline.Build(game.GLPerlinPFXManager1, game.GLCamera1->ViewMatrix(), 0.5f * nearFade);
  HeldMoment held;
  held.particles = game.GLPerlinPFXManager1.ParticleCount();
  held.bare = baseline.Count();
  held.modes = modes;
  held.times.resize(modes.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t mode = 0; mode < modes.size(); ++mode) {
      gameDrawing();
      modes[mode]->set(renderer, baseline);
      const std::size_t before = clock.renders.size();
      while (clock.renders.size() < before + 2) Fl::wait(0.0);
      held.times[mode].push_back(
          std::chrono::duration<double, std::milli>(clock.renders[before + 1] - clock.renders[before]).count());
      if (mode == 0) {
        held.buildMs.push_back(renderer.LastStatistics().BuildSeconds * 1e3);
        held.drawn = renderer.LastStatistics().Drawn;
      }
    }
  }
  gameDrawing();
  gameClock.Release();
  return held;
}

}  // namespace

// Prints one held moment: the medians, the renderer's own cost against the bare sprites' and
// the verdict, and how far the ratio moves between the quarters of the rounds.
void PrintHeld(const char* moment, const HeldMoment& m) {
  const std::size_t rounds = m.times[0].size();
  const double renderer = m.MedianOf(0, 0, rounds);
  const double sprites = m.MedianOf(1, 0, rounds);
  const double neither = m.MedianOf(2, 0, rounds);
  const double bare = sprites - neither;
  const double own = renderer - neither;
  const double target = neither + 1.15 * bare;
  double low = 1e30, high = -1e30;
  for (std::size_t q = 0; q < 4; ++q) {
    const double ratio = m.OwnOverBare(q * rounds / 4, (q + 1) * rounds / 4);
    low = std::min(low, ratio);
    high = std::max(high, ratio);
  }
  std::printf("  %-6s %9d  %8.2f  %12.2f  %7.2f  %9.2f  %8.2f  %8.2f  %9.2f-%.2f  %6.2f ms: %s\n", moment,
              m.particles, renderer, sprites, neither, bare, own, own / bare, low, high, target,
              renderer <= target ? "met" : "missed");
  std::printf("         (sprites drawn: renderer %d, bare %zu; renderer's culling, sorting, building %.2f ms)\n",
              m.drawn, m.bare, Median(m.buildMs));
}

// Prints what each of the renderer's choices costs at a held moment (its modes after the three
// compared ones).
void PrintChoices(const HeldMoment& m) {
  const std::size_t rounds = m.times[0].size();
  const double renderer = m.MedianOf(0, 0, rounds);
  const double neither = m.MedianOf(2, 0, rounds);
  const double bare = m.MedianOf(1, 0, rounds) - neither;
  std::printf("the renderer at the far moment with one choice off: median, own cost, own / bare, saving\n");
  std::printf("  %-22s %7.2f  %7.2f  %5.2f\n", "all on (the game)", renderer, renderer - neither,
              (renderer - neither) / bare);
  for (std::size_t mode = 3; mode < m.modes.size(); ++mode) {
    const double t = m.MedianOf(mode, 0, rounds);
    std::printf("  %-22s %7.2f  %7.2f  %5.2f  %+6.2f ms\n", m.modes[mode]->name, t, t - neither,
                (t - neither) / bare, renderer - t);
  }
}

// Options switch parts of the world off before Start, to see what each costs:
//   --no-sun --no-clouds --no-landscape, and --bilinear (texture filtering "Bilinear");
//   --rounds N: rounds of frames at each held moment (default 40).
int main(int argc, char** argv) {
  TApplication application;
  Application->Initialize();
  const RidgegunForms forms = CreateForms();
  TForm2& settings = forms.settings;
  TForm1& game = forms.game;
  int rounds = 40;
  settings.Show();
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--no-sun") settings.Sun->SetChecked(false);
    if (option == "--no-clouds") settings.Clouds->SetChecked(false);
    if (option == "--no-landscape") settings.Landscape->SetChecked(false);
    if (option == "--bilinear") settings.TexBil->SetChecked(true);
    if (option == "--rounds" && i + 1 < argc) rounds = std::max(4, std::atoi(argv[++i]));
  }
  RunFor(0.5);

  FrameClock clock;
  GameClock gameClock;
  game.GLCadencer1.SetClock([&] { return gameClock.Now(); });
  auto* baseline = game.GLWorld1.Objects().AddNewChild<bench::TBaseline>();
  baseline->Visible = false;
  std::string rendererName;
  game.GLViewer1->OnAfterRender = [&](scene::TGLViewer&) {
    clock.renders.push_back(Clock::now());
    if (rendererName.empty()) rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  };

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
  const double launched = gameClock.Now();
  for (int shot = 0; shot < 5; ++shot) {
    game.Gun->SwitchToAnimation(3);
    Charging = true;
    ShotPower = 4.0f;
    game.GLViewer1MouseUp(*game.GLViewer1, scene::mbLeft, {}, 320, 240);
    const std::size_t before = clock.renders.size();
    while (clock.renders.size() == before) Fl::wait(0.0);
  }
  while (gameClock.Now() < launched + 2.0) Fl::wait(0.0);  // the trails grow (2.5 s of particles)
  const int particlesAtStart = game.GLPerlinPFXManager1.ParticleCount();
  // Half a second more of flight, three times (the rockets burst after 4 s), each ending in a
  // held moment at 2.5, 3 and 3.5 s after the first launch; at the last, where the trails are
  // farthest, the renderer's choices are weighed too.
  std::vector<const Mode*> compared, weighed;
  for (const Mode& mode : kCompared) compared.push_back(&mode);
  weighed = compared;
  for (const Mode& mode : kChoices) weighed.push_back(&mode);
  std::vector<double> flying;
  std::vector<HeldMoment> held;
  for (int stretch = 0; stretch < 3; ++stretch) {
    const std::size_t first = clock.renders.size();
    gameClock.StopAt(launched + 2.5 + 0.5 * stretch);
    while (!gameClock.Held()) Fl::wait(0.0);
    const std::vector<double> frames = clock.Between(first, clock.renders.size());
    flying.insert(flying.end(), frames.begin(), frames.end());
    held.push_back(CompareHeld(game, clock, gameClock, *baseline, stretch == 2 ? weighed : compared, rounds));
  }
  const int particlesAtEnd = game.GLPerlinPFXManager1.ParticleCount();

  const double restMedian = Median(rest);
  std::printf("renderer: %s, viewer %dx%d\n", rendererName.c_str(), game.ClientWidth(), game.ClientHeight());
  std::printf("start to first frame: %.0f ms\n", startMs);
  std::printf("battle at rest: median %.2f ms (%.1f frames per second) over %zu frames\n", restMedian,
              1000.0 / restMedian, rest.size());
  std::printf("battle at rest: %.2f ms of processor time per frame (all threads)\n", restCpuMs);
  std::printf("five rockets, high density, long trail: median %.2f ms over %zu frames, %d to %d particles\n",
              Median(flying), flying.size(), particlesAtStart, particlesAtEnd);
  std::printf("held moments, %d rounds of one frame per mode in turn (ms; own: less \"neither\"; spread: own / bare\n"
              "over each quarter of the rounds; target: \"neither\" + 1.15 x bare)\n", rounds);
  std::printf("  moment particles  renderer  bare sprites  neither  bare cost  own cost  own/bare  spread     target\n");
  const char* names[] = {"near", "middle", "far"};
  for (std::size_t k = 0; k < held.size(); ++k) PrintHeld(names[k], held[k]);
  PrintChoices(held.back());
  std::fflush(stdout);
  ReleaseForms();
  std::_Exit(0);  // the forms' teardown is not what is measured here
}
