// ground.cpp - the battlefield: a muddy steppe churned by shells and tank tracks.
//
// The ground is built as two fields over the texture, a height map and an albedo (the
// colour of the soil before lighting). Every feature (rolling ground, ruts, craters,
// stones) writes into both, and one lighting pass at the end turns the height map's
// slopes into light and shade from the upper left, so all relief is lit consistently.
// Grass tufts are painted last as small strokes over the lit picture.
//
// Features are placed in screen pixels (800 x 600): the texture is 1024 x 1024 but is
// stretched to the window, so every texel is mapped back to its screen position first.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "paint.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int kSize = 1024;
constexpr float kScreenW = 800.0f;
constexpr float kScreenH = 600.0f;
constexpr View kView{kSize / kScreenW, kSize / kScreenH};
constexpr float kPi = 3.14159265f;

// Soil palette.
constexpr Color kEarthLight = Rgb(0.55f, 0.46f, 0.33f);
constexpr Color kEarthDark = Rgb(0.43f, 0.355f, 0.255f);
constexpr Color kDryGrass = Rgb(0.58f, 0.54f, 0.33f);
constexpr Color kGreenGrass = Rgb(0.43f, 0.46f, 0.26f);
constexpr Color kMud = Rgb(0.33f, 0.275f, 0.205f);
constexpr Color kRutMud = Rgb(0.35f, 0.29f, 0.215f);
constexpr Color kFreshEarth = Rgb(0.60f, 0.51f, 0.39f);
constexpr Color kCraterSoil = Rgb(0.27f, 0.225f, 0.175f);
constexpr Color kSoot = Rgb(0.12f, 0.105f, 0.095f);
constexpr Color kAsh = Rgb(0.36f, 0.34f, 0.32f);

// The two fields, plus how much grass grows at each texel (for the tufts) and where
// rain water stands (flat and glossy, so the lighting treats it apart).
struct Field {
  std::vector<float> height = std::vector<float>(kSize * kSize, 0.0f);
  std::vector<Color> albedo = std::vector<Color>(kSize * kSize);
  std::vector<float> grass = std::vector<float>(kSize * kSize, 0.0f);
  std::vector<float> water = std::vector<float>(kSize * kSize, 0.0f);  // standing water, 0..1

  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * kSize + x; }
};

Vec2 ScreenOf(int x, int y) {
  return {(static_cast<float>(x) + 0.5f) / kView.scaleX, (static_cast<float>(y) + 0.5f) / kView.scaleY};
}

// Visits the texels whose screen positions lie within a screen-space box.
template <typename Visit>
void ForTexels(Box screen, Visit visit) {
  const int x0 = std::max(0, static_cast<int>(std::floor(screen.x0 * kView.scaleX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(screen.y0 * kView.scaleY)));
  const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(screen.x1 * kView.scaleX)));
  const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(screen.y1 * kView.scaleY)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) visit(x, y, ScreenOf(x, y), Field::Index(x, y));
  }
}

// ---- Rolling ground ------------------------------------------------------------------

// Broad patches of earth, dry and green grass and wet mud from large-scale fbm; a mid
// octave mottles them; fine grain gives the soil its crumbly texture through the height.
void PaintSoil(Field& field) {
  const Perlin broad(101), mid(102), fine(103), tint(104), wet(105);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Vec2 p = ScreenOf(x, y);
      const std::size_t i = Field::Index(x, y);
      const float n1 = broad.Fbm(p.x / 240.0f, p.y / 240.0f, 4);
      const float n2 = mid.Fbm(p.x / 50.0f, p.y / 50.0f, 4);
      const float n3 = fine(p.x / 4.0f, p.y / 4.0f);
      const float n4 = fine(p.x / 1.6f + 40.0f, p.y / 1.6f);

      const float grass = SmoothStep(-0.2f, 0.45f, n1 + 0.5f * n2);
      const float mud = SmoothStep(0.35f, 0.8f, -n1 * 0.7f + 0.6f * wet.Fbm(p.x / 70.0f, p.y / 70.0f, 3));
      const Color earth = Mix(kEarthLight, kEarthDark, Clamp01(0.5f + 0.6f * n2));
      const Color grassColour = Mix(kDryGrass, kGreenGrass, SmoothStep(-0.35f, 0.45f, tint.Fbm(p.x / 110.0f, p.y / 110.0f, 3)));
      Color c = Mix(earth, grassColour, grass * 0.8f);
      c = Mix(c, kMud, mud * 0.75f);
      c = Shade(c, 1.0f + 0.06f * n3 + 0.05f * n4 + 0.04f * n2);

      field.albedo[i] = c;
      field.grass[i] = grass * (1.0f - mud);
      field.height[i] = 4.0f * n2 + 0.45f * n3 + 0.25f * n4 + 2.0f * mud * n2;
    }
  }
}

// ---- Tank tracks ---------------------------------------------------------------------

// Catmull-Rom spline through the control points, sampled about every `step` pixels.
std::vector<Vec2> SampleSpline(const std::vector<Vec2>& points, float step) {
  std::vector<Vec2> out;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 p0 = points[i == 0 ? 0 : i - 1];
    const Vec2 p1 = points[i];
    const Vec2 p2 = points[i + 1];
    const Vec2 p3 = points[std::min(i + 2, points.size() - 1)];
    const int n = std::max(2, static_cast<int>(Length(p2 - p1) / step));
    for (int k = 0; k < n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      const float t2 = t * t;
      const float t3 = t2 * t;
      out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                    0.5f);
    }
  }
  out.push_back(points.back());
  return out;
}

// One tank's passage: two parallel ruts pressed into the soil, with the cleats of the
// track links printed across them and a low berm of squeezed-out earth on each side.
//
// Each texel needs its position in the track's own frame: how far along the path (s)
// and how far to the side (t). The path is a polyline; every segment stamps s and
// signed t into the texels near it, keeping the nearest segment's values. That costs
// one pass per segment over a small box instead of a search per texel.
void PaintTrack(Field& field, const std::vector<Vec2>& controls, std::uint32_t seed) {
  constexpr float kGauge = 23.0f;     // rut centre to path centre
  constexpr float kHalfTread = 7.0f;  // half width of one rut
  constexpr float kReach = kGauge + kHalfTread + 6.0f;
  constexpr float kCleatPitch = 6.0f;

  const std::vector<Vec2> path = SampleSpline(controls, 1.5f);
  std::vector<float> bestDistance(kSize * kSize, kReach);
  std::vector<float> side(kSize * kSize, 0.0f);
  std::vector<float> along(kSize * kSize, 0.0f);
  Box touched{1e9f, 1e9f, -1e9f, -1e9f};

  float s0 = 0.0f;
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const Vec2 a = path[k];
    const Vec2 b = path[k + 1];
    const Vec2 ab = b - a;
    const float len = Length(ab);
    const Box box{std::min(a.x, b.x) - kReach, std::min(a.y, b.y) - kReach, std::max(a.x, b.x) + kReach,
                  std::max(a.y, b.y) + kReach};
    touched = {std::min(touched.x0, box.x0), std::min(touched.y0, box.y0), std::max(touched.x1, box.x1),
               std::max(touched.y1, box.y1)};
    ForTexels(box, [&](int, int, Vec2 p, std::size_t i) {
      const Vec2 w = p - a;
      const float t = std::clamp(Dot(w, ab) / (len * len), 0.0f, 1.0f);
      const float d = Length(w - ab * t);
      if (d < bestDistance[i]) {
        bestDistance[i] = d;
        side[i] = (ab.x * w.y - ab.y * w.x) >= 0.0f ? d : -d;
        along[i] = s0 + t * len;
      }
    });
    s0 += len;
  }
  const float total = s0;

  const Perlin wear(seed);
  ForTexels(touched, [&](int, int, Vec2 p, std::size_t i) {
    if (bestDistance[i] >= kReach) return;
    const float s = along[i];
    // Tracks fade in and out and are worn patchily: the soil was not equally soft.
    const float ends = SmoothStep(0.0f, 60.0f, s) * SmoothStep(0.0f, 60.0f, total - s);
    const float strength = ends * std::clamp(0.75f + 0.6f * wear.Fbm(s / 140.0f, side[i] > 0 ? 3.5f : 7.5f, 3), 0.25f, 1.0f);
    const float e = std::fabs(std::fabs(side[i]) - kGauge);  // distance from the rut's centre line
    // Soft-walled ruts: the soil slumps back in, so no hard edge catches the light.
    const float inside = 1.0f - SmoothStep(kHalfTread - 3.0f, kHalfTread + 1.0f, e);
    const float berm = SmoothStep(kHalfTread - 1.0f, kHalfTread + 2.0f, e) * (1.0f - SmoothStep(kHalfTread + 2.0f, kHalfTread + 6.0f, e));
    // Grousers: short bars across the middle of the rut, one per track link, pressed in
    // unevenly and smeared where the soil was wet.
    const float wave = 0.5f + 0.5f * std::cos(2.0f * kPi * s / kCleatPitch);
    const float smear = Clamp01(0.6f + 0.8f * wear(s / 9.0f, side[i] > 0 ? 11.5f : 17.5f));
    const float cleat = SmoothStep(0.4f, 0.8f, wave) * (1.0f - SmoothStep(kHalfTread - 3.5f, kHalfTread - 1.0f, e)) * smear;
    const float grit = wear(p.x / 2.0f, p.y / 2.0f);

    field.height[i] += strength * (-1.6f * inside - 1.0f * cleat + 0.5f * berm + 0.35f * grit * (inside + berm));
    Color& c = field.albedo[i];
    c = Mix(c, Shade(kRutMud, 0.88f + 0.1f * grit), 0.8f * strength * inside);
    c = Mix(c, Shade(kRutMud, 0.7f), 0.4f * strength * cleat);
    c = Mix(c, kFreshEarth, 0.15f * strength * berm);
    field.grass[i] *= 1.0f - strength * std::max(inside, berm);
  });
}

// ---- Craters and scorch ----------------------------------------------------------------

struct Crater {
  Vec2 centre;
  float radius;
  float pool = 0.0f;  // radius of the puddle in the bottom, as a fraction of the crater's
};

// A shell crater: a bowl, a raised rim, a spray of thrown-up earth in ragged rays and a
// blackened ring of soot. The outline is made irregular by noise on the direction
// (smooth all round, no seam) and on the position.
void PaintCrater(Field& field, const Crater& crater, std::uint32_t seed) {
  const Perlin shape(seed), rays(seed + 1), soot(seed + 2), clods(seed + 3);
  const float r = crater.radius;
  const float reach = 2.6f * r;
  const Box box{crater.centre.x - reach, crater.centre.y - reach, crater.centre.x + reach, crater.centre.y + reach};
  ForTexels(box, [&](int, int, Vec2 p, std::size_t i) {
    const Vec2 q = p - crater.centre;
    const float dist = Length(q);
    const Vec2 dir = dist > 0.0f ? q * (1.0f / dist) : Vec2{1.0f, 0.0f};
    const float wobble = 0.09f * shape(dir.x * 1.8f, dir.y * 1.8f) + 0.05f * shape(p.x / r * 2.5f, p.y / r * 2.5f);
    const float rho = dist / r * (1.0f + wobble);
    if (rho > 2.6f) return;

    const float ray = Clamp01(0.5f + 0.9f * rays(dir.x * 5.0f, dir.y * 5.0f) + 0.4f * rays(dir.x * 13.0f + 7.0f, dir.y * 13.0f));
    const float clod = clods(p.x / 1.8f, p.y / 1.8f);
    const float bowl = rho < 1.0f ? -0.5f * r * (1.0f - rho * rho) : 0.0f;
    const float rim = 0.2f * r * std::exp(-((rho - 1.0f) / 0.22f) * ((rho - 1.0f) / 0.22f));
    const float ejecta = rho > 1.0f ? 0.07f * r * ray * (1.0f - SmoothStep(1.0f, 2.3f, rho)) : 0.0f;
    field.height[i] += bowl + rim + ejecta * (1.0f + 0.8f * clod) + 0.4f * clod * (1.0f - SmoothStep(0.8f, 2.0f, rho));

    Color& c = field.albedo[i];
    // Soot first: the blast blackened the surface, and the thrown earth fell on top.
    const float sootAmount = (1.0f - SmoothStep(0.9f, 1.9f, rho)) * SmoothStep(-0.25f, 0.35f, soot.Fbm(p.x / r * 1.5f, p.y / r * 1.5f, 3));
    c = Mix(c, kSoot, 0.75f * sootAmount);
    const float thrown = SmoothStep(0.75f, 1.0f, rho) * (1.0f - SmoothStep(1.0f, 2.4f, rho)) * (0.35f + 0.65f * ray) *
                         SmoothStep(-0.3f, 0.2f, clod + 0.3f * ray);
    c = Mix(c, kFreshEarth, 0.75f * thrown);
    if (rho < 1.0f) {
      const float depth = 1.0f - rho;
      c = Mix(c, kCraterSoil, SmoothStep(0.0f, 0.25f, depth) * 0.85f);
      c = Mix(c, kSoot, depth * depth * 0.7f);
    }
    field.grass[i] *= SmoothStep(1.4f, 2.4f, rho);
    // Muddy water in the bottom, with a dark wet shore round it. The pool mirrors the grey
    // sky, except near the upper-left shore, whose bank shades it.
    if (crater.pool > 0.0f) {
      const float wet = 1.0f - SmoothStep(crater.pool, crater.pool + 0.15f, rho);
      const float pool = 1.0f - SmoothStep(crater.pool - 0.05f, crater.pool, rho);
      const float across = Clamp01(0.5f + 0.6f * Dot(dir, {0.7071f, 0.7071f}) * rho / crater.pool);
      const Color mirror = Mix(Rgb(0.16f, 0.16f, 0.13f), Rgb(0.30f, 0.31f, 0.27f), across);
      c = Mix(c, Shade(c, 0.65f), wet);
      c = Mix(c, Shade(mirror, 1.0f + 0.06f * clod), pool);
      field.water[i] = std::max(field.water[i], pool);
    }
  });
}

// Burnt grass where a shell burst without digging in: a ragged dark patch with grey ash.
void PaintScorch(Field& field, const Crater& patch, std::uint32_t seed) {
  const Perlin edge(seed), rays(seed + 1);
  const float r = patch.radius;
  const Box box{patch.centre.x - 1.8f * r, patch.centre.y - 1.8f * r, patch.centre.x + 1.8f * r, patch.centre.y + 1.8f * r};
  ForTexels(box, [&](int, int, Vec2 p, std::size_t i) {
    const Vec2 q = p - patch.centre;
    const float dist = Length(q);
    const Vec2 dir = dist > 0.0f ? q * (1.0f / dist) : Vec2{1.0f, 0.0f};
    // The flash licks outward in streaks, so the burn reaches farther along some rays.
    const float ray = rays(dir.x * 5.0f, dir.y * 5.0f) + 0.5f * rays(dir.x * 11.0f + 3.0f, dir.y * 11.0f);
    const float rho = dist / r * (1.0f - 0.18f * ray);
    const float n = edge.Fbm(p.x / r * 2.6f, p.y / r * 2.6f, 5);
    const float burnt = SmoothStep(0.0f, 0.7f, 1.0f - rho + 0.5f * n);
    const float ash = SmoothStep(0.1f, 0.5f, 0.55f - rho + 0.5f * edge(p.x / 3.0f, p.y / 3.0f));
    Color& c = field.albedo[i];
    c = Mix(c, kSoot, 0.72f * burnt);
    c = Mix(c, kAsh, 0.4f * ash * burnt);
    field.grass[i] *= 1.0f - burnt;
  });
}

// ---- Stones ----------------------------------------------------------------------------

void PaintStone(Field& field, Vec2 centre, float radius, float tone) {
  const Box box{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
  const Color stone = Shade(Rgb(0.52f, 0.49f, 0.44f), tone);
  ForTexels(box, [&](int, int, Vec2 p, std::size_t i) {
    const float rho = Length(p - centre) / radius;
    if (rho >= 1.0f || field.water[i] > 0.0f) return;
    field.height[i] += 1.0f * radius * std::sqrt(1.0f - rho * rho);
    field.albedo[i] = Mix(field.albedo[i], stone, SmoothStep(1.0f, 0.7f, rho));
    field.grass[i] = 0.0f;
  });
}

// ---- Lighting ------------------------------------------------------------------------

// Lambert light from the upper left, 40 degrees above the horizon, on normals from the
// height map's central differences (in screen pixels, so the stretch does not tilt the
// light). Flat ground comes out at exactly the albedo; a gentle vignette frames the field.
Canvas Light(const Field& field) {
  Canvas canvas(kSize, kSize);
  const float lx = -0.5417f, ly = -0.5417f, lz = 0.6428f;
  const float dx = 2.0f / kView.scaleX;
  const float dy = 2.0f / kView.scaleY;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int xl = std::max(0, x - 1), xr = std::min(kSize - 1, x + 1);
      const int yu = std::max(0, y - 1), yd = std::min(kSize - 1, y + 1);
      const float gx = (field.height[Field::Index(xr, y)] - field.height[Field::Index(xl, y)]) / dx;
      const float gy = (field.height[Field::Index(x, yd)] - field.height[Field::Index(x, yu)]) / dy;
      const float nlen = std::sqrt(gx * gx + gy * gy + 1.0f);
      const float lambert = std::max(0.0f, (-gx * lx - gy * ly + lz) / nlen);
      // Water lies flat: its colour already holds its reflection, so it takes no relief.
      const float water = field.water[Field::Index(x, y)];
      const float light = (0.3f + 0.7f * lambert / lz) * (1.0f - water) + water;

      const Vec2 p = ScreenOf(x, y);
      const float ex = (p.x - kScreenW / 2) / (kScreenW / 2);
      const float ey = (p.y - kScreenH / 2) / (kScreenH / 2);
      const float vignette = 1.0f - 0.25f * std::pow((ex * ex + ey * ey) / 2.0f, 1.5f);

      const Color a = field.albedo[Field::Index(x, y)];
      canvas.At(x, y) = {Clamp01(a.r * light * vignette), Clamp01(a.g * light * vignette), Clamp01(a.b * light * vignette), 1.0f};
    }
  }
  return canvas;
}

// ---- Grass ---------------------------------------------------------------------------

// Tufts of steppe grass: a few short blades fanning up from one root, each with a faint
// shadow to the lower right. Tufts are scattered where the grass field is strong.
void PaintTufts(Canvas& canvas, const Field& field) {
  Random random(7001);
  const Color shadow = Rgb(0.12f, 0.10f, 0.06f, 0.28f);
  int placed = 0;
  for (int attempt = 0; attempt < 60000 && placed < 2600; ++attempt) {
    const Vec2 root{random.Uniform(0.0f, kScreenW), random.Uniform(0.0f, kScreenH)};
    const int tx = std::min(kSize - 1, static_cast<int>(root.x * kView.scaleX));
    const int ty = std::min(kSize - 1, static_cast<int>(root.y * kView.scaleY));
    if (random.Uniform() > field.grass[Field::Index(tx, ty)] * 0.9f) continue;
    ++placed;
    const float tone = random.Uniform(0.0f, 1.0f);
    const Color blade = Mix(Rgb(0.70f, 0.66f, 0.42f), Rgb(0.50f, 0.56f, 0.30f), tone);
    const int blades = 3 + random.Below(4);
    const float lean = random.Uniform(-0.6f, 0.6f);
    for (int b = 0; b < blades; ++b) {
      const float angle = -kPi / 2 + lean + random.Uniform(-0.9f, 0.9f);
      const float length = random.Uniform(2.5f, 5.5f);
      const Vec2 tip = Polar(root, length, angle);
      Fill(canvas, Segment(root + Vec2{0.9f, 0.9f}, tip + Vec2{1.4f, 1.2f}, 0.9f), shadow, kView);
      Fill(canvas, Segment(root, tip, 0.8f), WithAlpha(Shade(blade, random.Uniform(0.85f, 1.1f)), 0.9f), kView);
    }
  }
}

}  // namespace

Canvas PaintGround() {
  Field field;
  PaintSoil(field);

  // Old traffic first, so that later tracks cut across earlier ones.
  PaintTrack(field, {{-80, 520}, {120, 445}, {300, 410}, {450, 455}, {590, 545}, {660, 680}}, 201);
  PaintTrack(field, {{140, -80}, {170, 90}, {255, 205}, {275, 330}, {205, 455}, {120, 690}}, 202);
  PaintTrack(field, {{900, 455}, {760, 420}, {645, 345}, {600, 215}, {650, 70}, {720, -80}}, 203);
  PaintTrack(field, {{880, 130}, {720, 160}, {560, 215}, {470, 320}, {420, 470}, {440, 690}}, 204);

  const std::vector<Crater> scorches = {{{520, 120}, 34}, {{95, 300}, 30}, {{700, 560}, 30}, {{330, 540}, 22}};
  for (std::size_t k = 0; k < scorches.size(); ++k) PaintScorch(field, scorches[k], 301 + static_cast<std::uint32_t>(k));

  const std::vector<Crater> craters = {{{150, 135}, 36, 0.45f}, {{655, 115}, 28}, {{575, 440}, 42, 0.5f}, {{215, 500}, 25},
                                       {{735, 315}, 22}, {{330, 180}, 14}, {{460, 80}, 11},  {{90, 400}, 12},
                                       {{395, 560}, 10}, {{760, 470}, 9},  {{540, 300}, 8},  {{290, 310}, 7},
                                       {{40, 40}, 9},    {{620, 560}, 7}};
  for (std::size_t k = 0; k < craters.size(); ++k) PaintCrater(field, craters[k], 401 + static_cast<std::uint32_t>(k) * 7);

  // Stones: a loose scatter over the field and thrown rubble round the bigger craters.
  Random random(501);
  for (int k = 0; k < 420; ++k) {
    PaintStone(field, {random.Uniform(0.0f, kScreenW), random.Uniform(0.0f, kScreenH)}, random.Uniform(0.6f, 1.7f),
               random.Uniform(0.75f, 1.1f));
  }
  for (const Crater& c : craters) {
    const int n = static_cast<int>(c.radius * 0.8f);
    for (int k = 0; k < n; ++k) {
      const Vec2 at = Polar(c.centre, c.radius * random.Uniform(1.05f, 2.2f), random.Uniform(0.0f, 2 * kPi));
      PaintStone(field, at, random.Uniform(0.6f, 1.6f), random.Uniform(0.6f, 0.95f));
    }
  }

  Canvas canvas = Light(field);
  PaintTufts(canvas, field);
  return canvas;
}

}  // namespace art
