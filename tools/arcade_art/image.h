// image.h - colours, the floating-point painting canvas and the 8-bit image it becomes.
//
// Index
//   1. Color            - straight (not premultiplied) RGBA in 0..1, and small colour helpers
//   2. Canvas           - premultiplied float RGBA surface with the "over" operator and blurs
//   3. Image8           - 8-bit RGBA, top row first: what the TGA writer stores
//   4. ToImage8         - quantising with colour bleed under transparent texels
#pragma once

#include <cstdint>
#include <vector>

namespace art {

// ---- 1. Color ------------------------------------------------------------------------

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};

constexpr Color Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// Linear blend of every channel, t = 0 gives `from`, t = 1 gives `to`.
Color Mix(Color from, Color to, float t);
// Multiplies the colour channels only; alpha is kept.
Color Shade(Color c, float k);
Color WithAlpha(Color c, float a);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float x);

// ---- 2. Canvas -----------------------------------------------------------------------

// Pixels are kept premultiplied so that layering many antialiased shapes is a plain
// "over" per pixel and soft edges never pick up the colour of empty space.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Premultiplied pixel access.
  Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Color& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Straight colour of a pixel (zero where the pixel is empty).
  Color Straight(int x, int y) const;

  // Paints `c` (straight alpha) over the pixel with the given coverage in 0..1.
  void Blend(int x, int y, Color c, float coverage);
  // Adds light: the colour, scaled by coverage, is added and alpha grows toward 1.
  void Add(int x, int y, Color c, float coverage);
  // Puts `top` over this canvas, pixel for pixel (same size), scaled by `opacity`.
  void Composite(const Canvas& top, float opacity = 1.0f);
  // Box blur of every channel, run three times (close to a Gaussian of the same width).
  void Blur(int radius);
  // Multiplies every pixel (premultiplied) by k, fading the whole layer.
  void Fade(float k);
  // Fades the outermost `width` rings of pixels linearly to nothing at the very edge.
  void FadeBorder(int width);

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
};

// ---- 3. Image8 -----------------------------------------------------------------------

struct Image8 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes per pixel, top row first

  std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// ---- 4. ToImage8 ---------------------------------------------------------------------

// Un-premultiplies and rounds to 8 bits with a faint ordered dither against banding.
// The game filters textures bilinearly, so a texel next to an opaque one is sampled with
// it: the colour of fully transparent texels is filled from their opaque neighbours for
// `bleed` steps (no dark seams round rotated sprites); farther ones become (0,0,0,0),
// which keeps long equal runs for the run-length encoder.
Image8 ToImage8(const Canvas& canvas, int bleed = 2);

}  // namespace art
