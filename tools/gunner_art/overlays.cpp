// overlays.cpp - sea, aiming cross, scope mask and explosion sheet.
#include "overlays.h"

#include <cmath>
#include <vector>

#include "noise.h"

namespace gunart {

// ---- 1. Sea ----------------------------------------------------------------------------

// The water is a height field: a dozen travelling-wave trains whose wave vectors are
// whole numbers of cycles per tile (so the field wraps exactly), with sharpened crests,
// plus tileable noise for the chop. The picture is then shaded from the field's normals
// as the game's unlit plane never will be: a pale sky reflected more on facets tipped
// toward the viewer, the deep colour in the troughs, a green glow through thin crests and
// broken foam on the steepest tops.
Picture Sea(int size) {
  struct Wave {
    int kx, ky;
    float amplitude, phase;
  };
  Random random(0x5EA);
  std::vector<Wave> waves;
  for (int i = 0; i < 24; ++i) {
    const float angle = 0.35f + random.Uniform(-1.1f, 1.1f);  // the wind blows roughly along +x
    const float cycles = random.Uniform(6.0f, 30.0f);
    const Wave w{static_cast<int>(std::lround(std::cos(angle) * cycles)),
                 static_cast<int>(std::lround(std::sin(angle) * cycles)), 1.0f / (4.0f + cycles),
                 random.Uniform(0.0f, 2.0f * kPi)};
    if (w.kx != 0 || w.ky != 0) waves.push_back(w);
  }

  const auto index = [size](int x, int y) {
    return static_cast<std::size_t>((y + size) % size) * size + static_cast<std::size_t>((x + size) % size);
  };
  std::vector<float> height(static_cast<std::size_t>(size) * size);
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      // The trains rise and fall in groups under four slow noise envelopes, each train
      // under one of them, so no crest runs straight across the tile.
      float groups[4];
      for (int g = 0; g < 4; ++g) groups[g] = Clamp01(0.45f + 0.8f * TileFbm2(u, v, 3, 3, 2, 0x600u + g));
      float h = 0;
      for (std::size_t i = 0; i < waves.size(); ++i) {
        const Wave& w = waves[i];
        const float s = 0.5f + 0.5f * std::sin(2.0f * kPi * (w.kx * u + w.ky * v) + w.phase);
        h += w.amplitude * groups[i % 4] * (s * s * std::sqrt(s) - 0.35f);  // sharpened crests
      }
      h += 0.06f * TileFbm2(u, v, 16, 16, 5, 0x5EB, 0.55f);
      height[index(x, y)] = h;
    }
  });

  Picture picture(size, size);
  const Vec3 toLight = Normalize({-0.35f, -0.6f, 0.72f});
  const Vec3 toViewer = Normalize({0.0f, 1.0f, 0.35f});
  ForEachRow(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float h = height[index(x, y)];
      const float dx = height[index(x + 1, y)] - height[index(x - 1, y)];
      const float dy = height[index(x, y + 1)] - height[index(x, y - 1)];
      const Vec3 normal = Normalize({-dx * size * 0.018f, -dy * size * 0.018f, 1.0f});
      const float facing = Clamp01(Dot(normal, toViewer));
      const float fresnel = 0.25f + 0.75f * std::pow(1.0f - facing, 3.0f);
      const float diffuse = Clamp01(Dot(normal, toLight));
      const float crest = SmoothStep(0.02f, 0.12f, h);

      Vec3 colour = Mix(Rgb255(18, 38, 50), Rgb255(44, 74, 82), Clamp01(0.5f + 4.0f * h));
      colour = colour + Rgb255(22, 52, 44) * (crest * 0.5f);
      colour = Mix(colour, Rgb255(132, 148, 160), fresnel * 0.5f);
      colour = colour * (0.75f + 0.4f * diffuse);
      const Vec3 mirror = normal * (2.0f * Dot(normal, toViewer)) - toViewer;
      colour = colour + Vec3{1, 1, 1} * (0.5f * std::pow(Clamp01(Dot(mirror, toLight)), 40.0f));

      const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      const float froth = TileFbm2(u, v, 32, 32, 3, 0x5EC);
      const float foam = SmoothStep(0.16f, 0.24f, h + 0.05f * froth) * SmoothStep(0.0f, 0.4f, froth);
      colour = Mix(colour, Rgb255(200, 212, 214), foam * 0.75f);
      picture.Set(x, y, Clamp01(colour));
    }
  });
  return picture;
}

// ---- 2. CrossHair ----------------------------------------------------------------------

namespace {

// Coverage of a pixel by a shape, from an 8 × 8 grid of samples: the antialiasing of
// the small pictures.
template <typename Inside>
float Coverage(int x, int y, const Inside& inside) {
  int hits = 0;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i)
      if (inside(x + (i + 0.5f) / 8.0f, y + (j + 0.5f) / 8.0f)) ++hits;
  return hits / 64.0f;
}

}  // namespace

Picture CrossHair(int size) {
  const float c = size / 2.0f;
  const float halfWidth = size / 32.0f;                     // arms 2 pixels wide at 32
  const float gap = size * 0.13f, reach = size * 0.44f;     // arms from the gap to near the edge
  const float dot = size * 0.045f;
  const auto inside = [&](float px, float py) {
    const float dx = std::fabs(px - c), dy = std::fabs(py - c);
    const bool arm = (dx <= halfWidth && dy >= gap && dy <= reach) || (dy <= halfWidth && dx >= gap && dx <= reach);
    return arm || dx * dx + dy * dy <= dot * dot;
  };
  Picture picture(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) picture.Set(x, y, {1, 1, 1}, Coverage(x, y, inside));
  return picture;
}

// ---- 3. ScopeMask ----------------------------------------------------------------------

Picture ScopeMask(int size) {
  const float c = size / 2.0f;
  const float lens = size * kScopeLensRadius;
  const float thin = std::max(1.0f, size / 512.0f);        // half width of the fine hairs
  const float post = size * 0.007f;                        // half width of the heavy posts
  const float postStart = size * 0.2f;                     // posts end this far from the centre
  const float dotSpacing = size * 0.04f, dotRadius = size * 0.0065f;
  const Vec3 reticle = Rgb255(20, 20, 20);

  Picture picture(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r >= lens) {
        // The tube: a lit lip round the lens, fading into the dark inside of the tube.
        // Never quite black, so none of it turns transparent.
        const float lip = std::exp(-(r - lens) / (size * 0.012f));
        const float fall = Clamp01((r - lens) / (size * 0.25f));
        const float grey = 40.0f + 34.0f * lip - 10.0f * fall;
        picture.Set(x, y, Rgb255(0, 0, 0) + Vec3{grey, grey, grey * 1.04f} * (1.0f / 255.0f));
        continue;
      }
      const float ax = std::fabs(dx), ay = std::fabs(dy);
      bool mark = ax <= thin || ay <= thin;                                    // cross hairs
      mark = mark || (ay <= post && ax >= postStart) || (ax <= post && dy >= postStart);  // posts: left, right, below
      // Mil dots along the fine hairs, between the centre and the posts.
      for (int i = 1; !mark && i * dotSpacing < postStart - dotSpacing * 0.5f; ++i) {
        const float along = i * dotSpacing;
        for (float px : {along, -along}) {
          if ((dx - px) * (dx - px) + dy * dy <= dotRadius * dotRadius) mark = true;
          if ((dy - px) * (dy - px) + dx * dx <= dotRadius * dotRadius) mark = true;
        }
      }
      picture.Set(x, y, mark ? reticle : Vec3{0, 0, 0});
    }
  }
  return picture;
}

// ---- 4. ExplosionSheet -----------------------------------------------------------------

namespace {

// Black body colours from dull red through orange and yellow to white.
Vec3 FireColour(float heat) {
  static const Vec3 keys[] = {Rgb255(0, 0, 0),      Rgb255(96, 12, 2),    Rgb255(206, 58, 6),
                              Rgb255(250, 132, 24), Rgb255(255, 206, 88), Rgb255(255, 250, 228)};
  const float f = Clamp01(heat) * 5.0f;
  const int i = std::min(static_cast<int>(f), 4);
  return Mix(keys[i], keys[i + 1], f - i);
}

struct Burst {
  float size;          // radius of the grown fireball, in frame half-widths
  std::uint32_t seed;
};
constexpr Burst kMainBurst{0.86f, 811}, kLesserBurst{0.7f, 1733};

// One frame of a burst at time t (0 = flash, 1 = the last thin smoke); p in -1..1 over
// the frame, y up. The fireball is a disk whose edge and inside are shaped by noise that
// is scaled with the growing radius, so the same lumps swell outward frame by frame; it
// cools from the outside in, and its cooled parts turn to grey smoke that rises, spreads
// and fades.
Vec3 BurstFrame(const Burst& burst, float t, Vec2 p) {
  const float radius = burst.size * (0.35f + 0.65f * (1.0f - std::pow(1.0f - t, 2.4f)));
  const Vec2 centre{0.0f, 0.1f * t * t};
  const Vec2 q = (p - centre) * (1.0f / radius);
  const float r = Length(q);
  const Vec3 domain{q.x * 1.5f, q.y * 1.5f, 0.5f * t + static_cast<float>(burst.seed % 97)};

  // Puffs: turbulence (sums of |noise|) at low frequency; each puff is lit from above by
  // comparing the field with itself a little higher up.
  const auto puffs = [&](Vec3 at) {
    return 0.6f * std::fabs(Noise3(at, burst.seed + 1)) + 0.3f * std::fabs(Noise3(at * 2.1f, burst.seed + 2)) +
           0.15f * std::fabs(Noise3(at * 4.3f, burst.seed + 3));
  };
  const float billows = Clamp01(puffs(domain) * 1.6f);
  const float relief = Clamp01(0.8f + 2.2f * (billows - Clamp01(puffs(domain + Vec3{0, 0.08f, 0}) * 1.6f)));
  const float edge = 1.0f + 0.42f * Fbm3(domain * 0.8f, 4, burst.seed) + 0.15f * billows;
  const float density = SmoothStep(edge, edge - 0.3f, r);

  const float cooling = std::pow(1.0f - t, 0.9f);
  const float heat = cooling * (1.35f - 0.95f * std::pow(std::min(r, 1.3f), 1.4f)) * (0.6f + 0.55f * (1.0f - billows)) * relief;
  const float smokeShare = SmoothStep(0.25f, 0.85f, t + 0.3f * r + 0.2f * billows - 0.1f);
  // The last entry stays up for most of the two seconds after the burst, so the smoke thins
  // but remains a visible cloud.
  const float smokeFade = 1.0f - 0.6f * SmoothStep(0.45f, 1.0f, t);
  const Vec3 smoke = Rgb255(112, 105, 98) * ((0.5f + 0.5f * relief) * (0.7f + 0.3f * billows) * smokeFade);
  Vec3 colour = Mix(FireColour(heat), smoke, smokeShare) * density;

  // The flash: a white core, a yellow halo and a few rays, gone by the third frame.
  const float flash = Clamp01(1.0f - t * 3.5f);
  if (flash > 0) {
    const float d = Length(p);
    const float angle = std::atan2(p.y, p.x);
    const float rays = std::pow(std::fabs(std::cos(3.5f * angle + 0.7f * Noise3(Vec3{angle, 0, 1}, burst.seed + 2))), 40.0f);
    colour = colour + Rgb255(255, 240, 190) * (flash * (1.3f * std::exp(-d * d / 0.05f) + 0.5f * std::exp(-d / 0.25f)));
    colour = colour + Rgb255(255, 200, 120) * (flash * rays * std::exp(-d / 0.35f) * 0.8f);
  }

  // Sparks: short streaks flung outward, cooling as they fly.
  if (t < 0.6f) {
    Random random(burst.seed * 7919u);
    for (int i = 0; i < 18; ++i) {
      const float angle = random.Uniform(0.0f, 2.0f * kPi), speed = random.Uniform(0.5f, 1.0f);
      const Vec2 dir{std::cos(angle), std::sin(angle)};
      const float reach = burst.size * (0.25f + 1.0f * speed * std::sqrt(t));
      const float along = p.x * dir.x + p.y * dir.y, across = -p.x * dir.y + p.y * dir.x;
      const float streak = SmoothStep(0.07f, 0.0f, std::fabs(along - reach)) * SmoothStep(0.012f, 0.0f, std::fabs(across));
      colour = colour + FireColour(0.95f - t) * (streak * (1.0f - t / 0.6f));
    }
  }

  // The frame edge stays black, so no cell bleeds into its neighbour.
  const float border = std::max(std::fabs(p.x), std::fabs(p.y));
  return Clamp01(colour * SmoothStep(0.97f, 0.86f, border));
}

}  // namespace

Vec3 MainBurstFrame(float t, Vec2 p) { return BurstFrame(kMainBurst, t, p); }

Picture ExplosionSheet(int frameSize) {
  const int size = frameSize * 4;
  Picture picture(size, size);
  ForEachRow(size, [&](int y) {
    const int strip = y / frameSize;  // 0 = top strip as viewed
    // Table row 0 is the bottom strip, table rows 1..3 run from the top down.
    const int tableRow = strip == 3 ? 0 : strip + 1;
    for (int x = 0; x < size; ++x) {
      const int entry = tableRow * 4 + x / frameSize;
      const Burst& burst = entry >= 8 ? kMainBurst : kLesserBurst;
      const float t = static_cast<float>(entry % 8) / 7.0f;
      const Vec2 p{2.0f * ((x % frameSize) + 0.5f) / frameSize - 1.0f, 1.0f - 2.0f * ((y % frameSize) + 0.5f) / frameSize};
      picture.Set(x, y, BurstFrame(burst, t, p));
    }
  });
  return picture;
}

}  // namespace gunart
