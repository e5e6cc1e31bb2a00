// arcade_frame - how fast VxGloam's play frame draws, against the bare cost of its pixels.
//
// For 1, 10, 50, 200 and 1,000 tanks with 20 explosions running, it plays the real play frame
// (PlayFrame: background, player, tanks, fireballs, explosions, HUD, cursor) and, beside it, a
// bare baseline that draws the same quads with the same textures, sizes and blend states in a
// plain loop: corners transformed on the CPU, one glBegin/glEnd quad each, no game logic, no
// matrix stack, no display lists. That is the software rasterizer's own cost, the limit to
// approach. The tanks and the twenty explosions (at lives spread from young to old) are put
// back as they started before every frame, exactly those and no others, so both loops draw
// the same workload frame after frame while the game logic still runs. Game and baseline
// frames take turns, so both are timed on the same machine conditions; each row prints the
// frames behind its medians and warns when the baseline's first and last tenths differ by
// more than 20 per cent (the machine's speed drifted).
//
// Both run at 800x600 and in a one-pixel view, which keeps every OpenGL call but not the
// pixel filling. That view once read slower than the full one (20 ms against 13 for one
// tank), and the reason was not the driver: the rows ran from 1 to 1,000 tanks at full size
// and then again at one pixel, and a row only added tanks, never took any away, so every
// one-pixel row drew the 1,000 tanks left from the last full row - and the explosions the
// game adds when one of them rams the player piled up from frame to frame (the times grew
// row by row, 24 to 84 ms, with the drift warning on). With each row holding exactly its own
// tanks, the one-pixel view takes 1 ms for one tank and 17 to 22 ms for 1,000, against 12 and
// 355 at full size. The one pixel is a scissor box rather than the old 1x1 viewport: the
// viewport does not bind the clear (a full 800x600 clear stays in every frame, 0.2 ms here),
// while the scissor drops the clear too and leaves every transform as it is at full size.
// What remains is the calls, the driver's vertex and triangle set-up, and the swap (a
// full-window copy either way). "viewport" as the argument measures the old way.
//
// "fullscreen" as the argument shows the play frame full screen instead (run it on a 1920 by
// 1080 screen): the game draws its 800x600 field off screen and the platform shows it scaled
// to 1440x1080 between black bars (sharp bilinear at 1.8). The baseline then draws the same
// field into a framebuffer object of its own and scales it the same way (the same clear, the
// same shader on one quad), bare: so the ratio weighs what the game's scaling pass adds beyond
// the pass's own pixels.
//
// Run under X (xvfb-run) from a folder holding the game's data/ (build/arcade/):
//   cd build/arcade && xvfb-run -a -s "-screen 0 1280x1024x24" ../bench/arcade_frame/arcade_frame [viewport]
//   cd build/arcade && xvfb-run -a -s "-screen 0 1920x1080x24" ../bench/arcade_frame/arcade_frame fullscreen
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../bench_timing.h"
#include "vx_expl.h"
#include "vx_game.h"
#include "vx_monst.h"
#include "vx_player.h"
#include "vx_program.h"
#include "vx_scale.h"
#include "vx_state.h"
#include "vx_utils.h"

namespace {

// The functions after OpenGL 1.1 the baseline's scaling pass calls, looked up once the context
// exists (Windows' opengl32 exports none of them). They keep the functions' own names, so the
// calls below read as plain OpenGL.
#define VX_GL_FUNCTIONS(X)                                                                        \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                          \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                  \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                  \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                        \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                  \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                                        \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                        \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                      \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                      \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                                        \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                          \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                            \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                                              \
  X(PFNGLUNIFORM2FPROC, glUniform2f)
#define VX_DECLARE(type, name) type name = nullptr;
VX_GL_FUNCTIONS(VX_DECLARE)
#undef VX_DECLARE

// False when the context lacks one of them.
bool LoadGlFunctions() {
  bool all = true;
#define VX_LOAD(type, name)                                    \
  name = reinterpret_cast<type>(GlFunction(#name));            \
  all = all && name != nullptr;
  VX_GL_FUNCTIONS(VX_LOAD)
#undef VX_LOAD
  return all;
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

struct Stats {
  double median = 0, p95 = 0;
  std::size_t frames = 0;
  double drift = 0;  // how far the first and last tenths' medians lie apart, relative
};

Stats Summarise(const std::vector<double>& ms) {
  const std::size_t tenth = std::max<std::size_t>(1, ms.size() / 10);
  const double first = bench::Median({ms.begin(), ms.begin() + static_cast<long>(tenth)});
  const double last = bench::Median({ms.end() - static_cast<long>(tenth), ms.end()});
  return Stats{bench::Median(ms), bench::Percentile(ms, 95), ms.size(),
               std::fabs(last - first) / std::min(first, last)};
}

// The full 800x600 view, or one pixel of it: by a scissor box (every call kept, the filling
// dropped) or by the viewport (the old way, see above).
enum class View { Full, Scissor, Viewport };
bool g_fullscreenRun = false;  // set in main: the full view is then the whole screen
const char* ViewName(View view) {
  if (g_fullscreenRun) return "full scr";
  return view == View::Full ? "800x600" : view == View::Scissor ? "1x1" : "1x1 vport";
}

// Runs `game` and `bare` in turn, a frame of each, until 6 seconds or 200 frames of each have
// passed (at least 10 of each); milliseconds per frame of each. Taking turns frame by frame
// lets both see the same machine: on a shared machine the speed drifts over seconds, and two
// runs one after the other would put that drift into the ratio.
template <typename Game, typename Bare>
std::pair<Stats, Stats> MeasurePair(Game game, Bare bare) {
  for (int i = 0; i < 3; ++i) {  // warm up
    game();
    bare();
  }
  const auto timed = [](auto& frame, std::vector<double>& ms) {
    const auto t0 = Clock::now();
    frame();
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  };
  std::vector<double> gameMs, bareMs;
  const auto start = Clock::now();
  while (gameMs.size() < 10 ||
         (gameMs.size() < 200 && Clock::now() - start < std::chrono::seconds(6))) {
    timed(game, gameMs);
    timed(bare, bareMs);
  }
  return {Summarise(std::move(gameMs)), Summarise(std::move(bareMs))};
}

struct TankPose {
  float x, y, heading, turret, wx, wy, speed;
  MonsterMode mode;
};

// Tanks spread over the field on a jittered grid, none within ramming reach of the player.
std::vector<TankPose> PlaceTanks(int count) {
  std::vector<TankPose> poses;
  Randomize(1234);
  while (static_cast<int>(poses.size()) < count) {
    const float x = static_cast<float>(40 + Random(720));
    const float y = static_cast<float>(40 + Random(520));
    if (std::hypot(x - 400.0f, y - 300.0f) < 110.0f) continue;
    poses.push_back({x, y, static_cast<float>(Random(360)), 0, static_cast<float>(Random(800)),
                     static_cast<float>(Random(600)), static_cast<float>(Random(10) + 5), Driving});
  }
  return poses;
}

// Twenty explosions at different stages of their lives, made once and restored every frame.
struct ExplosionState {
  std::vector<Particle> fire, smoke;
  float originX, originY;
};
std::vector<ExplosionState> g_explosions;

void MakeExplosions() {
  VxGfx& gfx = *Gfx;
  Randomize(99);
  Explosions->Clear();
  for (int i = 0; i < 20; ++i) {
    Explosions->Add(5, static_cast<float>(Random(gfx.Width)), static_cast<float>(Random(gfx.Height)), 1.0f);
    VxExpl& e = *Explosions->Items.back();
    const float life = 95.0f - 4.0f * static_cast<float>(i);
    for (Particle& p : e.Fire) p.Life = life;
    for (Particle& p : e.Smoke) p.Life = life;
    g_explosions.push_back({e.Fire, e.Smoke, e.OriginX, e.OriginY});
  }
}

void SetUpScene(const std::vector<TankPose>& poses) {
  VxGfx& gfx = *Gfx;
  // Exactly these tanks and explosions: a row with fewer tanks than the one before would
  // otherwise draw the earlier row's tanks too, and explosions the game adds (a tank that rams
  // the player) would pile up from frame to frame.
  while (Monsters->Count < static_cast<int>(poses.size())) Monsters->Add();
  Monsters->Items.resize(poses.size());
  Monsters->Count = static_cast<std::int32_t>(poses.size());
  for (std::size_t i = 0; i < poses.size(); ++i) {
    VxMonst& m = *Monsters->Items[i];
    const TankPose& p = poses[i];
    m.X = p.x; m.Y = p.y; m.Heading = p.heading; m.WaypointX = p.wx; m.WaypointY = p.wy;
    m.Speed = p.speed; m.Mode = p.mode; m.Health = 100;
  }
  Player->Health = 100;
  CurrentState = StatePlay;
  while (Explosions->Count < static_cast<int>(g_explosions.size())) Explosions->Add(5, 0, 0, 1.0f);
  Explosions->Items.resize(g_explosions.size());
  Explosions->Count = static_cast<std::int32_t>(g_explosions.size());
  for (std::size_t i = 0; i < g_explosions.size(); ++i) {
    VxExpl& e = *Explosions->Items[i];
    e.Fire = g_explosions[i].fire;
    e.Smoke = g_explosions[i].smoke;
    e.OriginX = g_explosions[i].originX;
    e.OriginY = g_explosions[i].originY;
  }
  gfx.MouseX = 520;
  gfx.MouseY = 230;
}

// -- The bare baseline ---------------------------------------------------------------------------
void Quad(float cx, float cy, float half, float degrees, float scale = 1.0f) {
  const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r) * half * scale, s = std::sin(r) * half * scale;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(cx - c + s, cy - s - c);
  glTexCoord2f(1, 0); glVertex2f(cx + c + s, cy + s - c);
  glTexCoord2f(1, 1); glVertex2f(cx + c - s, cy + s + c);
  glTexCoord2f(0, 1); glVertex2f(cx - c - s, cy - s + c);
  glEnd();
}

// The bare scaling pass: an 800x600 framebuffer object drawn into, then shown in the window as
// the game shows its field (a black clear, one quad over the letterbox, the same shader).
struct BareScaler {
  GLuint fbo = 0, colour = 0, depth = 0, program = 0;
  GLint scaleAt = -1;

  void Make() {
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 600, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 800, 600);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* source = SharpBilinearSource();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "field"), 0);
    glUniform2f(glGetUniformLocation(program, "texels"), 800, 600);
    scaleAt = glGetUniformLocation(program, "scale");
    glUseProgram(0);
  }

  void Show() {
    VxGfx& gfx = *Gfx;
    const FieldView v = gfx.View();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, gfx.ClientWidth, gfx.ClientHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(v.X, gfx.ClientHeight - v.Y - v.H, v.W, v.H);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);  // the window's own depth buffer is never cleared here
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glUseProgram(program);
    glUniform2f(scaleAt, static_cast<float>(v.ScaleX), static_cast<float>(v.ScaleY));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-1, -1);
    glTexCoord2f(1, 0); glVertex2f(1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glUseProgram(0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPopAttrib();
    glViewport(0, 0, 800, 600);
  }
};
BareScaler g_bareScaler;
bool g_scaled = false;

void BaselineFrame() {
  VxGfx& gfx = *Gfx;
  const float h = static_cast<float>(gfx.Height);
  if (g_scaled) glBindFramebuffer(GL_FRAMEBUFFER, g_bareScaler.fbo);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_ALPHA_TEST);  // the bare cost: every fragment is blended
  gfx.BeginOverlay();
  glColor3f(1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, BackgroundTexture.Name);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(0, 0);
  glTexCoord2f(1, 0); glVertex2f(800, 0);
  glTexCoord2f(1, 1); glVertex2f(800, 600);
  glTexCoord2f(0, 1); glVertex2f(0, 600);
  glEnd();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  const float px = Player->X, py = h - Player->Y, f = Player->Facing;
  glBindTexture(GL_TEXTURE_2D, Player->BodyTexture.Name); Quad(px, py, 32, 0);
  glBindTexture(GL_TEXTURE_2D, Player->OverlayTextures[0].Name); Quad(px, py, 22, f);
  glBindTexture(GL_TEXTURE_2D, Player->OverlayTextures[1].Name); Quad(px, py, 22, 0);
  glBindTexture(GL_TEXTURE_2D, Player->OverlayTextures[2].Name); Quad(px, py, 32, f);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glColor3f(1, 1, 0);  // the health bar
  glBegin(GL_QUADS);
  glVertex2f(8, 8); glVertex2f(31, 8); glVertex2f(32, 102); glVertex2f(8, 102);
  glEnd();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(10, 10); glVertex2f(30, 10); glVertex2f(30, Player->Health); glVertex2f(10, Player->Health);
  glEnd();
  // Each tank's waypoint point comes right after the tank, as in the game's picture: the
  // point is drawn without texture or blending, so those are switched around it.
  glPointSize(5);
  for (int i = 0; i < Monsters->Count; ++i) {
    const VxMonst& m = *Monsters->Items[static_cast<std::size_t>(i)];
    const float x = m.X, y = h - m.Y;
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, Monsters->Textures[0].Name); Quad(x, y, 64, m.Heading);
    glBindTexture(GL_TEXTURE_2D, Monsters->Textures[2].Name); Quad(x, y, 64, m.TurretAngle);
    glBindTexture(GL_TEXTURE_2D, Monsters->Textures[3].Name); Quad(x, y, 64, 0);
    glBindTexture(GL_TEXTURE_2D, Monsters->Textures[4].Name); Quad(x, y, 64, m.TurretAngle);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_POINTS);
    glVertex2f(m.WaypointX, h - m.WaypointY);
    glEnd();
  }
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  for (const auto& e : Explosions->Items) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, Explosions->SmokeTexture.Name);
    for (const Particle& p : e->Smoke) {
      glColor4f(1, 1, 1, p.Life / 2 / 100);
      Quad(p.X, p.Y, 32, p.Angle, (130 - p.Life) / 60);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, Explosions->FireTexture.Name);
    for (const Particle& p : e->Fire) {
      glColor4f(1, 1, 1, p.Life / 100);
      Quad(p.X, p.Y, 32, p.Angle, (150 - p.Life) / 70);
    }
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glColor3f(1, 0, 0);
  gfx.PrintText(10, 20, "\xCE\xF7\xEA\xE8: 0");
  glColor3f(1, 1, 0);
  gfx.PrintText(700, 590, "FPS: 64");
  gfx.EndOverlay();
  glPopAttrib();
  if (g_scaled) g_bareScaler.Show();
  gfx.SwapFrame();
}

void GameFrame(const std::vector<TankPose>& poses) {
  SetUpScene(poses);
  while (!Gfx->PumpMessage()) {
  }
  PlayFrame();
}

}  // namespace

int main(int argc, char** argv) {
  // "viewport" measures the one-pixel view the old way, for comparison (see above);
  // "fullscreen" the full view scaled to the whole screen.
  const std::string mode = argc > 1 ? argv[1] : "";
  const View tinyView = mode == "viewport" ? View::Viewport : View::Scissor;
  g_scaled = mode == "fullscreen";
  g_fullscreenRun = g_scaled;
  Gfx = std::make_unique<VxGfx>();
  Gfx->WndProcPtr = WndProc;
  Gfx->Placement = WindowPlacement{800, 600, 0, 0, g_scaled};
  Gfx->InitWindow("Vx Gloam", 800, 600, 32, false);
  if (g_scaled) {
    if (!LoadGlFunctions()) {
      std::fprintf(stderr, "arcade_frame: the context lacks framebuffer objects or shaders\n");
      return 1;
    }
    g_bareScaler.Make();
    // The size message of the switch, and a swap so the driver takes the screen's size.
    for (int i = 0; i < 50; ++i) {
      while (!Gfx->PumpMessage() && !Gfx->Done) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Gfx->SwapFrame();
    std::printf("full screen: %dx%d, the field shown at %dx%d\n", Gfx->ClientWidth, Gfx->ClientHeight,
                Gfx->View().W, Gfx->View().H);
  }
  Gfx->SetPacing(false);  // a frame's cost is what is weighed here, not the game's pace
  Gfx->BuildFont();
  std::unique_ptr<VxGfx>& ref = Gfx;
  GfxRef = &ref;
  LoadGame();
  NewGame();
  MakeExplosions();
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("%-9s %6s %22s %22s %7s %7s\n", "view", "tanks", "game median/p95 ms",
              "baseline median/p95 ms", "ratio", "frames");
  const std::vector<View> views = g_scaled ? std::vector<View>{View::Full} : std::vector<View>{View::Full, tinyView};
  for (const View view : views) {
    for (const int tanks : {1, 10, 50, 200, 1000}) {
      const std::vector<TankPose> poses = PlaceTanks(tanks);
      SetUpScene(poses);
      // EndOverlay's return to perspective resets the viewport, so it is narrowed before each frame.
      const auto narrow = [&] {
        glDisable(GL_SCISSOR_TEST);
        if (view == View::Viewport) glViewport(0, 0, 1, 1);
        if (view == View::Scissor) {
          glScissor(0, 0, 1, 1);
          glEnable(GL_SCISSOR_TEST);
        }
      };
      const auto [game, bare] = MeasurePair(
          [&] {
            narrow();
            GameFrame(poses);
          },
          [&] {
            SetUpScene(poses);
            narrow();
            BaselineFrame();
          });
      std::printf("%-9s %6d %10.2f / %-9.2f %10.2f / %-9.2f %7.3f %7zu\n", ViewName(view), tanks,
                  game.median, game.p95, bare.median, bare.p95, game.median / bare.median,
                  game.frames);
      if (bare.drift > 0.2) {
        std::printf("  warning: the machine's speed drifted by %.0f%% during the baseline's frames\n",
                    bare.drift * 100);
      }
      std::fflush(stdout);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  ReleaseGame();
  Gfx->KillFont();
  Gfx.reset();
  return 0;
}
