// noise.h - deterministic random numbers and coherent noise.
//
// Index
//   1. Random   - small seeded generator (same numbers on every machine and compiler)
//   2. Hash     - stateless hash of integer lattice points to 0..1
//   3. Noise    - Perlin gradient noise, fractal sums (fbm) and ridged noise
#pragma once

#include <array>
#include <cstdint>

namespace art {

// ---- 1. Random -----------------------------------------------------------------------

// splitmix64: tiny, fast and exactly defined, unlike the standard library's distributions,
// so a rebuild on another toolchain paints the very same pictures.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  float Uniform();                    // [0, 1)
  float Uniform(float lo, float hi);  // [lo, hi)
  int Below(int n);                   // 0 .. n-1

 private:
  std::uint64_t state_;
};

// ---- 2. Hash -------------------------------------------------------------------------

// A well-mixed value in [0, 1) for the lattice point (x, y) under `seed`.
float Hash2(int x, int y, std::uint32_t seed);

// ---- 3. Noise ------------------------------------------------------------------------

// Classic 2D Perlin gradient noise over a seeded permutation; values roughly in -1..1.
class Perlin {
 public:
  explicit Perlin(std::uint64_t seed);
  float operator()(float x, float y) const;

  // Sum of `octaves` layers, each at `lacunarity` times the frequency and `gain` times
  // the amplitude of the one before; normalised to roughly -1..1.
  float Fbm(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
  // Fractal sum of 1 - |noise|: sharp crests, good for cracks, streaks and billows; 0..1.
  float Ridged(float x, float y, int octaves) const;

 private:
  std::array<std::uint8_t, 512> perm_{};
};

}  // namespace art
