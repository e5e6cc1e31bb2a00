// noise.cpp - random numbers and coherent noise.
#include "noise.h"

#include <cmath>

namespace art {

// Turns seeds into repeatable pseudo-random values. Random steps a 64-bit state by a constant and
// scrambles it, so every draw moves the sequence on and adding or reordering draws changes the
// later ones. Hash2 keeps no state and depends on its arguments alone. Perlin uses Random only
// while shuffling its table in the constructor; evaluation then just reads that table, and Fbm and
// Ridged sum such evaluations.
std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1.
float Random::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float Random::Uniform(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

// n must be positive, as it is the divisor.
int Random::Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

float Hash2(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic makes the wrap-around well defined, for negative coordinates too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                    seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

Perlin::Perlin(std::uint64_t seed) {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  Random random(seed);
  // Fisher-Yates shuffle: j may equal i, which lets an entry stay in place.
  for (int i = 255; i > 0; --i) {
    const int j = random.Below(i + 1);
    std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
  }
  // The table is stored twice because lookups add a coordinate to an entry: 255 + 255 + 1 = 511 is
  // the highest index, so no second wrap is needed.
  for (std::size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

namespace {

// Slope and curvature are zero at t = 0 and t = 1, which hides the cell borders.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Eight gradient directions (the diagonals and the axes) chosen by the hash.
float Grad(std::uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return x - y;
    case 2: return -x + y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float Perlin::operator()(float x, float y) const {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Masking repeats the pattern every 256 cells and maps cell -1 to 255.
  const int xi = static_cast<int>(fx) & 255;
  const int yi = static_cast<int>(fy) & 255;
  const float xf = x - fx;
  const float yf = y - fy;
  const float u = Fade(xf);
  const float v = Fade(yf);
  auto p = [this](int i) { return static_cast<int>(perm_[static_cast<std::size_t>(i)]); };
  const int aa = p(p(xi) + yi);
  const int ab = p(p(xi) + yi + 1);
  const int ba = p(p(xi + 1) + yi);
  const int bb = p(p(xi + 1) + yi + 1);
  // Each corner's gradient is applied to the offset from that corner, so the noise is 0 at
  // whole-number coordinates.
  const float x1 = Lerp(Grad(static_cast<std::uint8_t>(aa), xf, yf), Grad(static_cast<std::uint8_t>(ba), xf - 1, yf), u);
  const float x2 =
      Lerp(Grad(static_cast<std::uint8_t>(ab), xf, yf - 1), Grad(static_cast<std::uint8_t>(bb), xf - 1, yf - 1), u);
  return Lerp(x1, x2, v);
}

float Perlin::Fbm(float x, float y, int octaves, float lacunarity, float gain) const {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is shifted so that lattice points of different octaves never coincide.
    sum += amplitude * (*this)(x + 17.3f * static_cast<float>(i), y - 9.1f * static_cast<float>(i));
    norm += amplitude;
    amplitude *= gain;
    x *= lacunarity;
    y *= lacunarity;
  }
  // Needs at least one octave, or norm is 0. The factor 1.4 widens the averaged range.
  return sum / norm * 1.4f;
}

float Perlin::Ridged(float x, float y, int octaves) const {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Crests lie where the noise crosses zero; squaring sharpens them.
    const float n = 1.0f - std::fabs((*this)(x + 31.7f * static_cast<float>(i), y + 5.3f * static_cast<float>(i)));
    sum += amplitude * n * n;
    norm += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
  }
  return sum / norm;
}

}  // namespace art
