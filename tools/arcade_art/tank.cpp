// tank.cpp - the enemy tank, in four layers the game stacks and turns separately.
//
// Every layer is 128 x 128 with the tank's centre at the picture's centre and its nose
// toward +x. The hull turns with the heading; turret and gun turn toward the player;
// the commander's cupola does not turn at all, so it is round and lit from the upper
// left like the ground. The gun is drawn over the cupola, so it starts at the mantlet.
#include <cmath>
#include <memory>

#include "kit.h"
#include "noise.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int kSize = 128;
constexpr Vec2 kCentre{64.0f, 64.0f};
constexpr float kPi = 3.14159265f;

// Hull layout (picture pixels).
constexpr float kRear = 17.0f;
constexpr float kFront = 111.0f;
constexpr float kHullHalfWidth = 20.0f;
constexpr float kTrackOffset = 25.0f;  // track centre line from the hull's axis
constexpr float kTrackHalfWidth = 8.5f;
constexpr float kTrackRear = 13.0f;
constexpr float kTrackFront = 115.0f;

// Two-tone camouflage: olive with brown and dark green blotches from thresholded noise.
Pattern Camouflage(std::uint64_t seed) {
  auto blotch = std::make_shared<Perlin>(seed);
  auto grain = std::make_shared<Perlin>(seed + 1);
  return [blotch, grain](Vec2 p) {
    const float n = blotch->Fbm(p.x / 16.0f, p.y / 16.0f, 3);
    const float m = blotch->Fbm(p.x / 13.0f + 40.0f, p.y / 13.0f, 3);
    Color c = kOlive;
    c = Mix(c, kCamoBrown, SmoothStep(0.28f, 0.36f, n) * 0.85f);
    c = Mix(c, kOliveDark, SmoothStep(0.30f, 0.38f, m) * 0.8f);
    // Weathering: faint grime and dust speckle.
    return Shade(c, 1.0f + 0.06f * (*grain)(p.x / 2.5f, p.y / 2.5f));
  };
}

Shape HullShape() {
  // Chamfered front (the glacis) and slightly cut rear corners, rounded a little.
  const float r = 1.5f;
  return Offset(Polygon({{kRear + r, kCentre.y - kHullHalfWidth + 2.5f + r},
                         {kRear + 3.0f + r, kCentre.y - kHullHalfWidth + r},
                         {kFront - 10.0f - r, kCentre.y - kHullHalfWidth + r},
                         {kFront - r, kCentre.y - 11.0f},
                         {kFront - r, kCentre.y + 11.0f},
                         {kFront - 10.0f - r, kCentre.y + kHullHalfWidth - r},
                         {kRear + 3.0f + r, kCentre.y + kHullHalfWidth - r},
                         {kRear + r, kCentre.y + kHullHalfWidth - 2.5f - r}}),
                r);
}

Shape TrackShape(float side) {
  const Vec2 c{(kTrackRear + kTrackFront) / 2, kCentre.y + side * kTrackOffset};
  return RoundedRect(c, {(kTrackFront - kTrackRear) / 2, kTrackHalfWidth}, 4.5f);
}

// A track seen from above: steel links across the run, each with a raised cleat, dark
// gaps between links, and the centre guide horns in a row down the middle.
void PaintTrack(Canvas& canvas, float side) {
  const Shape track = TrackShape(side);
  const float cy = kCentre.y + side * kTrackOffset;
  constexpr float pitch = 4.0f;
  Part(canvas, track, [=](Vec2 p) {
    const float phase = std::fmod(p.x - kTrackRear + 100.0f * pitch, pitch) / pitch;
    const float across = std::fabs(p.y - cy) / kTrackHalfWidth;
    Color c = kTrackSteel;
    // The cleat: a raised bar across each link, worn bright on top.
    const float cleat = SmoothStep(0.15f, 0.3f, phase) * (1.0f - SmoothStep(0.55f, 0.7f, phase));
    c = Mix(c, Rgb(0.42f, 0.41f, 0.38f), cleat * 0.75f * (1.0f - SmoothStep(0.75f, 1.0f, across)));
    // Gap between links.
    c = Shade(c, 1.0f - 0.55f * (1.0f - SmoothStep(0.0f, 0.12f, phase)) - 0.55f * SmoothStep(0.88f, 1.0f, phase));
    // Guide horns down the middle, every other link.
    if (across < 0.16f && std::fmod(std::floor((p.x - kTrackRear) / pitch), 2.0f) == 0.0f) c = Shade(c, 1.35f);
    // Mud caked on the outer edge.
    c = Mix(c, Rgb(0.36f, 0.30f, 0.22f), SmoothStep(0.7f, 1.0f, across) * 0.5f);
    return c;
  }, {2.5f, 0.5f, 0.6f});
  // The sprocket and idler ends of the run are rounder and catch more shade.
  for (float x : {kTrackRear + 4.5f, kTrackFront - 4.5f}) {
    Fill(canvas, Circle({x, cy}, kTrackHalfWidth - 1.0f), Rgb(0, 0, 0, 0.18f));
  }
}

void PaintHullBody(Canvas& canvas) {
  const Shape hull = HullShape();
  const Pattern camo = Camouflage(900);
  // The glacis slopes down toward the nose and faces away from the light: darker.
  Part(canvas, hull, [&](Vec2 p) {
    const float glacis = SmoothStep(kFront - 13.0f, kFront - 11.0f, p.x);
    return Shade(camo(p), 1.0f - 0.18f * glacis);
  }, {3.5f, 0.55f, 0.5f});

  // Track guards: the hull's sponsons reach over the inner part of each track.
  for (float side : {-1.0f, 1.0f}) {
    const float y = kCentre.y + side * (kHullHalfWidth + 2.5f);
    Part(canvas, RoundedRect({(kRear + kFront) / 2 - 2.0f, y}, {(kFront - kRear) / 2 - 6.0f, 2.6f}, 1.0f), camo,
         {1.5f, 0.5f, 0.5f});
    // Stowage boxes and a spare track link bolted to the guards.
    Part(canvas, RoundedRect({48.0f, y + side * 1.0f}, {6.0f, 2.5f}, 0.8f), Shade(kOliveDark, 1.1f), {1.2f, 0.6f, 0.5f});
    Part(canvas, RoundedRect({86.0f, y + side * 1.0f}, {4.0f, 2.5f}, 0.8f), Shade(kOliveDark, 1.05f), {1.2f, 0.6f, 0.5f});
  }

  // Glacis break and engine deck joint.
  Seam(canvas, {kFront - 11.5f, kCentre.y - kHullHalfWidth + 1.5f}, {kFront - 11.5f, kCentre.y + kHullHalfWidth - 1.5f});
  Seam(canvas, {44.0f, kCentre.y - kHullHalfWidth + 1.5f}, {44.0f, kCentre.y + kHullHalfWidth - 1.5f});

  // Engine deck: two louvred grilles with dark gaps and a bolted frame.
  for (float side : {-1.0f, 1.0f}) {
    const float cy = kCentre.y + side * 8.0f;
    const Shape grille = RoundedRect({31.0f, cy}, {10.0f, 6.0f}, 1.0f);
    Fill(canvas, grille, [&](Vec2 p, float) {
      const float slat = std::fmod(p.x + 100.0f, 2.5f) / 2.5f;
      return Shade(kOliveDark, slat < 0.45f ? 0.35f : 1.05f);
    });
    Outline(canvas, grille, 0.8f, Rgb(0.08f, 0.08f, 0.05f, 0.7f));
  }
  // Exhausts at the rear corners, sooty.
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 pipe{kRear + 2.5f, kCentre.y + side * 14.0f};
    Fill(canvas, Circle(pipe + Vec2{-3.0f, 0.0f}, 5.0f), Rgb(0.05f, 0.05f, 0.04f, 0.3f));
    Part(canvas, Circle(pipe, 2.6f), kGunSteel, {1.5f, 0.6f, 0.5f});
    Fill(canvas, Circle(pipe, 1.3f), Rgb(0.04f, 0.04f, 0.04f));
  }
  // Driver's hatch and vision block, front left; a headlight on each front corner.
  Part(canvas, RoundedRect({96.0f, kCentre.y - 10.0f}, {4.0f, 3.5f}, 1.2f), Shade(kOlive, 1.05f), {1.5f, 0.6f, 0.5f});
  Fill(canvas, RoundedRect({100.5f, kCentre.y - 10.0f}, {0.8f, 2.4f}, 0.4f), Rgb(0.10f, 0.12f, 0.12f));
  for (float side : {-1.0f, 1.0f}) {
    Bolt(canvas, {kFront - 6.0f, kCentre.y + side * 15.5f}, 1.6f, Rgb(0.78f, 0.76f, 0.62f));
  }
  // Tow hooks on the nose.
  for (float side : {-1.0f, 1.0f}) {
    Fill(canvas, Segment({kFront - 1.0f, kCentre.y + side * 7.0f}, {kFront + 2.0f, kCentre.y + side * 7.0f}, 1.6f),
         Rgb(0.12f, 0.12f, 0.10f));
  }
  // Rivets along the hull edges.
  for (float x = 24.0f; x < 96.0f; x += 8.0f) {
    for (float side : {-1.0f, 1.0f}) Bolt(canvas, {x, kCentre.y + side * (kHullHalfWidth - 2.2f)}, 0.7f, kOliveLight);
  }
}

}  // namespace

Canvas PaintTankHull() {
  Canvas canvas(kSize, kSize);
  const Shape footprint = Union(Union(TrackShape(-1.0f), TrackShape(1.0f)), HullShape());
  DropShadow(canvas, Offset(footprint, 1.0f), {2.0f, 2.5f}, 3, 0.55f);
  for (float side : {-1.0f, 1.0f}) PaintTrack(canvas, side);
  PaintHullBody(canvas);
  return canvas;
}

// ---- Turret ----------------------------------------------------------------------------

namespace {

Shape TurretShape() {
  // A cast turret: a rounded, slightly tapered body with the mantlet at the front.
  return Offset(Polygon({{46, 54}, {54, 50}, {72, 50.5f}, {81, 55}, {81, 73}, {72, 77.5f}, {54, 78}, {46, 74}}), 6.0f);
}

// A five-pointed star, the tank force's marking.
Shape Star(Vec2 centre, float outer, float rotation) {
  std::vector<Vec2> points;
  for (int k = 0; k < 10; ++k) {
    const float r = (k % 2 == 0) ? outer : outer * 0.42f;
    points.push_back(Polar(centre, r, rotation + static_cast<float>(k) * kPi / 5.0f));
  }
  return Polygon(points);
}

}  // namespace

Canvas PaintTankTurret() {
  Canvas canvas(kSize, kSize);
  const Shape turret = TurretShape();
  DropShadow(canvas, turret, {2.5f, 3.0f}, 3, 0.5f);

  // Rear bustle with a stowage basket.
  const Shape basket = RoundedRect({38.5f, 64.0f}, {5.0f, 13.0f}, 2.0f);
  Part(canvas, basket, [](Vec2 p) {
    const bool bar = std::fmod(p.y + 100.0f, 4.0f) < 1.0f || std::fmod(p.x + 100.0f, 5.0f) < 0.9f;
    return bar ? Rgb(0.20f, 0.22f, 0.14f) : Rgb(0.42f, 0.38f, 0.27f);
  }, {1.5f, 0.5f, 0.6f});
  // Rolled tarpaulin in the basket.
  Part(canvas, RoundedRect({38.5f, 58.0f}, {3.2f, 5.5f}, 3.0f), Rgb(0.45f, 0.42f, 0.30f), {3.0f, 0.7f, 0.4f});

  // Cast texture: the camouflage with a soft dome light, since a cast turret is rounded.
  const Pattern camo = Camouflage(1900);
  Part(canvas, turret, [&](Vec2 p) {
    return Shade(camo(p), 1.0f + 0.35f * Dome(p, {60.0f, 62.0f}, 30.0f));
  }, {8.0f, 0.8f, 0.5f});

  // Mantlet: the heavy armoured block round the gun's root.
  Part(canvas, RoundedRect({87.0f, 64.0f}, {4.5f, 7.5f}, 2.5f), Shade(kOlive, 0.95f), {2.5f, 0.6f, 0.5f});
  // Loader's hatch and periscope on the left side, aerial base at the rear right.
  Part(canvas, Circle({62.0f, 76.0f}, 3.6f), Shade(kOlive, 1.05f), {1.5f, 0.6f, 0.4f});
  Seam(canvas, {59.0f, 76.0f}, {65.0f, 76.0f}, 0.4f);
  Fill(canvas, RoundedRect({74.0f, 52.0f}, {1.2f, 2.2f}, 0.5f), Rgb(0.08f, 0.10f, 0.10f));
  Bolt(canvas, {47.0f, 53.0f}, 1.3f, kGunSteel);
  Fill(canvas, Segment({47.0f, 53.0f}, {44.0f, 49.0f}, 0.6f), Rgb(0.12f, 0.12f, 0.10f, 0.8f));

  // Markings: a red star edged in white on each side of the turret.
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 at{68.0f, 64.0f + side * 13.0f};
    Fill(canvas, Star(at, 4.2f, -kPi / 2), Rgb(0.92f, 0.90f, 0.82f, 0.9f));
    Fill(canvas, Star(at, 3.0f, -kPi / 2), Rgb(0.72f, 0.12f, 0.08f, 0.95f));
  }
  return canvas;
}

Canvas PaintTankHatch() {
  Canvas canvas(kSize, kSize);
  const Vec2 c = kCentre + Vec2{-2.0f, 0.0f};
  const Shape base = Circle(c, 8.5f);
  DropShadow(canvas, base, {1.5f, 2.0f}, 2, 0.55f);
  Part(canvas, base, Shade(kOlive, 0.95f), {2.5f, 0.7f, 0.6f});
  // Vision blocks round the cupola.
  for (int k = 0; k < 7; ++k) {
    const float a = static_cast<float>(k) * 2.0f * kPi / 7.0f + 0.3f;
    const Vec2 at = Polar(c, 7.0f, a);
    Fill(canvas, RoundedRect(at, {1.0f, 1.8f}, 0.5f, a), Rgb(0.10f, 0.13f, 0.14f));
    Fill(canvas, RoundedRect(at + Vec2{-0.3f, -0.3f}, {0.4f, 1.0f}, 0.3f, a), Rgb(0.45f, 0.55f, 0.55f, 0.6f));
  }
  // The hatch lid, a shallow dome, with its hinge and handle.
  const Shape lid = Circle(c, 5.2f);
  Fill(canvas, lid, [=](Vec2 p, float d) {
    Color col = Shade(kOlive, 1.0f + 0.45f * Dome(p, c, 5.2f));
    return Shade(col, 1.0f - 0.5f * SmoothStep(-1.0f, 0.0f, d));
  });
  Fill(canvas, RoundedRect(c + Vec2{-4.2f, 0.0f}, {1.0f, 2.6f}, 0.5f), Rgb(0.18f, 0.20f, 0.12f));
  Fill(canvas, Segment(c + Vec2{1.0f, -1.5f}, c + Vec2{1.0f, 1.5f}, 0.9f), Rgb(0.70f, 0.70f, 0.62f));
  return canvas;
}

Canvas PaintTankGun() {
  Canvas canvas(kSize, kSize);
  constexpr float y = 64.0f;
  // Shadow of the barrel on whatever lies below it.
  DropShadow(canvas, RoundedRect({105.0f, y}, {16.0f, 3.0f}, 2.0f), {2.0f, 3.0f}, 2, 0.45f);
  Tube(canvas, 89.0f, 121.0f, y, 3.0f, kOlive);
  // Collar where the barrel leaves the mantlet, the fume extractor and the muzzle brake.
  Tube(canvas, 89.0f, 93.0f, y, 3.4f, Shade(kOlive, 0.9f));
  Tube(canvas, 100.0f, 107.0f, y, 4.0f, kOlive);
  Tube(canvas, 115.0f, 122.5f, y, 3.9f, kGunSteel);
  for (float x : {117.5f, 120.0f}) {
    Fill(canvas, Segment({x, y - 3.2f}, {x, y + 3.2f}, 0.9f), Rgb(0.05f, 0.05f, 0.05f, 0.85f));
  }
  Fill(canvas, Circle({122.5f, y}, 1.2f), Rgb(0.03f, 0.03f, 0.03f));
  return canvas;
}

// A burnt-out tank: the whole tank charred. Paint burns off in patches down to rusty
// steel, soot blackens everything and the olive survives only as a dull trace.
Canvas PaintTankWreck() {
  Canvas canvas = PaintTankHull();
  canvas.Composite(PaintTankTurret());
  canvas.Composite(PaintTankHatch());
  canvas.Composite(PaintTankGun());
  const Perlin soot(2901), rust(2902), grain(2903);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Color s = canvas.Straight(x, y);
      if (s.a <= 0.0f) continue;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float grey = 0.3f * s.r + 0.55f * s.g + 0.15f * s.b;
      Color c = Mix(Rgb(grey, grey, grey, s.a), s, 0.25f);
      c = Shade(c, 0.55f);
      c = Mix(c, Rgb(0.34f, 0.19f, 0.10f, s.a), 0.45f * SmoothStep(-0.1f, 0.6f, rust.Fbm(fx / 20.0f, fy / 20.0f, 4)));
      c = Mix(c, Rgb(0.05f, 0.045f, 0.04f, s.a), 0.7f * SmoothStep(-0.4f, 0.5f, soot.Fbm(fx / 24.0f, fy / 24.0f, 4)));
      c = Shade(c, 1.0f + 0.15f * grain(fx / 1.7f, fy / 1.7f));
      canvas.At(x, y) = {c.r * s.a, c.g * s.a, c.b * s.a, s.a};
    }
  }
  return canvas;
}

}  // namespace art
