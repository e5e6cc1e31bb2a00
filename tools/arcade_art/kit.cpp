// kit.cpp - shared sprite painting idioms.
#include "kit.h"

#include <algorithm>
#include <cmath>

namespace art {

// Builds recurring sprite pieces from the shapes and fills of paint.h. Shader lambdas work out
// lighting from a point and its signed distance, and Fill blends the result by coverage. Later
// fills cover earlier ones, so Seam and Bolt paint their shifted under-layer first.
void Part(Canvas& canvas, const Shape& shape, const Pattern& pattern, PartStyle style) {
  Fill(canvas, shape, [&](Vec2 p, float d) {
    const float bevel = Bevel(shape, p, d, style.bevel, style.toLight);
    // The rim rises over the last 1.3 units inside the edge: at d = -0.65 SmoothStep gives 0.5, so
    // the default edgeDark darkens by 0.225.
    const float rim = SmoothStep(-1.3f, 0.0f, d) * style.edgeDark;
    Color c = Shade(pattern(p), 1.0f + style.relief * bevel);
    c = Shade(c, 1.0f - rim);
    return Color{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), c.a};
  });
}

void Part(Canvas& canvas, const Shape& shape, Color colour, PartStyle style) {
  Part(canvas, shape, [colour](Vec2) { return colour; }, style);
}

void DropShadow(Canvas& canvas, const Shape& shape, Vec2 offset, int blur, float opacity, bool beneath) {
  Canvas shadow(canvas.Width(), canvas.Height());
  Fill(shadow, Translate(shape, offset), kBlack);
  shadow.Blur(blur);
  shadow.Fade(opacity);
  if (beneath) {
    // The shadow layer serves as the backdrop: the existing picture is laid over it, and the
    // result then replaces the canvas, at the same size.
    shadow.Composite(canvas);
    canvas = std::move(shadow);
  } else {
    canvas.Composite(shadow);
  }
}

void Seam(Canvas& canvas, Vec2 a, Vec2 b, float opacity) {
  const Vec2 lip{0.6f, 0.6f};
  Fill(canvas, Segment(a + lip, b + lip, 0.7f), Rgb(1.0f, 1.0f, 0.9f, opacity * 0.35f));
  Fill(canvas, Segment(a, b, 0.75f), Rgb(0.05f, 0.05f, 0.03f, opacity));
}

void Bolt(Canvas& canvas, Vec2 centre, float radius, Color base) {
  Fill(canvas, Circle(centre + Vec2{0.5f, 0.5f}, radius), Rgb(0, 0, 0, 0.35f));
  Fill(canvas, Circle(centre, radius), [=](Vec2 p, float) { return Shade(base, 1.0f + 0.5f * Dome(p, centre, radius)); });
}

void Tube(Canvas& canvas, float x0, float x1, float cy, float radius, Color base) {
  // The corner radius is capped at 1.2, so thick tubes keep nearly square ends.
  const Shape tube = RoundedRect({(x0 + x1) / 2, cy}, {(x1 - x0) / 2, radius}, std::min(radius * 0.5f, 1.2f));
  Fill(canvas, tube, [=](Vec2 p, float d) {
    // Across the tube: u = -1 on the upper side, +1 on the lower side.
    const float u = std::clamp((p.y - cy) / radius, -1.0f, 1.0f);
    const float z = std::sqrt(std::max(0.0f, 1.0f - u * u));
    // Light comes from the upper left and 45 degrees up; only its "up the picture" part
    // varies across a tube lying along x.
    const float lambert = std::max(0.0f, -u * 0.5f + z * 0.75f);
    // A narrow highlight peaking at u = -0.35 with strength 0.35, and gone once u is a third away
    // from there.
    const float glint = std::pow(std::max(0.0f, 1.0f - std::fabs(u + 0.35f) * 3.0f), 2.0f) * 0.35f;
    Color c = Shade(base, 0.45f + 0.85f * lambert);
    c = {c.r + glint, c.g + glint, c.b + glint, 1.0f};
    c = Shade(c, 1.0f - 0.4f * SmoothStep(-1.0f, 0.0f, d));
    return Color{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1.0f};
  });
}

}  // namespace art
