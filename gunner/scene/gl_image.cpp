// gl_image.cpp - pictures in memory and the pixel preparations.
#include "gl_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace scene {

// -- 2. TGLImage --------------------------------------------------------------------------------
TGLImage::TGLImage(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  // The sign test must come first: cast to size_t, a picture of -1 by -1 would wrap round to one
  // pixel and match a 4-byte buffer.
  if (width_ < 0 || height_ < 0 ||
      pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    throw EGLImageError("Picture size does not match its pixel data");
  }
}

TGLImage::TGLImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint8_t a)
    : width_(width), height_(height) {
  if (width_ < 0 || height_ < 0) throw EGLImageError("Negative picture size");
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
}

// -- 3. Preparations ----------------------------------------------------------------------------
std::uint8_t GammaCorrected(std::uint8_t c, float gamma) {
  if (!std::isfinite(gamma) || gamma <= 0.0f || gamma == 1.0f) return c;
  // Working in 0..1 with a positive exponent keeps the result within 0..255, so the cast below
  // cannot overflow. With gamma 2, 64 becomes 255 * sqrt(64 / 255), about 127.75, which rounds to
  // 128; 0 and 255 stay put.
  const double value = 255.0 * std::pow(c / 255.0, 1.0 / static_cast<double>(gamma));
  return static_cast<std::uint8_t>(std::lround(value));
}

void ApplyImageGamma(TGLImage& image, float gamma) {
  if (!std::isfinite(gamma) || gamma <= 0.0f || gamma == 1.0f) return;
  // One entry per byte value limits the pow calls to 256, however many pixels there are.
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = GammaCorrected(static_cast<std::uint8_t>(c), gamma);
  auto& pixels = image.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = table[pixels[i]];
    pixels[i + 1] = table[pixels[i + 1]];
    pixels[i + 2] = table[pixels[i + 2]];
  }
}

void ApplyImageAlpha(TGLImage& image, TGLTextureImageAlpha mode) {
  auto& pixels = image.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int r = pixels[i];
    const int g = pixels[i + 1];
    const int b = pixels[i + 2];
    switch (mode) {
      case tiaDefault:
        // The mode is the same for every pixel, so the first one already settles that nothing
        // changes.
        return;
      case tiaOpaque:
        pixels[i + 3] = 255;
        break;
      case tiaAlphaFromIntensity:
        // The sum is taken in int, at most 765, so the quotient fits a byte; (200, 100, 50) gives
        // 350 / 3 = 116, rounded down.
        pixels[i + 3] = static_cast<std::uint8_t>((r + g + b) / 3);
        break;
      case tiaSuperBlackTransparent:
        if (r == 0 && g == 0 && b == 0) pixels[i + 3] = 0;
        break;
    }
  }
}

void FlipVertically(TGLImage& image) {
  const std::size_t row = static_cast<std::size_t>(image.Width()) * 4;
  auto& pixels = image.Pixels();
  // The rows meet in the middle: of five, 0 and 4 then 1 and 3 are swapped and 2 stays. With
  // height 0, bottom starts at -1 and nothing runs.
  for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
  }
}

}  // namespace scene
