// noise.cpp - gradient noise. Instead of a permutation table the lattice points are hashed
// with a 32-bit integer mixer: any seed gives an independent field and the lattice can be
// wrapped at any period (for tiling textures) by reducing the coordinates before hashing.
#include "noise.h"

#include <cmath>

namespace gunart {

// Turns integer mixing into repeatable random numbers and smooth noise fields. The noise functions
// floor a point to its lattice cell, hash each corner with the seed to pick a gradient, and blend
// the corner values with Fade weights; the fractal functions sum such layers and divide by the
// total amplitude. Only Random carries state: each draw advances it, so reordering calls changes
// the numbers that follow. The noise functions depend on their arguments alone, so threads can
// call them at once.
std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The shift keeps 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) / 2^24
// and rounding cannot reach 1.
float Random::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float Random::Uniform(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

namespace {

std::uint32_t Mix32(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// One multiply per coordinate, then a full avalanche: cheap, and neighbouring lattice
// points come out unrelated.
std::uint32_t HashLattice(int x, int y, int z, std::uint32_t seed) {
  // Casting to unsigned makes negative coordinates and overflowing products wrap modulo 2^32,
  // which is well defined.
  const std::uint32_t h = seed * 0x9E3779B9u + static_cast<std::uint32_t>(x) * 0x8DA6B343u +
                          static_cast<std::uint32_t>(y) * 0xD8163841u + static_cast<std::uint32_t>(z) * 0xCB1AB31Fu;
  return Mix32(h ^ (h >> 13) ^ seed);
}

// The twelve cube-edge directions of improved Perlin noise: no axis is preferred, so the
// noise has no visible grain along the lattice.
float Grad3(std::uint32_t h, float x, float y, float z) {
  // Each case is the dot product of the offset with one edge direction: h = 16 gives case 4, the
  // gradient (1, 0, 1).
  switch (h % 12) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
  }
}

float Grad2(std::uint32_t h, float x, float y) {
  // Eight directions around the circle, unit length.
  constexpr float k = 0.70710678f;
  switch (h & 7) {
    case 0: return x;
    case 1: return -x;
    case 2: return y;
    case 3: return -y;
    case 4: return k * (x + y);
    case 5: return k * (x - y);
    case 6: return k * (-x + y);
    default: return k * (-x - y);
  }
}

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// C++ remainders keep the dividend's sign, hence the second step: Wrap(-1, 8) goes -1, 7, 7. The
// period must be positive.
int Wrap(int v, int period) { return ((v % period) + period) % period; }

}  // namespace

float Noise3(Vec3 p, std::uint32_t seed) {
  // A plain cast would truncate toward zero; floor puts -0.3 in cell -1 with offset 0.7, keeping
  // offsets in 0..1.
  const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  const float x = p.x - fx, y = p.y - fy, z = p.z - fz;
  const float u = Fade(x), v = Fade(y), w = Fade(z);
  const auto g = [&](int dx, int dy, int dz) {
    return Grad3(HashLattice(ix + dx, iy + dy, iz + dz, seed), x - dx, y - dy, z - dz);
  };
  const float x00 = Mix(g(0, 0, 0), g(1, 0, 0), u), x10 = Mix(g(0, 1, 0), g(1, 1, 0), u);
  const float x01 = Mix(g(0, 0, 1), g(1, 0, 1), u), x11 = Mix(g(0, 1, 1), g(1, 1, 1), u);
  return Mix(Mix(x00, x10, v), Mix(x01, x11, v), w);
}

float Fbm3(Vec3 p, int octaves, std::uint32_t seed) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed because doubling p keeps the origin fixed, where layers would
    // otherwise share gradients.
    sum += amplitude * Noise3(p, seed + static_cast<std::uint32_t>(i) * 131u);
    norm += amplitude;
    amplitude *= 0.5f;
    p = p * 2.0f;
  }
  // At least one octave is needed, or this divides zero by zero.
  return sum / norm * 1.4f;
}

float Ridged3(Vec3 p, int octaves, std::uint32_t seed) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Zero crossings of the noise become the crests: noise 0 gives 1, while 0.5 gives 0.25 after
    // squaring.
    const float r = 1.0f - std::fabs(Noise3(p, seed + static_cast<std::uint32_t>(i) * 131u));
    sum += amplitude * r * r;
    norm += amplitude;
    amplitude *= 0.5f;
    p = p * 2.0f;
  }
  return sum / norm;
}

float TileNoise2(float px, float py, int periodX, int periodY, std::uint32_t seed) {
  const float fx = std::floor(px), fy = std::floor(py);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float x = px - fx, y = py - fy;
  const float u = Fade(x), v = Fade(y);
  const auto g = [&](int dx, int dy) {
    // Only the hashed coordinates wrap; the offsets stay relative to the real corner. With period
    // 4, the right corner of cell 3 hashes as 0, matching the next tile.
    return Grad2(HashLattice(Wrap(ix + dx, periodX), Wrap(iy + dy, periodY), 0, seed), x - dx, y - dy);
  };
  // With unit gradients the blend peaks near 0.707, so 1.4 stretches it to just under 1.
  return Mix(Mix(g(0, 0), g(1, 0), u), Mix(g(0, 1), g(1, 1), u), v) * 1.4f;
}

float TileFbm2(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed, float gain) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Frequency and period must double together: period 3 in octave 2 gives 12 cells, and x = 1
    // lands on lattice 12, which wraps to 0.
    const int px = periodX << i, py = periodY << i;
    sum += amplitude * TileNoise2(x * px, y * py, px, py, seed + static_cast<std::uint32_t>(i) * 131u);
    norm += amplitude;
    amplitude *= gain;
  }
  return sum / norm * 1.4f;
}

float TileRidged2(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    const int px = periodX << i, py = periodY << i;
    const float r =
        1.0f - std::fabs(TileNoise2(x * px, y * py, px, py, seed + static_cast<std::uint32_t>(i) * 131u));
    sum += amplitude * r * r;
    norm += amplitude;
    amplitude *= 0.5f;
  }
  return sum / norm;
}

}  // namespace gunart
