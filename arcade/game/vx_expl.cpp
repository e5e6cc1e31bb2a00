// vx_expl.cpp - VxExpl and VxExplList: starting, drawing and ending explosions.
#include "vx_expl.h"

#include <utility>

#include "vx_motion.h"
#include "vx_utils.h"

namespace {

// Removes from `items` every element for which `step` returns false, calling `step` exactly once
// for each element present at the start. A removed element's place is taken by the last one,
// which has not been stepped yet, so the index stays put for it; order carries no meaning.
template <typename T, typename Step>
void StepAndCompact(std::vector<T>& items, Step step) {
  std::size_t i = 0;
  while (i < items.size()) {
    if (step(items[i])) {
      ++i;
      continue;
    }
    if (i + 1 < items.size()) items[i] = std::move(items.back());
    items.pop_back();
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// VxExpl
// ---------------------------------------------------------------------------------------------

namespace {
// A new particle within `spread` pixels of (x, y) on each axis (random(2 spread) - spread),
// at full life and a random angle; the draws come in the order X, Y, angle.
Particle Scattered(float x, float y, std::int32_t spread, float rate) {
  Particle p;
  p.Life = 100;
  p.Rate = rate;
  p.X = x + static_cast<float>(Random(2 * spread) - spread);
  p.Y = y + static_cast<float>(Random(2 * spread) - spread);
  p.Angle = static_cast<float>(Random(360));
  return p;
}
}  // namespace

void VxExpl::Start(std::int32_t n, float x, float y, float rate) {
  OriginX = x;
  OriginY = y;
  Fire.clear();
  Smoke.clear();
  for (std::int32_t i = 0; i < n; ++i) Fire.push_back(Scattered(x, y, 30, rate));
  for (std::int32_t i = 0; i < 2 * n; ++i) Smoke.push_back(Scattered(x, y, 5, rate));
}

bool VxExpl::Draw() {
  if (Fire.empty() || Smoke.empty()) return false;
  const float dt = static_cast<float>(GfxRef.FrameRate() / 1000.0);

  // Smoke: ordinary transparency, half opaque at most; drifts away from the origin on each axis
  // and fades with the frame-rate reading.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, SmokeTexture);
  StepAndCompact(Smoke, [&](Particle& p) {
    glPushMatrix();
    glColor4f(1, 1, 1, static_cast<float>(p.Life / 2.0 / 100));
    glTranslatef(p.X, p.Y, 0);
    glRotatef(p.Angle, 0, 0, 1);
    const double s = (130 - static_cast<double>(p.Life)) / 60;
    glScaled(s, s, 0);
    glCallList(Quad);
    glPopMatrix();
    const double drift = static_cast<double>(p.Rate) * dt * 3;
    p.X = static_cast<float>(p.X < OriginX ? p.X - drift : p.X + drift);
    p.Y = static_cast<float>(p.Y < OriginY ? p.Y - drift : p.Y + drift);
    p.Life = static_cast<float>(p.Life - static_cast<double>(dt) * 7 * p.Rate);
    p.Angle = static_cast<float>(p.Angle + Random());
    return Nearest(p.Life) > 0;
  });

  // Fire: additive, burns down one life per drawn frame whatever the frame rate; does not move.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, FireTexture);
  StepAndCompact(Fire, [&](Particle& p) {
    glPushMatrix();
    glColor4f(1, 1, 1, static_cast<float>(p.Life / 100.0));
    glTranslatef(p.X, p.Y, 0);
    glRotatef(p.Angle, 0, 0, 1);
    const double s = (150 - static_cast<double>(p.Life)) / 70;
    glScaled(s, s, 0);
    glCallList(Quad);
    glPopMatrix();
    p.Life = p.Life - p.Rate;
    p.Angle = static_cast<float>(p.Angle + Random());
    return !(p.Life < 0);
  });
  return true;
}

// ---------------------------------------------------------------------------------------------
// VxExplList
// ---------------------------------------------------------------------------------------------

VxExplList::VxExplList(VxGfx& gfx, std::string_view fireArt, std::string_view smokeArt) : GfxRef(gfx) {
  LoadArt(fireArt, FireTexture);
  LoadArt(smokeArt, SmokeTexture);
  Quad.Reset(glGenLists(1));
  glNewList(Quad.Name, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2d(0, 0);
  glVertex2f(-32, -32);
  glTexCoord2d(0, 1);
  glVertex2f(-32, 32);
  glTexCoord2d(1, 1);
  glVertex2f(32, 32);
  glTexCoord2d(1, 0);
  glVertex2f(32, -32);
  glEnd();
  glEndList();
}

void VxExplList::Add(std::int32_t n, float x, float y, float rate) {
  Items.push_back(std::make_unique<VxExpl>(GfxRef, FireTexture.Name, SmokeTexture.Name, Quad.Name));
  ++Count;
  Items.back()->Start(n, x, y, rate);
}

void VxExplList::DrawAll() {
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  StepAndCompact(Items, [](std::unique_ptr<VxExpl>& explosion) { return explosion->Draw(); });
  Count = static_cast<std::int32_t>(Items.size());
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

void VxExplList::Clear() {
  Items.clear();
  Count = 0;
}
