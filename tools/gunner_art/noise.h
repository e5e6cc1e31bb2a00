// noise.h - deterministic random numbers and coherent noise.
//
// Index
//   1. Random        - small seeded generator, the same numbers on every toolchain
//   2. Noise3        - 3D gradient noise, its fractal sum and ridged variant
//   3. TileNoise2    - 2D gradient noise that wraps around a whole-number period
#pragma once

#include <cstdint>

#include "vec.h"

namespace gunart {

// ---- 1. Random -------------------------------------------------------------------------

// splitmix64: fully specified, unlike the standard library's distributions, so every
// build paints the very same pictures.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  float Uniform();                    // [0, 1)
  float Uniform(float lo, float hi);  // [lo, hi)

 private:
  std::uint64_t state_;
};

// ---- 2. Noise3 -------------------------------------------------------------------------

// Gradient noise over the integer lattice, one pseudo-random gradient per lattice point
// chosen by hashing the point with `seed`; roughly -1..1, zero on the lattice.
float Noise3(Vec3 p, std::uint32_t seed);
// Sum of `octaves` layers, each at twice the frequency and half the amplitude; about -1..1.
float Fbm3(Vec3 p, int octaves, std::uint32_t seed);
// Fractal sum of (1 - |noise|)²: sharp crests, for ridges, cracks and billows; 0..1.
float Ridged3(Vec3 p, int octaves, std::uint32_t seed);

// ---- 3. TileNoise2 ---------------------------------------------------------------------

// 2D gradient noise whose lattice wraps every `periodX` cells across and `periodY` cells
// down, so a picture that covers exactly one period tiles without a seam. Different
// periods stretch the features (fewer cells across than down gives streaks across).
float TileNoise2(float x, float y, int periodX, int periodY, std::uint32_t seed);
// Fractal sum in which each octave doubles both the frequency and the periods, so every
// octave wraps at the same place; x, y in 0..1 cover one tile, with `periodX` by `periodY`
// cells in octave 0. About -1..1.
float TileFbm2(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed,
               float gain = 0.5f);
// Ridged variant of TileFbm2; 0..1.
float TileRidged2(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed);

}  // namespace gunart
