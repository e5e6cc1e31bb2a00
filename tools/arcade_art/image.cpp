// image.cpp - colours, canvas and quantising.
#include "image.h"

#include <algorithm>
#include <cmath>

namespace art {

// Does colour arithmetic, holds the float painting surface and converts it to 8-bit RGBA. Callers
// pass straight colours to Blend and Add, which multiply them by their effective alpha, so stored
// pixels are premultiplied and can be layered, blurred and faded channel by channel. ToImage8
// comes last: it divides alpha back out through Straight, spreads colour into empty texels, then
// dithers and rounds to bytes. Stored colour may exceed 1 after Add; ToByte clamps it at the end.
Color Mix(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The edges must differ, since their difference is the divisor. Descending edges give a falling
// ramp: SmoothStep(1, 0, 0.25) has t = 0.75 and returns 0.84375.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

Color Canvas::Straight(int x, int y) const {
  const Color& p = At(x, y);
  // Guards the division below; a premultiplied red of 0.25 at alpha 0.5 comes back as 0.5.
  if (p.a <= 0.0f) return {};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  if (!Contains(x, y)) return;
  // The effective alpha both premultiplies the new colour and sets how much of the old pixel
  // stays. White at coverage 0.5 over opaque black gives s = 0.5, so red becomes 0.5 and alpha
  // stays 1.
  const float s = Clamp01(c.a * coverage);
  if (s <= 0.0f) return;
  Color& d = At(x, y);
  const float keep = 1.0f - s;
  d.r = c.r * s + d.r * keep;
  d.g = c.g * s + d.g * keep;
  d.b = c.b * s + d.b * keep;
  d.a = s + d.a * keep;
}

void Canvas::Add(int x, int y, Color c, float coverage) {
  if (!Contains(x, y)) return;
  const float s = Clamp01(c.a * coverage);
  Color& d = At(x, y);
  // What lies below is not dimmed here, unlike in Blend, and only alpha is capped.
  d.r += c.r * s;
  d.g += c.g * s;
  d.b += c.b * s;
  d.a = std::min(1.0f, d.a + s);
}

void Canvas::Composite(const Canvas& top, float opacity) {
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // One flat index serves both canvases, so equal widths are what keeps their rows aligned.
    const Color& s = top.pixels_[i];
    Color& d = pixels_[i];
    const float a = s.a * opacity;
    const float keep = 1.0f - a;
    // The source is already premultiplied, so it is scaled by opacity alone; using s.a again would
    // darken soft edges.
    d.r = s.r * opacity + d.r * keep;
    d.g = s.g * opacity + d.g * keep;
    d.b = s.b * opacity + d.b * keep;
    d.a = a + d.a * keep;
  }
}

namespace {

// One running-sum box blur along a line of `count` pixels `stride` apart; outside the
// picture counts as empty.
void BoxLine(Color* line, int count, int stride, int radius, std::vector<Color>& scratch) {
  // Results go to scratch because the line must stay unblurred until the end: each value leaving
  // the window has to equal the one that entered it.
  scratch.assign(static_cast<std::size_t>(count), Color{});
  Color sum{};
  auto add = [&](int i, float sign) {
    if (i < 0 || i >= count) return;
    const Color& c = line[static_cast<std::ptrdiff_t>(i) * stride];
    sum.r += sign * c.r;
    sum.g += sign * c.g;
    sum.b += sign * c.b;
    sum.a += sign * c.a;
  };
  for (int i = -radius; i < radius; ++i) add(i, 1.0f);
  // The divisor stays the full window width near the ends too, so the blur fades out toward the
  // border.
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  for (int i = 0; i < count; ++i) {
    add(i + radius, 1.0f);
    scratch[static_cast<std::size_t>(i)] = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
    add(i - radius, -1.0f);
  }
  for (int i = 0; i < count; ++i) line[static_cast<std::ptrdiff_t>(i) * stride] = scratch[static_cast<std::size_t>(i)];
}

}  // namespace

void Canvas::Blur(int radius) {
  if (radius <= 0) return;
  std::vector<Color> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    // A square box blur splits into rows (stride 1) and columns (stride width_). Three passes let
    // a pixel spread up to 3 * radius along each axis.
    for (int y = 0; y < height_; ++y) BoxLine(&At(0, y), width_, 1, radius, scratch);
    for (int x = 0; x < width_; ++x) BoxLine(&At(x, 0), height_, width_, radius, scratch);
  }
}

void Canvas::Fade(float k) {
  for (Color& p : pixels_) {
    // Colour must shrink together with alpha, or Straight would return a brighter colour.
    p.r *= k;
    p.g *= k;
    p.b *= k;
    p.a *= k;
  }
}

void Canvas::FadeBorder(int width) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Pixels to the nearest side, 0 on the border itself. With width 4, rings 0 to 3 are scaled
      // by 0, 0.25, 0.5 and 0.75.
      const int ring = std::min(std::min(x, y), std::min(width_ - 1 - x, height_ - 1 - y));
      if (ring >= width) continue;
      const float k = static_cast<float>(ring) / static_cast<float>(width);
      Color& p = At(x, y);
      p = {p.r * k, p.g * k, p.b * k, p.a * k};
    }
  }
}

namespace {

// 4x4 Bayer matrix, centred on zero, in units of one 8-bit step.
float Dither(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Results run from -0.46875 to 0.46875. Staying under half a step means a value already on an
  // exact byte level is not moved by the dither.
  return (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

std::uint8_t ToByte(float v, float dither) {
  const float scaled = std::floor(Clamp01(v) * 255.0f + 0.5f + dither);
  return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

}  // namespace

Image8 ToImage8(const Canvas& canvas, int bleed) {
  Image8 image;
  image.width = canvas.Width();
  image.height = canvas.Height();
  image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);

  // Straight colours, with a "known" flag per texel for the bleed below.
  std::vector<Color> colour(static_cast<std::size_t>(image.width) * image.height);
  std::vector<char> known(colour.size(), 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      colour[i] = canvas.Straight(x, y);
      // A texel that rounds to alpha 0 counts as empty: its colour is filled in below.
      known[i] = colour[i].a * 255.0f >= 0.5f ? 1 : 0;
    }
  }

  for (int step = 0; step < bleed; ++step) {
    // Reads go to the old flags and marks to the new ones, so a step grows the colour by exactly
    // one texel whatever the scan order.
    std::vector<char> next = known;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
        if (known[i]) continue;
        Color sum{};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
            const std::size_t j = static_cast<std::size_t>(ny) * image.width + nx;
            if (!known[j]) continue;
            sum.r += colour[j].r;
            sum.g += colour[j].g;
            sum.b += colour[j].b;
            ++n;
          }
        }
        if (n == 0) continue;
        // Zero alpha keeps the filled texel invisible; only its colour matters to filtering.
        colour[i] = {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n), 0.0f};
        next[i] = 1;
      }
    }
    known.swap(next);
  }

  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      std::uint8_t* out = image.Pixel(x, y);
      if (!known[i]) continue;  // stays (0,0,0,0)
      const Color& c = colour[i];
      const float alpha = c.a * 255.0f >= 0.5f ? c.a : 0.0f;
      // Only partly covered texels are dithered in alpha; solid ones stay exactly solid.
      const float d = Dither(x, y);
      // All three channels share one offset, so the dither pattern varies brightness more than
      // hue.
      out[0] = ToByte(c.r, d);
      out[1] = ToByte(c.g, d);
      out[2] = ToByte(c.b, d);
      // A faint alpha may still round to 0: 0.6 of a step, plus 0.5, minus 0.47, floors to 0.
      out[3] = alpha >= 1.0f ? 255 : ToByte(alpha, alpha > 0.0f ? d : 0.0f);
    }
  }
  return image;
}

}  // namespace art
