// emplacement.cpp - the player's gun pit, in the four layers the game stacks.
//
// Base (64 x 64) and hub (44 x 44) stay still, so they are lit from the upper left like
// the ground. Ring (44 x 44) and gun (64 x 64) turn with the aim: the ring is lit from
// straight above (bevels alike on every side), so turning it swings no highlight round;
// the gun is a slim cylinder, whose glint along its length reads right at any angle.
#include <cmath>

#include "kit.h"
#include "noise.h"
#include "pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;
// A light from straight above: every edge gets the same rim, whatever the rotation.
constexpr Vec2 kNoDirection{0.0f, 0.0f};

}  // namespace

// Concrete pad ringed by a wall of sandbags.
Canvas PaintEmplacementBase() {
  Canvas canvas(64, 64);
  const Vec2 c{32.0f, 32.0f};
  DropShadow(canvas, Circle(c, 27.5f), {0.8f, 1.2f}, 1, 0.6f);

  const Perlin stains(3101);
  Part(canvas, Circle(c, 27.0f), [&](Vec2 p) {
    const float n = stains.Fbm(p.x / 6.0f, p.y / 6.0f, 3);
    Color col = Shade(kConcrete, 0.85f + 0.1f * n);
    // Expansion joints in a cross.
    if (std::fabs(p.x - c.x) < 0.5f || std::fabs(p.y - c.y) < 0.5f) col = Shade(col, 0.6f);
    return col;
  }, {2.0f, 0.4f, 0.4f});

  // Sandbags: two courses, the upper one offset by half a bag, each bag a plump pillow
  // laid along the ring with a seam down its middle and its tied end tucked under.
  Random random(3102);
  const Perlin weave(3103);
  auto bagRing = [&](float radius, int count, float phase, float thickness, float shade) {
    for (int k = 0; k < count; ++k) {
      const float a = phase + static_cast<float>(k) * 2.0f * kPi / static_cast<float>(count);
      const Vec2 at = Polar(c, radius, a);
      const float length = radius * 2.0f * kPi / static_cast<float>(count) * 0.62f;
      const Shape bag = RoundedRect(at, {length, thickness}, thickness * 0.95f, a + kPi / 2);
      const float tone = shade * random.Uniform(0.9f, 1.08f);
      Part(canvas, bag, [&, tone](Vec2 p) {
        return Shade(kSandbag, tone * (1.0f + 0.07f * weave(p.x / 1.2f, p.y / 1.2f)));
      }, {thickness * 1.2f, 0.75f, 0.55f});
      const Vec2 along = Rotate({1.0f, 0.0f}, a + kPi / 2);
      Seam(canvas, at - along * (length * 0.55f), at + along * (length * 0.55f), 0.25f);
    }
  };
  bagRing(25.5f, 14, 0.0f, 3.3f, 0.88f);
  bagRing(23.8f, 12, kPi / 12.0f, 3.2f, 1.0f);
  return canvas;
}

// The turning ring: a bolted steel turntable with a curved gun shield at the front and
// two ammunition boxes at the back.
Canvas PaintEmplacementRing() {
  Canvas canvas(44, 44);
  const Vec2 c{22.0f, 22.0f};
  const PartStyle round{2.5f, 0.35f, 0.5f, kNoDirection};
  DropShadow(canvas, Circle(c, 19.5f), {0.0f, 0.0f}, 1, 0.5f);
  Part(canvas, Circle(c, 19.5f), Shade(kGunSteel, 1.05f), round);
  // A raised rim: brighter on its crest all round.
  Fill(canvas, Ring(c, 16.4f, 19.0f), [=](Vec2 p, float) {
    const float t = std::fabs(Length(p - c) - 17.7f) / 1.3f;
    return Shade(kGunSteel, 1.25f - 0.4f * t);
  });
  for (int k = 0; k < 16; ++k) {
    Bolt(canvas, Polar(c, 17.7f, static_cast<float>(k) * 2.0f * kPi / 16.0f), 0.75f, kBareSteel);
  }
  // Floor plate with a tread pattern.
  Fill(canvas, Circle(c, 15.8f), [=](Vec2 p, float) {
    const Vec2 q = p - c;
    const float diamond = std::fabs(std::fmod(q.x + q.y + 100.0f, 3.0f) - 1.5f) + std::fabs(std::fmod(q.x - q.y + 100.0f, 3.0f) - 1.5f);
    return Shade(kGunSteel, diamond < 0.8f ? 1.12f : 0.9f);
  });

  // Ammunition boxes at the rear.
  for (float side : {-1.0f, 1.0f}) {
    const Shape box = RoundedRect({9.5f, 22.0f + side * 6.0f}, {3.5f, 4.5f}, 0.8f);
    DropShadow(canvas, box, {0.0f, 0.0f}, 1, 0.5f, false);
    Part(canvas, box, kOlive, {1.5f, 0.4f, 0.5f, kNoDirection});
    Fill(canvas, Segment({7.5f, 22.0f + side * 6.0f}, {11.5f, 22.0f + side * 6.0f}, 0.8f), Rgb(0.85f, 0.80f, 0.45f));
  }
  // The gun shield: an armoured arc in front of the gun, with a slot for the barrel.
  const Shape arc = Intersect(Ring(c, 13.5f, 19.0f), Polygon({c, Polar(c, 30.0f, -1.0f), Polar(c, 30.0f, 1.0f)}));
  const Shape shield = Offset(Offset(arc, -1.5f), 1.5f);
  DropShadow(canvas, shield, {0.0f, 0.0f}, 1, 0.7f, false);
  Part(canvas, shield, kOlive, {2.5f, 0.6f, 0.55f, kNoDirection});
  Seam(canvas, Polar(c, 16.3f, -0.75f), Polar(c, 16.3f, -0.25f), 0.35f);
  Seam(canvas, Polar(c, 16.3f, 0.25f), Polar(c, 16.3f, 0.75f), 0.35f);
  return canvas;
}

// The commander's cupola over the pivot: does not turn, lit from the upper left.
Canvas PaintEmplacementHub() {
  Canvas canvas(44, 44);
  const Vec2 c{22.0f, 22.0f};
  const Shape base = Circle(c, 9.5f);
  DropShadow(canvas, base, {1.5f, 2.0f}, 2, 0.6f);
  Part(canvas, base, Shade(kGunSteel, 1.1f), {2.5f, 0.8f, 0.5f});
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 2.0f * kPi / 8.0f + kPi / 8.0f;
    const Vec2 at = Polar(c, 8.0f, a);
    Fill(canvas, RoundedRect(at, {0.9f, 1.8f}, 0.4f, a), Rgb(0.08f, 0.10f, 0.12f));
    Fill(canvas, RoundedRect(at + Vec2{-0.2f, -0.2f}, {0.35f, 1.0f}, 0.3f, a), Rgb(0.5f, 0.62f, 0.66f, 0.7f));
  }
  const Shape lid = Circle(c, 6.0f);
  Fill(canvas, lid, [=](Vec2 p, float d) {
    const Color col = Shade(kGunSteel, 1.05f + 0.5f * Dome(p, c, 6.0f));
    return Shade(col, 1.0f - 0.5f * SmoothStep(-1.0f, 0.0f, d));
  });
  Fill(canvas, RoundedRect(c + Vec2{-4.8f, 0.0f}, {1.0f, 2.8f}, 0.5f), Rgb(0.14f, 0.15f, 0.15f));
  Fill(canvas, Segment(c + Vec2{1.5f, -1.8f}, c + Vec2{1.5f, 1.8f}, 1.0f), Rgb(0.80f, 0.78f, 0.68f));
  Bolt(canvas, c + Vec2{-1.5f, -2.0f}, 0.6f, kBareSteel);
  return canvas;
}

// The gun: recoil sleeve from the cupola's edge, barrel and a slotted muzzle brake at
// the right edge of the picture.
Canvas PaintEmplacementGun() {
  Canvas canvas(64, 64);
  constexpr float y = 32.0f;
  DropShadow(canvas, RoundedRect({48.0f, y}, {12.0f, 2.8f}, 2.0f), {1.5f, 2.0f}, 1, 0.45f);
  Tube(canvas, 37.0f, 48.0f, y, 3.6f, kGunSteel);
  Tube(canvas, 46.0f, 59.0f, y, 2.3f, kGunSteel);
  Tube(canvas, 54.5f, 61.0f, y, 3.3f, Shade(kGunSteel, 0.85f));
  for (float x : {56.5f, 59.0f}) {
    Fill(canvas, Segment({x, y - 3.0f}, {x, y + 3.0f}, 0.8f), Rgb(0.04f, 0.04f, 0.04f, 0.85f));
  }
  // Clamp bands on the recoil sleeve.
  for (float x : {40.0f, 45.0f}) {
    Fill(canvas, Segment({x, y - 3.4f}, {x, y + 3.4f}, 0.8f), Rgb(0.08f, 0.09f, 0.09f, 0.6f));
  }
  return canvas;
}

}  // namespace art
