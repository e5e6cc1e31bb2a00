// effects.cpp - fireball, fire puff and smoke puff.
//
// The fireball is a radial glow. Fire and smoke puffs are billowy clusters (see Puff),
// lumpy enough that the stacked, turning, growing sprites of an explosion never show
// the same outline twice. Their alpha reaches 0 well inside the picture: the quad's
// edge must never show.
#include <cmath>
#include <vector>

#include "noise.h"
#include "paint.h"
#include "pictures.h"

namespace art {

namespace {

// Colour of flame by temperature, 0 (dull red, almost gone) to 1 (white-hot).
Color FlameColour(float heat) {
  struct Stop {
    float at;
    Color colour;
  };
  static constexpr Stop kStops[] = {{0.0f, Rgb(0.35f, 0.04f, 0.01f)}, {0.3f, Rgb(0.85f, 0.22f, 0.03f)},
                                    {0.55f, Rgb(1.0f, 0.52f, 0.08f)}, {0.8f, Rgb(1.0f, 0.82f, 0.30f)},
                                    {1.0f, Rgb(1.0f, 0.97f, 0.80f)}};
  heat = Clamp01(heat);
  for (std::size_t i = 1; i < std::size(kStops); ++i) {
    if (heat <= kStops[i].at) {
      const float t = (heat - kStops[i - 1].at) / (kStops[i].at - kStops[i - 1].at);
      return Mix(kStops[i - 1].colour, kStops[i].colour, t);
    }
  }
  return kStops[std::size(kStops) - 1].colour;
}

}  // namespace

// A small hot ball: white-yellow core, orange body and a red fringe fading to black.
// It spins in flight, so three soft flame arms curl round it to make the turning show.
Canvas PaintFireball() {
  Canvas canvas(32, 32);
  const Vec2 c{16.0f, 16.0f};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Vec2 q = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c;
      const float r = Length(q) / 15.0f;
      const float arms = std::sin(3.0f * std::atan2(q.y, q.x) + 5.0f * r);
      const float body = Clamp01(1.0f - r * (1.0f - 0.16f * arms * SmoothStep(0.2f, 0.7f, r)));
      const float heat = std::pow(body, 1.1f) * 1.25f;
      const Color f = Shade(FlameColour(heat), SmoothStep(0.0f, 0.5f, body));
      canvas.At(x, y) = {f.r, f.g, f.b, 1.0f};
    }
  }
  return canvas;
}

namespace {

// A puff is a cluster of soft round billows: the sum of Gaussian blobs scattered round
// the centre, roughened by fbm. The blob sum gives rounded lobes like rolling smoke or
// flame, the fbm breaks up their perfect roundness, and a radial window makes sure
// nothing reaches the picture's border.
class Puff {
 public:
  Puff(std::uint64_t seed, int blobs, float spread, float minRadius, float maxRadius) : rough_(seed) {
    Random random(seed);
    blobs_.push_back({{64.0f, 64.0f}, maxRadius});
    for (int k = 1; k < blobs; ++k) {
      const float a = random.Uniform(0.0f, 6.2831853f);
      const float d = spread * std::sqrt(random.Uniform());
      blobs_.push_back({Polar({64.0f, 64.0f}, d, a), random.Uniform(minRadius, maxRadius)});
    }
  }

  // Thickness at p: about 0 outside, rising to 3 or more in the heart of the puff.
  float Thickness(Vec2 p) const {
    float sum = 0.0f;
    for (const Blob& b : blobs_) {
      const Vec2 q = p - b.centre;
      sum += std::exp(-Dot(q, q) / (b.radius * b.radius));
    }
    const float n = rough_.Fbm(p.x / 14.0f, p.y / 14.0f, 4);
    const float window = SmoothStep(62.0f, 40.0f, Length(p - Vec2{64.0f, 64.0f}));
    return std::max(0.0f, sum + 0.45f * n) * window;
  }

  // Coverage 0..1 at p: soft at the rim, solid inside.
  float Coverage(Vec2 p) const { return SmoothStep(0.12f, 1.1f, Thickness(p)); }

  // How much the puff's surface faces the light at p, about -1..1: the thickness is
  // read as a height, rising away from an edge that faces the light.
  float Facing(Vec2 p) const {
    const Vec2 towardLight{-1.5f, -1.5f};
    return std::clamp((Thickness(p - towardLight) - Thickness(p + towardLight)) * 1.6f, -1.0f, 1.0f);
  }

 private:
  struct Blob {
    Vec2 centre;
    float radius;
  };
  std::vector<Blob> blobs_;
  Perlin rough_;
};

}  // namespace

// A fire puff: rolling lobes of flame, white-yellow where thick, red and thin at the
// rim, its alpha falling to nothing at the edge.
Canvas PaintFire() {
  Canvas canvas(128, 128);
  const Puff puff(4201, 14, 30.0f, 8.0f, 15.0f);
  const Perlin flicker(4202);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float t = puff.Thickness(p);
      if (t <= 0.0f) continue;
      const float heat = Clamp01(SmoothStep(0.0f, 3.2f, t) + 0.3f * (flicker.Ridged(p.x / 11.0f, p.y / 11.0f, 4) - 0.5f));
      const Color f = FlameColour(heat);
      const float alpha = puff.Coverage(p) * (0.7f + 0.3f * heat);
      canvas.At(x, y) = {f.r * alpha, f.g * alpha, f.b * alpha, alpha};
    }
  }
  return canvas;
}

// A smoke puff: soft grey billows lit from the upper left on their bulges, darker in
// their folds, thin and ragged at the edge.
Canvas PaintSmoke() {
  Canvas canvas(128, 128);
  const Puff puff(4301, 16, 32.0f, 8.0f, 15.0f);
  const Perlin wisp(4302);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = puff.Coverage(p);
      if (d <= 0.0f) continue;
      const float grey = Clamp01(0.44f + 0.2f * puff.Facing(p) - 0.015f * puff.Thickness(p) + 0.04f * wisp(p.x / 3.0f, p.y / 3.0f));
      const Color s = Rgb(grey, grey * 0.98f, grey * 0.95f);
      const float alpha = d * 0.92f;
      canvas.At(x, y) = {s.r * alpha, s.g * alpha, s.b * alpha, alpha};
    }
  }
  return canvas;
}

}  // namespace art
