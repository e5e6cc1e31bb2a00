// gl_image.h - pictures in memory and the per-pixel preparations a texture applies before
// upload (the readers that make pictures from files: gl_image_file.h). No OpenGL here: the
// fuzz target and the tests use this part alone.
//
// Index
//   1. EGLImageError        - the exception every reading failure raises
//   2. TGLImage             - 8-bit RGBA pixels, top row first
//   3. TGLImageLimits       - the largest picture a reader accepts
//   4. Preparations         - image gamma, image alpha, vertical flip
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace scene {

// -- 1. EGLImageError ---------------------------------------------------------------------------
class EGLImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// -- 2. TGLImage --------------------------------------------------------------------------------
class TGLImage {
 public:
  TGLImage() = default;
  // A picture of the given size; `pixels` holds width * height * 4 bytes, top row first.
  TGLImage(int width, int height, std::vector<std::uint8_t> pixels);
  // A picture of the given size filled with one colour.
  TGLImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::vector<std::uint8_t>& Pixels() { return pixels_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // The four bytes of pixel (x, y), y counted from the top.
  std::uint8_t* Pixel(int x, int y) { return &pixels_[Offset(x, y)]; }
  const std::uint8_t* Pixel(int x, int y) const { return &pixels_[Offset(x, y)]; }

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4;
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// -- 3. TGLImageLimits -------------------------------------------------------------------------
// Pictures larger than this on a side, or with more pixels than kMaxImagePixels, are refused
// before any pixel memory is taken: no texture the games use comes near, and a corrupt
// header must not make the reader ask for gigabytes.
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 1LL << 24;

// The largest picture a reader accepts; the game reads with the defaults, and a caller that
// feeds the reader arbitrary bytes (the fuzz target) may ask for less.
struct TGLImageLimits {
  int maxSide = kMaxImageSide;
  long long maxPixels = kMaxImagePixels;
};

// -- 4. Preparations ----------------------------------------------------------------------------
// Every red, green and blue byte c becomes round(255 * (c / 255) ^ (1 / gamma)); alpha stays.
// A gamma of 1, zero, negative or not finite leaves the picture as it is.
void ApplyImageGamma(TGLImage& image, float gamma);
std::uint8_t GammaCorrected(std::uint8_t c, float gamma);

// How the alpha channel is made when a texture is prepared.
enum TGLTextureImageAlpha : std::uint8_t {
  tiaDefault,               // the picture's own alpha (opaque when it has none)
  tiaOpaque,                // alpha 255 everywhere
  tiaAlphaFromIntensity,    // alpha = (r + g + b) / 3
  tiaSuperBlackTransparent  // pure black (0, 0, 0) gets alpha 0, other pixels keep theirs
};
void ApplyImageAlpha(TGLImage& image, TGLTextureImageAlpha mode);

// Reverses the row order (pictures are stored top row first, textures bottom row first).
void FlipVertically(TGLImage& image);

}  // namespace scene
