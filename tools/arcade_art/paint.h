// paint.h - antialiased vector painting on a Canvas.
//
// Index
//   1. Vec2, Box      - 2D points and bounding boxes
//   2. Shape          - a signed distance function with bounds; the primitive shapes
//   3. Combinators    - union, subtraction, intersection, rounding, offset
//   4. View           - how design units map to canvas pixels (for stretched pictures)
//   5. Fill           - painting a shape with a flat colour or a per-pixel shader
//   6. Lighting       - bevel shading from the shape's own distance field
#pragma once

#include <functional>
#include <vector>

#include "image.h"

namespace art {

// ---- 1. Vec2, Box --------------------------------------------------------------------

struct Vec2 {
  float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline Vec2 operator*(float k, Vec2 a) { return {a.x * k, a.y * k}; }
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 a);
Vec2 Normalize(Vec2 a);
// Rotation by `radians`; with y pointing down the picture a positive angle turns clockwise.
Vec2 Rotate(Vec2 a, float radians);
// Polar point: centre + radius * (cos a, sin a).
Vec2 Polar(Vec2 centre, float radius, float radians);

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// ---- 2. Shape ------------------------------------------------------------------------

// Every shape is a signed distance function: negative inside, positive outside, in design
// units. Painting takes coverage from the distance at each pixel centre (about one pixel
// of analytic antialiasing), and the same field gives bevels and outlines for free.
class Shape {
 public:
  using Field = std::function<float(Vec2)>;
  Shape(Field field, Box bounds) : field_(std::move(field)), bounds_(bounds) {}

  float Distance(Vec2 p) const { return field_(p); }
  const Box& Bounds() const { return bounds_; }
  // Outward unit normal of the field at p (numerical gradient).
  Vec2 Normal(Vec2 p) const;

 private:
  Field field_;
  Box bounds_;
};

Shape Circle(Vec2 centre, float radius);
// Axis-aligned ellipse (approximate distance, exact on the axes).
Shape Ellipse(Vec2 centre, float rx, float ry);
Shape Ring(Vec2 centre, float innerRadius, float outerRadius);
// Rectangle of half-extents `half` with corner radius `radius`, turned by `radians`.
Shape RoundedRect(Vec2 centre, Vec2 half, float radius, float radians = 0.0f);
// A stroke from a to b of the given width with round caps.
Shape Segment(Vec2 a, Vec2 b, float width);
// Simple polygon in either winding.
Shape Polygon(std::vector<Vec2> points);

// ---- 3. Combinators ------------------------------------------------------------------

Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& cut);
Shape Intersect(const Shape& a, const Shape& b);
// Grows (positive) or shrinks (negative) the shape; growing also rounds its corners.
Shape Offset(const Shape& a, float amount);
Shape Translate(const Shape& a, Vec2 by);

// ---- 4. View -------------------------------------------------------------------------

// Canvas pixels per design unit on each axis. The ground is designed in screen pixels
// (800 x 600) but stored 1024 x 1024, so it is painted through a stretched view and
// its round craters come out round on screen.
struct View {
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

// ---- 5. Fill -------------------------------------------------------------------------

// Colour for a covered pixel, from its design-space centre p and the distance d there.
using Shader = std::function<Color(Vec2 p, float d)>;

void Fill(Canvas& canvas, const Shape& shape, Color colour, View view = {});
void Fill(Canvas& canvas, const Shape& shape, const Shader& shader, View view = {});
// Additive variant (light, glow): colour times coverage is added.
void FillAdd(Canvas& canvas, const Shape& shape, const Shader& shader, View view = {});
// A band `width` wide just inside the edge: outlines, rims.
void Outline(Canvas& canvas, const Shape& shape, float width, Color colour, View view = {});

// ---- 6. Lighting ---------------------------------------------------------------------

// Direction toward the light in picture space (y down): upper left.
inline constexpr Vec2 kLightFromUpperLeft{-0.70710678f, -0.70710678f};

// Bevel term in -1..1 for a pixel at distance d (negative) inside `shape`: edges that face
// the light are bright, the others dark, fading to 0 at `width` inside the edge. The
// profile is rounded, like a pressed or cast edge, not a hard chamfer. A zero `toLight`
// means light from straight above: all edges darken alike (for parts that turn in game).
float Bevel(const Shape& shape, Vec2 p, float d, float width, Vec2 toLight = kLightFromUpperLeft);

// Dome shading for a round part: -1..1, brightest toward the light, with a soft rim.
float Dome(Vec2 p, Vec2 centre, float radius, Vec2 toLight = kLightFromUpperLeft);

}  // namespace art
