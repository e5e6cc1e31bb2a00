// paint.cpp - shapes and their painting.
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace art {

// Describes shapes as signed distance functions with bounding boxes and paints them onto a Canvas.
// Primitives and combinators return a Shape holding a lambda, and the combinators capture their
// operands by value, so a result outlives them. Every fill goes through Cover, which turns
// distance into coverage and passes covered pixels to Blend or Add. Bevel and Dome supply lighting
// terms that shaders can apply to their colour.
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

Vec2 Normalize(Vec2 a) {
  const float l = Length(a);
  return l > 0.0f ? a * (1.0f / l) : Vec2{};
}

Vec2 Rotate(Vec2 a, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

Vec2 Polar(Vec2 centre, float radius, float radians) {
  return {centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
}

Vec2 Shape::Normal(Vec2 p) const {
  // Central differences over 0.35 units each way. The usual division by 2e is left out because
  // Normalize discards the length; a flat field gives the zero vector.
  constexpr float e = 0.35f;
  const float dx = Distance({p.x + e, p.y}) - Distance({p.x - e, p.y});
  const float dy = Distance({p.x, p.y + e}) - Distance({p.x, p.y - e});
  return Normalize({dx, dy});
}

namespace {

Box Around(Vec2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }

Box Merge(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box Overlap(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box Grow(const Box& a, float by) { return {a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by}; }

}  // namespace

Shape Circle(Vec2 centre, float radius) {
  return Shape([=](Vec2 p) { return Length(p - centre) - radius; }, Around(centre, radius, radius));
}

Shape Ellipse(Vec2 centre, float rx, float ry) {
  // Distance of the unit circle in the stretched space, scaled back by the smaller radius:
  // exact on the axes and close enough elsewhere for antialiasing and bevels.
  return Shape(
      [=](Vec2 p) {
        // Both radii are divisors and must not be zero.
        const Vec2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
        return (Length(q) - 1.0f) * std::min(rx, ry);
      },
      Around(centre, rx, ry));
}

Shape Ring(Vec2 centre, float innerRadius, float outerRadius) {
  // Measures from the circle midway through the band. Radii 4 and 10 give mid 7 and half 3, so a
  // point 5 from the centre has distance |5 - 7| - 3 = -1.
  const float mid = 0.5f * (innerRadius + outerRadius);
  const float half = 0.5f * (outerRadius - innerRadius);
  return Shape([=](Vec2 p) { return std::fabs(Length(p - centre) - mid) - half; },
               Around(centre, outerRadius, outerRadius));
}

Shape RoundedRect(Vec2 centre, Vec2 half, float radius, float radians) {
  // The half-diagonal covers the rectangle at any angle, so the bounds need not depend on the
  // rotation.
  const float reach = Length(half);
  return Shape(
      [=](Vec2 p) {
        // Turning the point backward lets the rest work on an upright rectangle.
        const Vec2 q = Rotate(p - centre, -radians);
        // Offsets from an inner rectangle shrunk by the corner radius, which is taken off again at
        // the end. With half {10, 5} and radius 2, the point (11, 0) gives ax = 3, ay = -3 and
        // distance 3 - 2 = 1.
        const float ax = std::fabs(q.x) - half.x + radius;
        const float ay = std::fabs(q.y) - half.y + radius;
        const float outside = Length({std::max(ax, 0.0f), std::max(ay, 0.0f)});
        return outside + std::min(std::max(ax, ay), 0.0f) - radius;
      },
      Around(centre, reach, reach));
}

Shape Segment(Vec2 a, Vec2 b, float width) {
  const float r = 0.5f * width;
  return Shape(
      [=](Vec2 p) {
        const Vec2 ab = b - a;
        const float len2 = Dot(ab, ab);
        // Clamping to the ends is what makes the caps round. When a equals b, t stays 0 and the
        // stroke is a disc.
        const float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return Length(p - (a + ab * t)) - r;
      },
      Grow(Merge(Box{a.x, a.y, a.x, a.y}, Box{b.x, b.y, b.x, b.y}), r));
}

Shape Polygon(std::vector<Vec2> points) {
  // Needs at least one point. The bounds are gathered before the points are moved into the lambda.
  Box bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec2& v : points) bounds = Merge(bounds, Box{v.x, v.y, v.x, v.y});
  // Distance to the nearest edge, signed by an even-odd crossing count.
  return Shape(
      [pts = std::move(points)](Vec2 p) {
        // Squared distances are compared throughout, leaving a single square root at the end.
        float best = Dot(p - pts[0], p - pts[0]);
        float sign = 1.0f;
        const std::size_t n = pts.size();
        // j trails i by one and starts at the last point, so the closing edge is included.
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          const Vec2 e = pts[j] - pts[i];
          const Vec2 w = p - pts[i];
          // Neighbouring points must differ, as the squared edge length is the divisor.
          const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
          const Vec2 b = w - e * t;
          best = std::min(best, Dot(b, b));
          const bool c1 = p.y >= pts[i].y;
          const bool c2 = p.y < pts[j].y;
          const bool c3 = e.x * w.y > e.y * w.x;
          // An edge counts when it spans p.y and p lies on the matching side. Pairing >= with <
          // makes a vertex shared by two edges count consistently.
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(best);
      },
      bounds);
}

Shape Union(const Shape& a, const Shape& b) {
  return Shape([=](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); }, Merge(a.Bounds(), b.Bounds()));
}

Shape Subtract(const Shape& a, const Shape& cut) {
  // Negating the cut's distance turns its inside into outside. Cutting never adds area, so the
  // bounds of a still hold.
  return Shape([=](Vec2 p) { return std::max(a.Distance(p), -cut.Distance(p)); }, a.Bounds());
}

Shape Intersect(const Shape& a, const Shape& b) {
  return Shape([=](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); }, Overlap(a.Bounds(), b.Bounds()));
}

Shape Offset(const Shape& a, float amount) {
  // Shrinking keeps the old bounds, which are larger than needed but still enclose the shape.
  return Shape([=](Vec2 p) { return a.Distance(p) - amount; }, Grow(a.Bounds(), std::max(amount, 0.0f)));
}

Shape Translate(const Shape& a, Vec2 by) {
  const Box& b = a.Bounds();
  // The field is asked at the point moved back by the offset, while the box moves forward.
  return Shape([=](Vec2 p) { return a.Distance(p - by); }, Box{b.x0 + by.x, b.y0 + by.y, b.x1 + by.x, b.y1 + by.y});
}

namespace {

// Visits every canvas pixel whose centre may be covered, with its design-space centre,
// the distance there and the coverage.
template <typename Visit>
void Cover(Canvas& canvas, const Shape& shape, View view, Visit visit) {
  const Box& b = shape.Bounds();
  // Two spare pixels on each side leave room for the antialiased edge, and clamping to the canvas
  // keeps the loops inside the picture.
  const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * view.scaleX)) - 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * view.scaleY)) - 2);
  const int x1 = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(b.x1 * view.scaleX)) + 2);
  const int y1 = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(b.y1 * view.scaleY)) + 2);
  // Distances are in design units; one pixel spans 1/scale of them.
  const float pixelsPerUnit = std::min(view.scaleX, view.scaleY);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{(static_cast<float>(x) + 0.5f) / view.scaleX, (static_cast<float>(y) + 0.5f) / view.scaleY};
      const float d = shape.Distance(p);
      // A pixel centre exactly on the edge gets 0.5; half a pixel inside gives 1 and half a pixel
      // outside gives 0.
      const float coverage = Clamp01(0.5f - d * pixelsPerUnit);
      if (coverage > 0.0f) visit(x, y, p, d, coverage);
    }
  }
}

}  // namespace

void Fill(Canvas& canvas, const Shape& shape, Color colour, View view) {
  Cover(canvas, shape, view, [&](int x, int y, Vec2, float, float c) { canvas.Blend(x, y, colour, c); });
}

void Fill(Canvas& canvas, const Shape& shape, const Shader& shader, View view) {
  Cover(canvas, shape, view, [&](int x, int y, Vec2 p, float d, float c) { canvas.Blend(x, y, shader(p, d), c); });
}

void FillAdd(Canvas& canvas, const Shape& shape, const Shader& shader, View view) {
  Cover(canvas, shape, view, [&](int x, int y, Vec2 p, float d, float c) { canvas.Add(x, y, shader(p, d), c); });
}

void Outline(Canvas& canvas, const Shape& shape, float width, Color colour, View view) {
  // Removes the shape shrunk by width from the shape itself. With width 2, d = -1 stays inside the
  // band, while d = -3 gives max(-3, 1) = 1 and is left out.
  Fill(canvas, Subtract(shape, Offset(shape, -width)), colour, view);
}

float Bevel(const Shape& shape, Vec2 p, float d, float width, Vec2 toLight) {
  const float depth = -d;
  // Leaves early for the flat interior, which also spares the four field evaluations that Normal
  // makes.
  if (depth >= width) return 0.0f;
  // Points just outside the edge clamp to t = 0, where slope is 1; halfway in, t = 0.5 leaves only
  // about 0.13.
  const float t = Clamp01(depth / width);
  // Quarter-circle profile: steep at the very edge, flattening toward the inside.
  const float slope = 1.0f - std::sqrt(1.0f - (1.0f - t) * (1.0f - t));
  // Light from straight above: every edge rolls away from it alike and darkens.
  if (toLight.x == 0.0f && toLight.y == 0.0f) return -0.8f * slope;
  // With the default light a left edge, normal (-1, 0), gives about +0.71 * slope and a right edge
  // the same amount negative.
  return Dot(shape.Normal(p), toLight) * slope;
}

float Dome(Vec2 p, Vec2 centre, float radius, Vec2 toLight) {
  const Vec2 q = (p - centre) * (1.0f / radius);
  // Antialiased pixels can lie slightly beyond the radius; the cap keeps the square root below
  // from going negative.
  const float r2 = std::min(1.0f, Dot(q, q));
  const float z = std::sqrt(1.0f - r2);
  // Light from the given side, raised 45 degrees above the picture plane.
  const float nl = (q.x * toLight.x + q.y * toLight.y) * 0.7071f + z * 0.7071f;
  // The centre gives about 0.38 and the point facing the light 0.85, while the rim opposite the
  // light is clamped to -1.
  return std::clamp(nl * 1.6f - 0.75f, -1.0f, 1.0f);
}

}  // namespace art
