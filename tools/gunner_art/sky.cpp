// sky.cpp - the icy crater sky box, the cloud layers and the reflection map.
//
// The landscape on the horizon is three "stage flats": a ridge line for the distant
// mountains, one for the crater rims and one for the near ice ridges, each stored as an
// elevation angle per azimuth. A view direction below a ridge line sees that layer; the
// nearest layer that covers the direction wins. The ridge lines are sampled from 3D noise
// on the unit circle (cos a, sin a), so they close on themselves all the way round.
//
// A flat has no real surface, so its shading invents one: the facing normal points back
// at the viewer, is tipped sideways by the slope of the ridge line and of vertical gully
// noise (so one wall of every gully catches the sun and the other stays in shadow), and is
// tipped up where snow lies. The sun stands high over +z, so the mountains toward +z are
// backlit with bright crests and the ones behind the player are fully lit.
#include "sky.h"

#include <cmath>

#include "noise.h"

namespace gunart {

namespace {

constexpr float Deg(float degrees) { return degrees * kPi / 180.0f; }

const Vec3 kSun = Normalize({0.0f, 200.0f, 200.0f});
const Vec3 kSunFlat = Normalize({kSun.x, 0.0f, kSun.z});

constexpr Vec3 kHaze = Rgb255(206, 217, 228);
constexpr Vec3 kHorizonSky = Rgb255(214, 225, 236);
constexpr Vec3 kZenithSky = Rgb255(112, 150, 200);
constexpr Vec3 kSunGlow = Rgb255(255, 246, 224);

constexpr Vec3 kSnowLit = Rgb255(246, 249, 255);
constexpr Vec3 kSnowShade = Rgb255(138, 160, 196);
constexpr Vec3 kIceLit = Rgb255(182, 222, 242);
constexpr Vec3 kIceShade = Rgb255(78, 118, 160);
constexpr Vec3 kRockLit = Rgb255(118, 122, 134);
constexpr Vec3 kRockShade = Rgb255(50, 58, 78);

struct LayerLook {
  float frequency;  // noise cells per radian of azimuth
  float haze;       // aerial perspective at the crest
  float ice;        // 0 = snow and rock, 1 = glassy blue ice
  std::uint32_t seed;
};

constexpr LayerLook kLooks[] = {
    {300.0f, 0.06f, 0.75f, 301},  // near ice ridges
    {130.0f, 0.20f, 0.45f, 302},  // crater rims
    {70.0f, 0.42f, 0.10f, 303},   // distant mountains
};

Vec3 OnCircle(float azimuth, float radius, float z) {
  return {std::cos(azimuth) * radius, std::sin(azimuth) * radius, z};
}

float AngleBetween(float a, float b) {
  float d = std::fmod(a - b, 2.0f * kPi);
  if (d > kPi) d -= 2.0f * kPi;
  if (d < -kPi) d += 2.0f * kPi;
  return d;
}

}  // namespace

// ---- 1. IceCraterSky -------------------------------------------------------------------

IceCraterSky::IceCraterSky() {
  for (auto& ridge : ridges_) ridge.resize(kProfileSize);

  // Crater rims: flat-topped arcs with steep shoulders, as a crater's far wall looks
  // from outside, scattered round the horizon.
  struct Rim {
    float centre, halfWidth, height;
  };
  Random random(0x1CE5);
  std::vector<Rim> rims;
  for (int i = 0; i < 11; ++i)
    rims.push_back({random.Uniform(0.0f, 2.0f * kPi), Deg(random.Uniform(7.0f, 26.0f)),
                    Deg(random.Uniform(2.5f, 6.0f))});

  for (int i = 0; i < kProfileSize; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kProfileSize;

    // Distant mountains: ridged noise gives sharp summits, a smooth swell under them
    // gives shoulders, and a slow envelope groups them into ranges and gaps.
    const float massif = SmoothStep(-0.55f, 0.55f, Fbm3(OnCircle(a, 1.3f, 5.0f), 3, 11));
    const float peaks = Ridged3(OnCircle(a, 3.2f, 0.0f), 8, 12);
    const float swell = 0.5f + 0.5f * Fbm3(OnCircle(a, 5.0f, 8.0f), 4, 17);
    ridges_[kFar][i] =
        Deg(2.5f) + Deg(14.0f) * (0.25f + 0.75f * massif) * (0.65f * std::pow(peaks, 1.3f) + 0.35f * swell);

    float rim = Deg(0.7f) + Deg(0.35f) * (Fbm3(OnCircle(a, 6.0f, 2.0f), 5, 13) + 0.5f);
    for (const Rim& r : rims) {
      const float t = std::fabs(AngleBetween(a, r.centre)) / r.halfWidth;
      if (t < 1.0f) {
        const float shape = std::sqrt(1.0f - std::pow(t, 4.0f));
        const float jag = 1.0f + 0.07f * Fbm3(OnCircle(a, 25.0f, 7.0f), 4, 14);
        rim = std::max(rim, r.height * shape * jag);
      }
    }
    ridges_[kRims][i] = rim;

    const float hummocks = std::pow(Ridged3(OnCircle(a, 9.0f, 3.0f), 6, 15), 2.2f);
    const float patches = SmoothStep(-0.3f, 0.5f, Fbm3(OnCircle(a, 2.0f, 9.0f), 3, 16));
    ridges_[kNear][i] = Deg(0.15f) + Deg(1.6f) * hummocks * (0.35f + 0.65f * patches);
  }
}

float IceCraterSky::Ridge(Layer layer, float azimuth) const {
  float f = azimuth / (2.0f * kPi) * kProfileSize;
  f -= std::floor(f / kProfileSize) * kProfileSize;
  const int i0 = static_cast<int>(f) % kProfileSize;
  const int i1 = (i0 + 1) % kProfileSize;
  const float t = f - std::floor(f);
  return Mix(ridges_[layer][i0], ridges_[layer][i1], t);
}

Vec3 IceCraterSky::Sky(Vec3 d, float elevation) const {
  const float up = Clamp01(elevation / (kPi / 2));
  Vec3 colour = Mix(kHorizonSky, kZenithSky, std::pow(up, 0.55f));

  // Thin, sunlit cloud banks projected on a high flat ceiling; they fade into the haze
  // toward the horizon, where the ceiling is seen from far away.
  if (d.y > 0.01f) {
    const float k = 0.55f / d.y;
    const Vec3 q{d.x * k, d.z * k, 1.7f};
    const float density = Fbm3(q, 6, 21) + 0.5f * Fbm3(q * 0.3f, 3, 22);
    const float cover = SmoothStep(0.05f, 0.65f, density);
    const float fade = SmoothStep(0.03f, 0.3f, d.y);
    const float toSun = std::max(0.0f, Dot(d, kSun));
    const Vec3 cloud = Mix(Rgb255(196, 204, 216), Rgb255(255, 255, 255), 0.35f + 0.65f * std::pow(toSun, 3.0f));
    colour = Mix(colour, cloud, cover * fade * 0.6f);
  }

  // Haze hugging the horizon, then the glow round the sun: a wide soft halo, a tighter
  // bright one and the white-hot core.
  colour = Mix(colour, kHaze, std::exp(-std::max(elevation, 0.0f) / Deg(4.0f)) * 0.5f);
  // Blended rather than added, so no channel clips before the others and rings the sun
  // with false colours: a warm halo, then a white-hot core fading into it.
  const float c = std::max(0.0f, Dot(d, kSun));
  const float halo = 0.25f * std::pow(c, 5.0f) + 0.4f * std::pow(c, 40.0f);
  colour = Mix(colour, kSunGlow, Clamp01(halo));
  return Mix(colour, Vec3{1, 1, 1}, Clamp01(1.2f * std::pow(c, 600.0f)));
}

Vec3 IceCraterSky::Terrain(Layer layer, float a, float e, Vec3 horizontal) const {
  const LayerLook& look = kLooks[layer];
  const float crest = Ridge(layer, a);
  const float depth = crest - e;
  const float rel = Clamp01(depth / std::max(crest, Deg(0.3f)));  // 0 at the crest, 1 at its foot

  // Relief on the face of the flat: noise over (azimuth, elevation), a little stretched
  // downhill, and its slopes both ways for the normal.
  const float k = look.frequency;
  const float step = 0.3f / k;
  const auto relief = [&](float az, float el) { return Fbm3(OnCircle(az, k, el * k * 0.55f), 5, look.seed); };
  const float h = relief(a, e);
  const float slopeAcross = (relief(a + step, e) - h) / (step * k);
  const float slopeUp = (relief(a, e + step) - h) / (step * k);
  const float ridgeSlope = (Ridge(layer, a + Deg(0.3f)) - Ridge(layer, a - Deg(0.3f))) / Deg(0.6f);

  // Crater walls show their strata: ledges that hold snow between bare bands.
  float ledges = 0.0f;
  if (layer == kRims) ledges = 0.35f * std::sin(e * k * 1.6f + 2.5f * h) - 0.1f;

  const Vec3 sideways{std::cos(a), 0.0f, -std::sin(a)};
  const float upness = 0.45f + 0.35f * (1.0f - rel) + 0.7f * slopeUp + ledges;
  const Vec3 normal = Normalize(-horizontal + sideways * (-1.4f * ridgeSlope - 0.7f * slopeAcross) + Vec3{0, 1, 0} * upness);

  const float light = Clamp01(0.12f + 1.15f * std::max(0.0f, Dot(normal, kSun)));
  const float cover = SmoothStep(0.3f, 0.55f, normal.y + 0.25f * h);
  const Vec3 snowLit = Mix(kSnowLit, kIceLit, look.ice), snowShade = Mix(kSnowShade, kIceShade, look.ice);
  const Vec3 lit = Mix(kRockLit, snowLit, cover), shade = Mix(kRockShade, snowShade, cover);
  Vec3 colour = Mix(shade, lit, light);

  // Fine grain, a bright rim on crests against the sun, then air between us and it,
  // thickest low down where mist lies in the crater floors.
  colour = colour * (1.0f + 0.07f * Noise3(OnCircle(a, k * 6.0f, e * k * 6.0f), look.seed + 9));
  const float rimLight = std::exp(-depth / Deg(0.07f)) * std::pow(std::max(0.0f, Dot(horizontal, kSunFlat)), 3.0f);
  colour = colour + Vec3{1, 1, 1} * (0.35f * rimLight);
  const float haze = look.haze + (1.0f - look.haze) * 0.9f * std::pow(rel, 3.0f);
  return Mix(colour, kHaze, haze);
}

Vec3 IceCraterSky::Ground(Vec3 d, float elevation) const {
  // The crater floor seen from a unit height: a sheet of old blue ice under patches of
  // drifted snow, crazed with thin cracks, disappearing into the mist at the horizon.
  const float distance = 1.0f / std::tan(std::max(-elevation, Deg(0.05f)));
  const Vec3 flat = Normalize({d.x, 0.0f, d.z});
  const Vec3 p{flat.x * distance, flat.z * distance, 0.5f};
  const float detail = std::exp(-distance / 18.0f);  // far detail would only alias

  const float tone = Fbm3(p * 0.35f, 4, 41) * (0.4f + 0.6f * detail);
  Vec3 colour = Mix(Rgb255(52, 78, 108), Rgb255(128, 160, 190), Clamp01(0.5f + 0.7f * tone));
  const float snow = SmoothStep(-0.05f, 0.35f, Fbm3(p * 0.07f + Vec3{0, 0, 3}, 4, 42));
  colour = Mix(colour, Rgb255(214, 224, 236), snow * 0.85f);
  // Cracks are the zero lines of two noises, the second finer; wind ripples in the snow.
  const float crack = std::max(SmoothStep(0.975f, 0.997f, 1.0f - std::fabs(Noise3(p * 1.3f, 43))),
                               0.6f * SmoothStep(0.97f, 0.995f, 1.0f - std::fabs(Noise3(p * 3.1f, 44))));
  colour = Mix(colour, Rgb255(24, 42, 66), crack * detail * (1.0f - 0.8f * snow) * 0.7f);
  colour = colour * (1.0f + 0.06f * detail * Noise3(Vec3{p.x * 9.0f, p.y * 2.5f, 0.0f}, 45));

  // Straight down is darker, so the floor reads as ground under a bright sky.
  colour = colour * (0.5f + 0.5f * (1.0f - std::exp(-distance / 3.0f)));
  const float mist = 1.0f - std::exp(-distance / 30.0f);
  return Mix(colour, kHaze, mist);
}

Vec3 IceCraterSky::operator()(Vec3 direction) const {
  const Vec3 d = Normalize(direction);
  const float elevation = std::asin(std::clamp(d.y, -1.0f, 1.0f));
  if (elevation > Deg(20.0f)) return Sky(d, elevation);

  const float azimuth = std::atan2(d.x, d.z);
  const Vec3 horizontal = Normalize({d.x, 0.0f, d.z});
  if (elevation < 0.0f) return Ground(d, elevation);
  for (Layer layer : {kNear, kRims, kFar})
    if (elevation < Ridge(layer, azimuth)) return Terrain(layer, azimuth, elevation, horizontal);
  return Sky(d, elevation);
}

// ---- 2. Cube faces ---------------------------------------------------------------------

const std::array<CubeFace, 6>& CubeFaces() {
  static const std::array<CubeFace, 6> faces{{
      {"ft", [](float u, float v) { return Vec3{1 - 2 * u, 1 - 2 * v, 1}; }},
      {"bk", [](float u, float v) { return Vec3{2 * u - 1, 1 - 2 * v, -1}; }},
      {"rt", [](float u, float v) { return Vec3{-1, 1 - 2 * v, 1 - 2 * u}; }},
      {"lf", [](float u, float v) { return Vec3{1, 1 - 2 * v, 2 * u - 1}; }},
      {"up", [](float u, float v) { return Vec3{2 * u - 1, 1, 1 - 2 * v}; }},
      {"dn", [](float u, float v) { return Vec3{1 - 2 * u, -1, 1 - 2 * v}; }},
  }};
  return faces;
}

// ---- 3. Pictures -----------------------------------------------------------------------

Picture SkyFace(const IceCraterSky& sky, const CubeFace& face, int size) {
  Picture picture(size, size);
  const float texel = 1.0f / size;
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * texel, v = (y + 0.5f) * texel;
      const Vec3 d = face.direction(u, v);
      // Ridge lines and far ground are sharp and busy: four samples per pixel there,
      // one in the open sky.
      const float elevation = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
      Vec3 colour;
      if (elevation > Deg(-6.0f) && elevation < Deg(19.0f)) {
        for (int s = 0; s < 4; ++s) {
          const float su = u + ((s & 1) - 0.5f) * 0.5f * texel, sv = v + ((s >> 1) - 0.5f) * 0.5f * texel;
          colour += sky(face.direction(su, sv)) * 0.25f;
        }
      } else {
        colour = sky(d);
      }
      picture.Set(x, y, Clamp01(colour));
    }
  });
  return picture;
}

Picture CloudLayer(int size, CloudStyle style, unsigned seed) {
  Picture picture(size, size);
  const Vec3 ground = Rgb255(46, 56, 74);
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      float density, shade;
      if (style == CloudStyle::kBillows) {
        // Heaped clouds: a threshold of fractal noise; the side toward the light (up and
        // left in the picture) is brighter, found by sampling the density a step away.
        const auto field = [&](float s, float t) { return TileFbm2(s, t, 3, 3, 6, seed, 0.5f); };
        const float f = field(u, v);
        density = SmoothStep(-0.05f, 0.5f, f);
        const float toLight = f - field(u - 4.0f / size, v - 4.0f / size);
        shade = Clamp01(0.6f + 0.5f * (f - 0.1f) + 3.0f * toLight);
      } else {
        // Wind-drawn streaks: noise with three times as many cells down as across, bent by
        // a second noise so the streaks wave.
        const float warp = 0.12f * TileFbm2(u, v, 3, 3, 4, seed + 1);
        const float f = TileFbm2(u + warp, v + 0.5f * warp, 2, 6, 6, seed, 0.55f);
        density = SmoothStep(0.05f, 0.6f, f);
        shade = Clamp01(0.75f + 0.4f * f);
      }
      const Vec3 cloud = Mix(Rgb255(150, 158, 172), Rgb255(255, 255, 255), shade);
      picture.Set(x, y, Clamp01(Mix(ground, cloud, density)));
    }
  });
  return picture;
}

Picture SkyReflection(const IceCraterSky& sky, int size) {
  constexpr float kReflectionStrength = 0.28f;
  // A sphere map shows, at picture point (x, y) of the unit disk, the direction a mirror
  // ball with normal (x, y, √(1-x²-y²)) reflects toward a viewer on +z. Outside the disk
  // the rim colour continues. The reflection is softened by averaging a small cone of
  // directions, as a painted hull is no mirror. The map is added to the hull's colour, so
  // it is kept dark: a faint sheen of sky, not a chrome finish.
  Picture picture(size, size);
  ForEachRow(size, [&](int row) {
    for (int col = 0; col < size; ++col) {
      float x = 2.0f * (col + 0.5f) / size - 1.0f, y = 1.0f - 2.0f * (row + 0.5f) / size;
      const float r = std::sqrt(x * x + y * y);
      if (r > 0.995f) x *= 0.995f / r, y *= 0.995f / r;
      const float nz = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
      const Vec3 reflected{2 * nz * x, 2 * nz * y, 2 * nz * nz - 1};
      Vec3 colour;
      for (int s = 0; s < 4; ++s) {
        const Vec3 jitter{((s & 1) - 0.5f) * 0.1f, ((s >> 1) - 0.5f) * 0.1f, 0.0f};
        // Eye space looks along -z; the sky function looks along +z at the start view.
        const Vec3 d = reflected + jitter;
        colour += sky(Vec3{-d.x, d.y, -d.z}) * 0.25f;
      }
      picture.Set(col, row, Clamp01(Mix(Rgb255(150, 160, 172), colour, 0.75f) * kReflectionStrength));
    }
  });
  return picture;
}

}  // namespace gunart
