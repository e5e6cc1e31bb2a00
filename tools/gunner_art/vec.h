// vec.h - the small vector arithmetic every generator shares.
//
// Index
//   1. Scalars - clamping, blending and smooth steps
//   2. Vec2    - image-plane points
//   3. Vec3    - directions, positions and colours
#pragma once

#include <algorithm>
#include <cmath>

namespace gunart {

inline constexpr float kPi = 3.14159265358979f;

// ---- 1. Scalars ------------------------------------------------------------------------

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped, so values outside 0..1 extrapolate: Mix(2, 4, 1.5) is 5.
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// ---- 2. Vec2 ---------------------------------------------------------------------------

struct Vec2 {
  float x = 0, y = 0;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// ---- 3. Vec3 ---------------------------------------------------------------------------

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
constexpr Vec3 operator*(float k, Vec3 a) { return a * k; }
// Multiplies component by component, which tints one colour by another; Dot is the product that
// yields a single number.
constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the operands matters: x cross y gives +z, and swapping them flips the sign.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back as zero instead of being divided by its length, so a caller can't count
// on a unit length for such input.
inline Vec3 Normalize(Vec3 a) {
  const float len = Length(a);
  return len > 0 ? a * (1.0f / len) : Vec3{0, 0, 0};
}
inline Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Each channel is cut on its own, so an overbright colour can change its hue: (2, 1, 0.5) becomes
// (1, 1, 0.5).
inline Vec3 Clamp01(Vec3 c) { return {Clamp01(c.x), Clamp01(c.y), Clamp01(c.z)}; }

// Colours are Vec3 in 0..1 (r, g, b); this spells them from 0..255 bytes.
constexpr Vec3 Rgb255(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

}  // namespace gunart
