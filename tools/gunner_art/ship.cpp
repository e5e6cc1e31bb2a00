// ship.cpp - a small gun cruiser: lofted hull, deckhouses, bridge, funnel, three twin
// turrets, mast and boats.
//
// The hull is a loft of cross-sections taken at stations from the flat transom to the
// pointed stem. Each section is a superellipse (boxy sides rounding into a flat bottom)
// whose half-beam, deck height and keel height vary along the ship; near the bow the
// lower part of every section is pulled aft, which rakes the stem. The ships are drawn
// unlit, so the hull picture carries its own shading and every box face maps onto a
// brightness swatch of its facing (atlas.h).
#include "ship.h"

#include <cmath>

#include "atlas.h"
#include "noise.h"
#include "stencil.h"

namespace gunart {

namespace {

// ---- Layout ----------------------------------------------------------------------------

constexpr float kStern = -40.0f, kBow = 42.0f;
constexpr float kHullTop = 11.0f;  // highest deck point: the top of the hull picture
constexpr float kPaintedWaterline = 1.5f;  // the top of the red bottom paint

constexpr int S = kShipTextureSize;
const UvRect kHullSide = RectUv(S, S, 0, 0, 512, 128);
const UvRect kDeck = RectUv(S, S, 0, 128, 512, 192);
const UvRect kTransom = RectUv(S, S, 0, 192, 64, 256);
const UvRect kHouseSide = RectUv(S, S, 64, 192, 256, 256);
const UvRect kBridgeSide = RectUv(S, S, 256, 192, 384, 256);
const UvRect kBridgeFront = RectUv(S, S, 384, 192, 512, 256);
const Swatches kSwatches{0, 256, 32, 8, 8, S, S};
enum Material { kHaze, kDarkGrey, kGunmetal, kBlack, kDeckGrey, kWhite, kRust, kGlass };
const UvRect kFunnelSide = RectUv(S, S, 256, 256, 512, 384);
const UvRect kBarrelSide = RectUv(S, S, 256, 384, 512, 448);
const UvRect kBoatSide = RectUv(S, S, 256, 448, 384, 512);
const UvRect kFunnelCap = RectUv(S, S, 384, 448, 448, 512);
const UvRect kBarbetteSide = RectUv(S, S, 448, 448, 512, 512);

// The light painted into the pictures: high, from the player's side of the ship (+y).
const Vec3 kToLight = Normalize({0.3f, 0.55f, 0.78f});

const TubeShape kFunnelShape{{-6.0f, 0.0f, 12.0f}, {-7.2f, 0.0f, 20.0f}, 2.8f, 2.4f, {0, 1, 0}, 12};
const TubeShape kUpright{{0, 0, 0}, {0, 0, 1}, 1, 1, {0, 1, 0}, 16};  // shading of vertical round parts
const TubeShape kAlongShip{{0, 0, 0}, {1, 0, 0}, 1, 1, {0, 0, 1}, 8};

FaceSkin Plain(Material material) {
  return [material](Vec3 n) { return kSwatches.Cell(material, BakedLight(n, kToLight)); };
}

// A deckhouse: its long sides show `side`, its forward face `front` when given.
FaceSkin House(const UvRect& side, const UvRect* front = nullptr) {
  return [side, front](Vec3 n) {
    if (std::fabs(n.y) > 0.9f) return side;
    if (front != nullptr && n.x > 0.9f) return *front;
    return kSwatches.Cell(kHaze, BakedLight(n, kToLight));
  };
}

// ---- Hull ------------------------------------------------------------------------------

float HalfBeam(float u) {
  if (u < 0.2f) return Mix(4.9f, 6.0f, SmoothStep(0.0f, 0.2f, u));
  if (u < 0.58f) return 6.0f;
  const float f = (u - 0.58f) / 0.42f;
  return 6.0f * std::pow(std::max(0.0f, 1.0f - f * f), 0.75f);
}
float DeckZ(float u) { return 8.0f + 2.6f * std::pow(SmoothStep(0.5f, 1.0f, u), 2.0f); }
float KeelZ(float u) { return 0.6f * SmoothStep(0.15f, 0.0f, u) + 5.5f * std::pow(SmoothStep(0.82f, 1.0f, u), 2.0f); }
float StationX(float u) { return kStern + u * (kBow - kStern); }
float StationU(float x) { return (x - kStern) / (kBow - kStern); }

Vec3 HullPoint(float u, float phi) {
  // Superellipse section: exponent 2/3 keeps the sides nearly flat and the bilge tight.
  const float c = std::cos(phi), s = std::sin(phi);
  const float y = HalfBeam(u) * (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), 0.55f);
  const float depth = std::pow(std::fabs(s), 0.55f);  // 0 at the deck edge, 1 at the keel
  const float z = Mix(DeckZ(u), KeelZ(u), depth);
  const float rake = 4.0f * SmoothStep(0.8f, 1.0f, u) * depth;
  return {StationX(u) - rake, y, z};
}

void AddHull(Mesh& mesh) {
  constexpr int kStations = 16, kAround = 12;
  const auto station = [](int j) { return static_cast<float>(j) / kStations; };
  const auto angle = [](int i) { return kPi * (1.0f - static_cast<float>(i) / kAround); };  // starboard to port

  std::vector<std::vector<Vec3>> sides;
  for (int j = 0; j <= kStations; ++j) {
    std::vector<Vec3> row;
    for (int i = 0; i <= kAround; ++i) row.push_back(HullPoint(station(j), angle(i)));
    sides.push_back(row);
  }
  // The bottom stays under the sea, which is opaque and never seen from below: only the
  // plating from a little under the painted waterline up is kept.
  Mesh plating;
  Loft(plating, sides, [&](int i, int j) {
    const Vec3 p = sides[j][i];
    return kHullSide.At((p.x - kStern) / (kBow - kStern), (kHullTop - p.z) / kHullTop);
  }, false);
  plating.DropTriangles([](Vec3 p) { return p.z < kPaintedWaterline - 0.5f; });
  mesh.Append(plating);

  // Deck: rows across from port to starboard, with a little camber.
  std::vector<std::vector<Vec3>> deck;
  for (int j = 0; j <= kStations; ++j) {
    const float u = station(j), b = HalfBeam(u);
    std::vector<Vec3> row;
    for (int k = 0; k <= 4; ++k) {
      const float across = 1.0f - k / 2.0f;
      row.push_back({StationX(u), b * across, DeckZ(u) + 0.25f * (1.0f - across * across)});
    }
    deck.push_back(row);
  }
  Loft(mesh, deck, [&](int k, int j) { return kDeck.At(station(j), k / 4.0f); }, false);

  // Transom: a fan over the stern section, facing aft.
  const Vec3 normal{-1, 0, 0};
  const Vec3 centre{kStern, 0.0f, Mix(DeckZ(0), KeelZ(0), 0.5f)};
  const auto transomUv = [&](Vec3 p) {
    return kTransom.At(0.5f + 0.5f * p.y / HalfBeam(0), (DeckZ(0) - p.z) / (DeckZ(0) - KeelZ(0)));
  };
  const std::uint32_t middle = mesh.Add(centre, normal, transomUv(centre));
  std::vector<std::uint32_t> ring;
  for (int i = 0; i <= kAround; ++i) ring.push_back(mesh.Add(sides[0][i], normal, transomUv(sides[0][i])));
  const std::uint32_t deckMiddle = mesh.Add({kStern, 0.0f, DeckZ(0) + 0.25f}, normal, transomUv({kStern, 0, DeckZ(0)}));
  ring.push_back(deckMiddle);
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) mesh.Triangle(middle, ring[i + 1], ring[i]);
  mesh.Triangle(middle, ring.front(), ring.back());
}

// ---- Fittings --------------------------------------------------------------------------

// A twin turret on a barbette at deck height `z`, barrels toward +x (`facing` 1) or -x (-1).
void AddTurret(Mesh& mesh, float x, float z, float facing) {
  const UvRect cap = kSwatches.Cell(kHaze, 0.85f);
  Tube(mesh, {{x, 0, z - 0.5f}, {x, 0, z + 0.9f}, 2.5f, 2.5f, {0, 1, 0}, 8}, kBarbetteSide, nullptr, &cap);
  const Vec3 centre{x - facing * 0.3f, 0.0f, z + 2.0f};
  Box(mesh, {centre, {3.1f * facing, 0, 0}, {0, 2.6f * facing, 0}, {0, 0, 1.1f}}, Plain(kHaze));
  Box(mesh, {centre + Vec3{-0.3f * facing, 0, 1.25f}, {2.6f * facing, 0, 0}, {0, 2.2f * facing, 0}, {0, 0, 0.2f}},
      Plain(kHaze));
  // Sloped face plate in front.
  Box(mesh, {centre + Vec3{3.15f * facing, 0, -0.1f}, {0.35f * facing, 0, 0}, {0, 2.3f * facing, 0}, {0, 0, 0.9f}},
      Plain(kDarkGrey));
  for (float y : {-0.95f, 0.95f}) {
    const Vec3 root = centre + Vec3{3.4f * facing, y, 0.0f};
    Tube(mesh, {root, root + Vec3{7.5f * facing, 0, 0.35f}, 0.3f, 0.24f, {0, 0, 1}, 4}, kBarrelSide);
  }
}

void AddLifeboat(Mesh& mesh, Vec3 centre) {
  const FaceSkin skin = [](Vec3 n) {
    return std::fabs(n.y) > 0.9f ? kBoatSide : kSwatches.Cell(kWhite, BakedLight(n, kToLight));
  };
  Box(mesh, {centre, {2.6f, 0, 0}, {0, 0.8f, 0}, {0, 0, 0.5f}}, skin);
  Box(mesh, {centre + Vec3{0, 0, 0.6f}, {2.2f, 0, 0}, {0, 0.7f, 0}, {0, 0, 0.15f}}, Plain(kHaze));
}

}  // namespace

// ---- 1. ShipMesh -----------------------------------------------------------------------

Mesh ShipMesh() {
  Mesh mesh;
  AddHull(mesh);

  const float deck = DeckZ(0.45f);  // the deck is level over the middle of the ship
  // Main deckhouse, the bridge on it with its wings and the fire-control top, the aft
  // deckhouse.
  Box(mesh, {{-2.0f, 0, deck + 2.1f}, {11.0f, 0, 0}, {0, 4.3f, 0}, {0, 0, 2.1f}}, House(kHouseSide));
  Box(mesh, {{8.0f, 0, deck + 5.9f}, {4.0f, 0, 0}, {0, 3.7f, 0}, {0, 0, 1.7f}}, House(kBridgeSide, &kBridgeFront));
  Box(mesh, {{9.0f, 0, deck + 7.4f}, {1.6f, 0, 0}, {0, 5.4f, 0}, {0, 0, 0.2f}}, Plain(kHaze));
  Box(mesh, {{7.0f, 0, deck + 8.4f}, {2.2f, 0, 0}, {0, 2.2f, 0}, {0, 0, 0.8f}}, House(kBridgeSide));
  Box(mesh, {{-21.0f, 0, deck + 1.5f}, {5.0f, 0, 0}, {0, 3.4f, 0}, {0, 0, 1.5f}}, House(kHouseSide));
  Box(mesh, {{-21.0f, 0, deck + 3.6f}, {2.0f, 0, 0}, {0, 2.0f, 0}, {0, 0, 0.6f}}, Plain(kDarkGrey));

  // Funnel with its black cap.
  const UvRect cap = kFunnelCap;
  Tube(mesh, kFunnelShape, kFunnelSide, nullptr, &cap);

  // Tripod mast on the bridge: a pole, two raked legs, a yard and a radar frame.
  const Vec3 foot{6.0f, 0, deck + 9.2f};
  Tube(mesh, {foot, foot + Vec3{-0.8f, 0, 10.0f}, 0.4f, 0.25f, {0, 1, 0}, 4}, kBarrelSide);
  for (float y : {-1.8f, 1.8f})
    Tube(mesh, {{3.5f, y, deck + 9.2f}, foot + Vec3{-0.6f, 0, 6.5f}, 0.25f, 0.2f, {0, 0, 1}, 3}, kBarrelSide);
  Box(mesh, {foot + Vec3{-0.6f, 0, 7.5f}, {0.15f, 0, 0}, {0, 3.6f, 0}, {0, 0, 0.12f}}, Plain(kDarkGrey));
  Box(mesh, {foot + Vec3{-0.7f, 0, 9.0f}, {0.15f, 0, 0}, {0, 1.6f, 0}, {0, 0, 0.5f}}, Plain(kDarkGrey));
  Tube(mesh, {{-20.0f, 0, deck + 4.0f}, {-20.3f, 0, deck + 10.0f}, 0.25f, 0.15f, {0, 1, 0}, 3}, kBarrelSide);

  // Main battery: two turrets forward (the second raised to fire over the first), one aft.
  AddTurret(mesh, 24.0f, DeckZ(StationU(24.0f)), 1.0f);
  AddTurret(mesh, 15.5f, deck + 1.6f, 1.0f);
  Box(mesh, {{15.5f, 0, deck + 0.6f}, {2.8f, 0, 0}, {0, 2.8f, 0}, {0, 0, 0.6f}}, Plain(kHaze));
  AddTurret(mesh, -31.0f, DeckZ(StationU(-31.0f)), -1.0f);

  // Boats beside the funnel and light guns at the deckhouse corners.
  for (float y : {-5.0f, 5.0f}) {
    AddLifeboat(mesh, {-7.0f, y, deck + 3.6f});
    const Vec3 tub{-11.0f, y * 0.72f, deck + 4.5f};
    Tube(mesh, {tub, tub + Vec3{0, 0, 0.6f}, 0.9f, 0.9f, {0, 1, 0}, 6}, kBarbetteSide);
    Tube(mesh, {tub + Vec3{0, 0, 0.8f}, tub + Vec3{2.5f, 0, 1.6f}, 0.12f, 0.1f, {0, 0, 1}, 3}, kBarrelSide);
  }

  // Built with the keel at z = 0; lowered so the painted waterline meets the sea.
  mesh.Transform([](Vec3 p) { return p + Vec3{0, 0, kShipWaterlineZ - kPaintedWaterline}; }, [](Vec3 n) { return n; });
  return mesh;
}

// ---- 2. ShipTexture --------------------------------------------------------------------

Picture ShipTexture() {
  Picture picture(S, S);
  const Vec3 haze = Rgb255(128, 134, 140);

  // Hull side: grey plating with seams, rain streaks and rust below the portholes and the
  // hawse pipe, the pennant number at the bow, a black boot-topping at the waterline and
  // dark red below it.
  PaintRect(picture, 0, 0, 512, 128, [&](float s, float t) {
    const float x = kStern + s * (kBow - kStern), z = kHullTop * (1.0f - t);
    Vec3 paint = haze * (0.93f + 0.07f * Fbm3(Vec3{x * 0.3f, z * 0.3f, 0}, 4, 701));
    paint = paint * (1.0f - 0.05f * SmoothStep(0.55f, 0.95f, Noise3(Vec3{x * 1.7f, z * 0.08f, 3}, 702)));  // streaks
    const float seam = std::max(SmoothStep(0.08f, 0.0f, std::fabs(z - 4.2f)), SmoothStep(0.06f, 0.0f, std::fabs(std::fmod(x + 100.0f, 5.5f) - 2.75f)) * 0.5f);
    paint = paint * (1.0f - 0.15f * seam);

    // Portholes in two runs, each weeping rust.
    float rust = 0;
    for (float start : {-31.0f, 13.0f}) {
      for (int k = 0; k < 8; ++k) {
        const float px = start + k * 2.4f, pz = 6.4f;
        const float d = std::sqrt((x - px) * (x - px) + (z - pz) * (z - pz) * 1.0f);
        if (d < 0.42f) paint = d < 0.3f ? Rgb255(24, 28, 34) : haze * 1.1f;
        if (z < pz && std::fabs(x - px) < 0.12f + 0.2f * (pz - z) / 6.0f)
          rust = std::max(rust, 0.6f * (1.0f - (pz - z) / 5.0f) * (0.5f + 0.5f * Noise3(Vec3{px, z * 2.0f, 1}, 703)));
      }
    }
    const float hawse = std::sqrt((x - 35.0f) * (x - 35.0f) + (z - 8.2f) * (z - 8.2f) * 2.5f);
    if (hawse < 0.8f) paint = Rgb255(30, 26, 24);
    if (z < 8.2f && std::fabs(x - 35.0f) < 0.5f) rust = std::max(rust, 0.8f * (1.0f - (8.2f - z) / 7.0f));
    paint = Mix(paint, Rgb255(112, 62, 38), Clamp01(rust));

    // Pennant number, white with a drop shadow. The player sees the +y side, where the
    // bow is on the left, so the number reads toward the stern.
    const float number = StencilText("57", (32.0f - x) / 0.9f, (8.0f - z) / 0.9f);
    const float shadow = StencilText("57", (31.88f - x) / 0.9f, (7.88f - z) / 0.9f);
    paint = Mix(paint, Rgb255(40, 44, 48), 0.5f * shadow);
    paint = Mix(paint, Rgb255(226, 228, 224), number);

    if (z < 2.3f) paint = Rgb255(34, 34, 36) * (0.9f + 0.1f * Noise3(Vec3{x, z, 5}, 704));
    if (z < kPaintedWaterline) paint = Rgb255(98, 40, 32) * (0.85f + 0.15f * Fbm3(Vec3{x * 0.4f, z * 0.8f, 6}, 3, 705));
    // Shade toward the bilge, as the side turns under.
    return paint * (0.72f + 0.33f * SmoothStep(0.0f, 8.0f, z));
  });

  // Deck: dark grey non-skid with a lighter waterway along both edges.
  PaintRect(picture, 0, 128, 512, 192, [&](float s, float t) {
    const float x = kStern + s * (kBow - kStern);
    Vec3 paint = Rgb255(84, 88, 92) * (0.9f + 0.1f * Fbm3(Vec3{x * 0.8f, t * 6.0f, 2}, 3, 711));
    if (t < 0.06f || t > 0.94f) paint = Rgb255(104, 108, 112);
    if (std::fabs(t - 0.5f) < 0.012f && std::fmod(x + 100.0f, 1.5f) < 0.3f) paint = Rgb255(60, 62, 64);
    return Lit(paint, BakedLight({0, 0, 1}, kToLight));
  });

  PaintRect(picture, 0, 192, 64, 256, [&](float s, float t) {
    Vec3 paint = haze * (0.9f + 0.08f * Fbm3(Vec3{s * 6, t * 6, 3}, 3, 721));
    if (t > 0.8f) paint = Rgb255(34, 34, 36);
    if (std::fabs(s - 0.3f) < 0.03f && t < 0.8f) paint = Mix(paint, Rgb255(112, 62, 38), 0.4f);
    return Lit(paint, BakedLight({-1, 0, 0}, kToLight));
  });

  // Deckhouse sides: portholes, two doors, a seam; bridge: a row of windows.
  const float sideLight = BakedLight({0, 1, 0}, kToLight);
  const Vec3 houseGrey = Rgb255(150, 156, 162);
  PaintRect(picture, 64, 192, 256, 256, [&](float s, float t) {
    Vec3 paint = houseGrey * (0.95f + 0.05f * Fbm3(Vec3{s * 20, t * 6, 4}, 3, 731));
    const float cell = std::fmod(s * 14.0f, 1.0f);
    if (std::hypot((cell - 0.5f) * 1.6f, (t - 0.3f) * 3.0f) < 0.28f) paint = Rgb255(28, 34, 42);
    for (float door : {0.22f, 0.71f})
      if (std::fabs(s - door) < 0.035f && t > 0.35f) paint = std::fabs(s - door) < 0.028f ? Rgb255(104, 110, 116) : Rgb255(60, 64, 68);
    if (t > 0.93f) paint = paint * 0.7f;
    return Lit(paint, sideLight);
  });
  const auto windows = [&](float s, float t, int count) {
    Vec3 paint = houseGrey * (0.95f + 0.05f * Fbm3(Vec3{s * 20, t * 6, 5}, 3, 732));
    const float cell = std::fmod(s * count, 1.0f);
    if (t > 0.2f && t < 0.5f && cell > 0.15f && cell < 0.85f) paint = Mix(Rgb255(26, 36, 50), Rgb255(90, 110, 130), (0.5f - t) * 2.0f);
    if (t > 0.93f) paint = paint * 0.7f;
    return paint;
  };
  PaintRect(picture, 256, 192, 384, 256, [&](float s, float t) { return Lit(windows(s, t, 7), sideLight); });
  PaintRect(picture, 384, 192, 512, 256, [&](float s, float t) { return Lit(windows(s, t, 5), BakedLight({1, 0, 0}, kToLight)); });

  kSwatches.Paint(picture, [](int material, float light, float s, float t) {
    const Vec3 colours[] = {Rgb255(150, 156, 162), Rgb255(104, 108, 114), Rgb255(74, 78, 82), Rgb255(30, 30, 32),
                            Rgb255(84, 88, 92),    Rgb255(206, 208, 204), Rgb255(112, 62, 38), Rgb255(30, 40, 52)};
    return Lit(colours[material] * (0.95f + 0.06f * Noise3(Vec3{s * 8, t * 8, static_cast<float>(material)}, 741)), light);
  });

  // Funnel: black cap band, a white recognition stripe, grey below; round shading.
  PaintRect(picture, 256, 256, 512, 384, [&](float s, float t) {
    Vec3 paint = haze * (0.94f + 0.06f * Fbm3(Vec3{s * 10, t * 4, 6}, 3, 751));
    if (t > 0.0f && t < 0.2f) paint = Rgb255(30, 30, 32);
    if (t > 0.27f && t < 0.33f) paint = Rgb255(214, 214, 210);
    paint = Mix(paint, Rgb255(60, 56, 50), 0.3f * SmoothStep(0.2f, 0.5f, t) * SmoothStep(0.6f, 0.9f, Noise3(Vec3{s * 30, t * 3, 7}, 752)));
    return Lit(paint, RoundLight(kFunnelShape, s, kToLight));
  });
  PaintRect(picture, 256, 384, 512, 448, [&](float s, float) {
    return Lit(Rgb255(86, 90, 94), RoundLight(kAlongShip, s, kToLight));
  });
  PaintRect(picture, 256, 448, 384, 512, [&](float, float t) {
    const Vec3 paint = t < 0.7f ? Rgb255(212, 212, 206) : Rgb255(120, 60, 40);
    return Lit(paint, sideLight);
  });
  PaintDisk(picture, kFunnelCap, [](float r, float, float) { return Rgb255(20, 20, 20) * (0.6f + 0.4f * r); });
  PaintRect(picture, 448, 448, 512, 512, [&](float s, float) {
    return Lit(Rgb255(140, 146, 152), RoundLight(kUpright, s, kToLight));
  });
  return picture;
}

}  // namespace gunart
