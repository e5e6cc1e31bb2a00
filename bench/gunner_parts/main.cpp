// gunner_parts - where ridgegun's frame at rest goes: the cost of each part of the battle.
//
// The battle is started from the default settings, mouse look is switched off and the
// cadencer runs on a clock that advances 10 ms a frame, so every frame draws the same view.
// Each part is then shown and hidden on alternate frames, and the median difference between
// a frame with it and the frame after, without it, is its cost. Taking the pairs in turn
// keeps the machine's drift (large on a shared VM) out of the differences. A part's cost
// includes what it hides: without the sea, the sky shows where the sea was.
// "main thread" is the processor time of the thread that runs the game and feeds the
// rasterizer; the rest of a frame is the rasterizer's threads and the swap.
//
// Run under X from the ready-to-run folder:
//   cd build/gunner && xvfb-run -a -s "-screen 0 1280x1024x24" ../bench/gunner_parts/gunner_parts [pairs]
#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../battle_at_rest.h"
#include "../bench_timing.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Median;
using bench::ThreadCpuMs;

struct FrameTime {
  double wallMs;
  double mainThreadMs;
};

struct Part {
  const char* name;
  std::function<void(bool shown)> show;
};

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 150;
  bench::TBattleAtRest battle;
  TForm1& game = battle.Game();

  // One cadencer step: the game's frame update, the render and the swap.
  const auto frame = [&] {
    const double cpu = ThreadCpuMs();
    const auto start = Clock::now();
    battle.Frame();
    return FrameTime{std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                     ThreadCpuMs() - cpu};
  };
  for (int i = 0; i < 30; ++i) frame();

  std::vector<double> wall, cpu;
  for (int i = 0; i < pairs; ++i) {
    const FrameTime t = frame();
    wall.push_back(t.wallMs);
    cpu.push_back(t.mainThreadMs);
  }
  std::printf("whole frame      %6.2f ms   main thread %5.2f ms\n", Median(wall), Median(cpu));

  const std::string sky1Clouds = game.GLSkyBox1->MatNameClouds;
  const Part parts[] = {
      {"sea", [&](bool on) { game.GLPlane1->Visible = on; }},
      {"ships", [&](bool on) { game.Ships->Visible = on; }},
      {"launcher", [&](bool on) { game.Gun->Visible = on; }},
      // The first sky box without its cloud layer, then that layer alone.
      {"sky faces", [&](bool on) { game.GLSkyBox1->MatNameClouds = ""; game.GLSkyBox1->Visible = on; }},
      {"cloud layer 1", [&](bool on) { game.GLSkyBox1->MatNameClouds = on ? sky1Clouds : ""; }},
      {"cloud layer 2", [&](bool on) { game.GLSkyBox2->Visible = on; }},
      {"sun", [&](bool on) { game.Sun->Visible = on; }},
      {"crosshair", [&](bool on) { game.crosshair->Visible = on; }},
      {"shot power", [&](bool on) { game.GLHUDText1->Visible = on; }},
  };
  for (const Part& part : parts) {
    std::vector<double> dWall, dCpu;
    for (int i = 0; i < pairs; ++i) {
      part.show(true);
      const FrameTime with = frame();
      part.show(false);
      const FrameTime without = frame();
      dWall.push_back(with.wallMs - without.wallMs);
      dCpu.push_back(with.mainThreadMs - without.mainThreadMs);
    }
    part.show(true);
    std::printf("%-16s %6.2f ms   main thread %5.2f ms\n", part.name, Median(dWall), Median(dCpu));
  }
  game.GLSkyBox1->MatNameClouds = sky1Clouds;
  std::fflush(stdout);
  bench::TBattleAtRest::Exit();
}
