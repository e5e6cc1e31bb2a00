// The moving objects one update at a time, at a frame-rate reading the test sets: a tank's
// steering, a fireball's flight to its burst, and the drift and fade of the smoke read back
// from the frame buffer.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "game_fixture.h"
#include "textures.h"
#include "vx_expl.h"
#include "vx_game.h"
#include "vx_monst.h"
#include "vx_motion.h"
#include "vx_player.h"
#include "vx_state.h"
#include "vx_utils.h"
#include "vx_weapon.h"

namespace {

using GameObjects = GameTest;

// Where MoveAlong takes (x, y) by `step` along `degrees`: the game turns degrees into radians
// with pi/200, and its y grows downward.
std::pair<double, double> Moved(double x, double y, double step, double degrees) {
  const double theta = degrees * std::numbers::pi / 200;
  return {x + std::cos(theta) * step, y - std::sin(theta) * step};
}

// -- Tank steering -------------------------------------------------------------------------------
// One tank at (200, 200), far from the player at (400, 300). From there the waypoint (300, 200)
// lies at 0 degrees and (300, 100) at 45.0228 (3.14 for pi).
TEST_F(GameObjects, ATanksSteeringFollowsItsModeHeadingAndTheReading) {
  LoadGame();
  constexpr double Diagonal = 45.0228;
  struct Row {
    const char* what;
    MonsterMode mode;
    float heading, x, y, waypointX, waypointY;
    std::uint32_t reading;
    float speed;
    MonsterMode modeAfter;
    double headingAfter, xAfter, yAfter;
  };
  const auto [driveX, driveY] = Moved(200, 200, 0.6, Diagonal);
  const Row rows[] = {
      // nearest(0.4 - 0) is 0: the hull points at the waypoint, the tank will drive (next frame).
      {"aligned", Turning, 0.4f, 200, 200, 300, 200, 60, 10, Driving, 0.4, 200, 200},
      // Heading below |a|: the step's sign flips and the hull turns up toward it by 0.6.
      {"turns up", Turning, 10, 200, 200, 300, 100, 60, 10, Turning, 10.6, 200, 200},
      {"turns down", Turning, 100, 200, 200, 300, 100, 60, 10, Turning, 99.4, 200, 200},
      // A step of 1.4 (reading 100, speed 14) past 0 wraps to just under 360.
      {"wraps past 0", Turning, 1, 200, 200, 300, 200, 100, 14, Turning, 359.6, 200, 200},
      // At a reading of 0 the step is 0: a turning tank neither turns nor moves.
      {"reading 0", Turning, 10, 200, 200, 300, 100, 0, 10, Turning, 10, 200, 200},
      // Driving within 2 degrees of a: the hull takes a, the tank moves 0.6 along a.
      {"drives", Driving, 45, 200, 200, 300, 100, 60, 10, Driving, Diagonal, driveX, driveY},
      // Driving with the hull far off: the hull stays, the tank still moves along a.
      {"slides", Driving, 100, 200, 200, 300, 100, 60, 10, Driving, 100, driveX, driveY},
  };
  VxMonst& tank = *Monsters->Items[0];
  for (const Row& row : rows) {
    SetFrameRate(row.reading);
    tank.Mode = row.mode;
    tank.Heading = row.heading;
    tank.X = row.x;
    tank.Y = row.y;
    tank.WaypointX = row.waypointX;
    tank.WaypointY = row.waypointY;
    tank.Speed = row.speed;
    gfx().BeginOverlay();
    Monsters->UpdateAndDraw(0);
    gfx().EndOverlay();
    EXPECT_EQ(tank.Mode, row.modeAfter) << row.what;
    EXPECT_NEAR(tank.Heading, row.headingAfter, 1e-4) << row.what;
    EXPECT_NEAR(tank.X, row.xAfter, 1e-4) << row.what;
    EXPECT_NEAR(tank.Y, row.yAfter, 1e-4) << row.what;
    EXPECT_EQ(tank.WaypointX, row.waypointX) << row.what;  // no new waypoint on the way
    EXPECT_FLOAT_EQ(Player->Health, 100) << row.what;
  }
}

TEST_F(GameObjects, ATankOnItsWaypointDrawsANewOneAndASpeedAndTurnsTowardIt) {
  LoadGame();
  SetFrameRate(0);
  VxMonst& tank = *Monsters->Items[0];
  tank.Mode = Driving;
  tank.Heading = 300;  // far from any direction to a waypoint: it will have to turn
  tank.X = 300.3f;     // nearest (300, 200): on the waypoint
  tank.Y = 199.6f;
  tank.WaypointX = 300;
  tank.WaypointY = 200;
  Randomize(2024);
  const float x = static_cast<float>(Random(800));
  const float y = static_cast<float>(Random(600));
  const float speed = static_cast<float>(Random(10) + 5);
  Randomize(2024);
  gfx().BeginOverlay();
  Monsters->UpdateAndDraw(0);
  gfx().EndOverlay();
  EXPECT_EQ(tank.WaypointX, x);
  EXPECT_EQ(tank.WaypointY, y);
  EXPECT_EQ(tank.Speed, speed);
  EXPECT_EQ(tank.Mode, Turning);
  EXPECT_EQ(tank.Heading, 300);
  EXPECT_EQ(tank.X, 300.3f);  // a turning tank stands still
  EXPECT_EQ(tank.Y, 199.6f);
}

// -- Fireball flight -------------------------------------------------------------------------------
// At a reading of 60 a fireball steps 1.2 pixels and spins 2.4 degrees per drawn frame. Straight
// along x from 400 it is checked at 400 + 1.2 k before each step and bursts at the first check
// that lands within the arrival test of 460 (x = 460, the 51st frame). A diagonal course bends
// (degrees taken as grads) and comes in some 2 per cent longer than the straight line, bursting
// within about a pixel of the target. Either way the burst shows where the fireball was checked,
// the fireball is drawn once more a step on, and the next launch reuses its slot.
TEST_F(GameObjects, AFireballAtReadingSixtyFliesToItsTargetAndBursts) {
  LoadGame();
  SetFrameRate(60);
  Monsters->Items[0]->X = -500;  // out of every blast's reach
  struct Row {
    const char* what;
    float targetX, targetY;
    int minFrames, maxFrames;
  };
  const double diagonal = std::hypot(60.0, 60.0) / 1.2;  // 70.7 frames on the straight line
  const Row rows[] = {
      {"straight", 460, 300, 51, 51},
      {"diagonal", 460, 240, static_cast<int>(diagonal), static_cast<int>(diagonal * 1.04) + 1},
  };
  float spin = 0;
  for (const Row& row : rows) {
    Explosions->Clear();
    VxWeapon& fireball = Fireballs->FreeSlot();
    EXPECT_EQ(&fireball, Fireballs->Items[0].get()) << row.what << ": the idle slot is reused";
    EXPECT_EQ(Fireballs->Count, 1);
    EXPECT_EQ(fireball.Spin, spin) << row.what << ": a launch keeps the spin";
    fireball.Launch(400, 300, row.targetX, row.targetY);
    int frames = 0;
    float lastX = 0, lastY = 0;
    while (fireball.InFlight && frames < 200) {
      lastX = fireball.X;
      lastY = fireball.Y;
      gfx().BeginOverlay();
      Fireballs->DrawAll();
      gfx().EndOverlay();
      ++frames;
    }
    EXPECT_GE(frames, row.minFrames) << row.what;
    EXPECT_LE(frames, row.maxFrames) << row.what;
    ASSERT_EQ(Explosions->Count, 1) << row.what;
    const VxExpl& burst = *Explosions->Items[0];
    EXPECT_EQ(burst.OriginX, lastX) << row.what;
    EXPECT_EQ(burst.OriginY, 600 - lastY) << row.what;  // overlay y, from the bottom
    EXPECT_LE(std::hypot(lastX - row.targetX, lastY - row.targetY), 1.1) << row.what;
    if (row.targetY == 300) {
      EXPECT_NEAR(lastX, 460, 1e-3);
    }
    // The bursting update still takes its step, toward the target from where it was checked.
    EXPECT_NEAR(std::hypot(fireball.X - lastX, fireball.Y - lastY), 1.2, 1e-3) << row.what;
    spin += 2.4f * static_cast<float>(frames);
    EXPECT_NEAR(fireball.Spin, spin, 1e-3) << row.what;
    spin = fireball.Spin;
  }
}

// -- Smoke drift and fade ------------------------------------------------------------------------
// A lit square's size, brightness and centre, read back from a black frame.
struct Blot {
  int area = 0;
  int peak = 0;  // brightest red value
  double centreX = 0, centreY = 0;
};

Blot ReadBlot(int left, int bottom, int size) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(size * size * 3));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(left, bottom, size, size, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  Blot blot;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int red = rgb[static_cast<std::size_t>((y * size + x) * 3)];
      if (red == 0) continue;
      ++blot.area;
      blot.peak = std::max(blot.peak, red);
      blot.centreX += left + x + 0.5;
      blot.centreY += bottom + y + 0.5;
    }
  }
  if (blot.area > 0) {
    blot.centreX /= blot.area;
    blot.centreY /= blot.area;
  }
  return blot;
}

// Two smoke particles on either side of their explosion's centre, drawn with a plain white
// texture so that what lands on the screen shows the particle's scale and alpha directly: at a
// reading of 60 each frame moves them 0.18 pixels away from the centre on both axes and takes
// 0.42 of their life; the square drawn is 64 (130 - life) / 60 pixels wide and life / 200 opaque.
TEST_F(GameObjects, SmokeDriftsAwayFromTheCentreSwellsAndFades) {
  LoadGame();
  SetFrameRate(60);
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  const GLuint texture = CreateTexture(4, 4, GL_RGBA, white.data());
  VxExpl smoke(gfx(), texture, texture, Explosions->Quad.Name);
  smoke.OriginX = 400;
  smoke.OriginY = 300;
  smoke.Smoke = {Particle{100, 1, 500, 400, 0}, Particle{100, 1, 300, 200, 0}};
  smoke.Fire = {Particle{100, 1, -1000, -1000, 0}};  // off screen: an explosion needs its fire

  const auto frame = [&] {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    gfx().BeginOverlay();
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    EXPECT_TRUE(smoke.Draw());
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    gfx().EndOverlay();
  };
  for (int step = 0; step < 4; ++step) frame();

  // Four steps: 0.72 pixels outward, life 98.32.
  const double life = 100 - 4 * 0.42;
  ASSERT_EQ(smoke.Smoke.size(), 2u);
  const Particle& upper = smoke.Smoke[0];
  const Particle& lower = smoke.Smoke[1];
  EXPECT_NEAR(upper.X, 500.72, 1e-3);
  EXPECT_NEAR(upper.Y, 400.72, 1e-3);
  EXPECT_NEAR(lower.X, 299.28, 1e-3);
  EXPECT_NEAR(lower.Y, 199.28, 1e-3);
  EXPECT_NEAR(upper.Life, life, 1e-3);
  // Each step turns a particle by a random fraction of a degree.
  EXPECT_GE(upper.Angle, 0);
  EXPECT_LT(upper.Angle, 4);

  // The fifth frame, as drawn.
  frame();
  const double side = 64 * (130 - life) / 60;  // 33.8 pixels
  const int opaque = static_cast<int>(std::lround(255 * life / 200));
  const struct {
    const char* what;
    Blot blot;
    double x, y;
  } drawn[] = {{"upper", ReadBlot(450, 350, 100), 500.72, 400.72},
               {"lower", ReadBlot(250, 150, 100), 299.28, 199.28}};
  for (const auto& d : drawn) {
    EXPECT_NEAR(d.blot.area, side * side, 2 * 4 * side) << d.what;  // within a pixel all round
    EXPECT_NEAR(d.blot.peak, opaque, 2) << d.what;
    EXPECT_NEAR(d.blot.centreX, d.x, 0.6) << d.what;
    EXPECT_NEAR(d.blot.centreY, d.y, 0.6) << d.what;
  }
  glDeleteTextures(1, &texture);
}

}  // namespace
