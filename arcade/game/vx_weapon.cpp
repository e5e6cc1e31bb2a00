// vx_weapon.cpp - VxWeapon and VxWeaponList: flight, detonation and blast of the fireballs.
#include <GL/gl.h>

#include "vx_collision.h"
#include "vx_expl.h"
#include "vx_monst.h"
#include "vx_motion.h"
#include "vx_player.h"
#include "vx_state.h"
#include "vx_weapon.h"

// ---------------------------------------------------------------------------------------------
// VxWeapon
// ---------------------------------------------------------------------------------------------

void VxWeapon::Launch(float startX, float startY, float targetX, float targetY) {
  X = startX;
  Y = startY;
  TargetX = targetX;
  TargetY = targetY;
  Speed = 20;
  InFlight = true;
}

namespace {

// Whether the blast reaches something of radius `radius` whose centre lies (dx, dy) from the
// burst, and the damage it takes there: radius + 64 minus the approximate distance (96 - d for
// the player and the tanks).
bool BlastReaches(double dx, double dy, std::int32_t radius, double& damage) {
  const std::int32_t d = ApproxDistance(NearestInt32(dx), NearestInt32(dy));
  const float limit = static_cast<float>(radius + 64);
  damage = static_cast<double>(limit) - d;
  return d < limit;
}

}  // namespace

void VxWeapon::Update() {
  // The step grows with the frame-rate reading: faster drawing means faster fireballs.
  const float step = static_cast<float>(static_cast<double>(GfxRef.FrameRate()) * Speed / 1000);

  if (Arrived(step / 2, TargetX, X) && Arrived(step / 2, TargetY, Y)) {
    InFlight = false;
    Explosions->Add(5, X, static_cast<float>(GfxRef.Height - static_cast<double>(Y)), 1.0f);

    double damage = 0;
    if (BlastReaches(static_cast<double>(X) - Player->X, static_cast<double>(Y) - Player->Y,
                     Player->Radius, damage)) {
      Player->Health = static_cast<float>(Player->Health - damage);
    }
    // Tanks added by a kill in this loop are not tested by it; the list's vector may grow, but
    // each tank is its own allocation, so `m` stays valid across Add.
    const std::int32_t count = Monsters->Count;
    for (std::int32_t i = 0; i < count; ++i) {
      VxMonst& m = *Monsters->Items[static_cast<std::size_t>(i)];
      if (BlastReaches(static_cast<double>(X) - m.X, static_cast<double>(Y) - m.Y, m.Radius, damage)) {
        m.Health = static_cast<float>(m.Health - damage);
      }
      // Hit or not: a tank left without health is re-placed at an edge, brings one more tank
      // and scores one point.
      if (!(m.Health > 0)) {
        m.Respawn();
        Monsters->Add();
        ++Score;
      }
    }
  }

  // Detonated or not, one step toward the target, direction recomputed from here: the path bends.
  const float a = AngleTo(X, Y, TargetX, TargetY);
  MoveAlong(X, Y, step, a);
  Spin = static_cast<float>(Spin + 2 * static_cast<double>(step));
}

// ---------------------------------------------------------------------------------------------
// VxWeaponList
// ---------------------------------------------------------------------------------------------

void VxWeaponList::Load() {
  LoadArt("data\\fireball.tga", Texture);
  Quad.Reset(CompileQuad(8));
}

VxWeapon& VxWeaponList::FreeSlot() {
  for (const auto& fireball : Items) {
    if (!fireball->InFlight) return *fireball;
  }
  Items.push_back(std::make_unique<VxWeapon>(GfxRef));
  ++Count;
  return *Items.back();
}

void VxWeaponList::DrawAll() {
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: fire brightens what lies under it
  glEnable(GL_BLEND);
  for (std::int32_t i = 0; i < Count; ++i) {
    VxWeapon& f = *Items[static_cast<std::size_t>(i)];
    if (!f.InFlight) continue;
    f.Update();
    // A fireball that detonated in this update is still drawn once, at its moved position.
    glPushMatrix();
    glTranslatef(f.X, static_cast<float>(GfxRef.Height - static_cast<double>(f.Y)), 0);
    glRotatef(f.Spin, 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, Texture.Name);
    glCallList(Quad.Name);
    glPopMatrix();
  }
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}
