// gl_image.cpp - picture readers (JPEG through libjpeg-turbo, TGA through stb_image, BMP in
// gl_image_bmp.cpp) and pixel preparations.
#include "gl_image.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "gl_image_bmp.h"

// Declarations only; the implementation, limited to the TGA reader, is compiled once in
// gl_image_stb.cpp with the same configuration.
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>
#include <turbojpeg.h>

namespace scene {

// -- 2. TGLImage --------------------------------------------------------------------------------
TGLImage::TGLImage(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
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

// -- 3. Readers ---------------------------------------------------------------------------------
namespace {
struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

// JPEG pictures go to libjpeg-turbo rather than stb: it is the reference decoder, hardened
// against corrupt input, where the stb release at hand trusts a file's Huffman tables. TGA
// stays with stb. TurboJPEG handles are plain pointers, owned here.
struct TurboFree {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboFree>;

bool WithinLimits(long long width, long long height, const TGLImageLimits& limits) {
  return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
         width * height <= limits.maxPixels;
}

TGLImage DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& displayName,
                    const TGLImageLimits& limits) {
  TurboHandle handle(tjInitDecompress());
  if (!handle) throw EGLImageError("Invalid image file: " + displayName + " (no JPEG decoder)");
  const auto reason = [&] { return std::string(tjGetErrorStr2(handle.get())); };
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height,
                          &subsampling, &colourspace) != 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + reason() + ")");
  }
  if (!WithinLimits(width, height, limits)) {
    throw EGLImageError("Invalid image file: " + displayName + " (picture too large)");
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Corrupt data is refused, not shown as a half-garbled picture: warnings stop the decoder too.
  if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.data(), width, 0,
                    height, TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) != 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + reason() + ")");
  }
  return TGLImage(width, height, std::move(pixels));
}

// A JPEG file starts with a start-of-image marker, which like every marker may be preceded by
// any number of 0xFF fill bytes.
bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  if (size == 0 || data[0] != 0xFF) return false;
  while (at < size && data[at] == 0xFF) ++at;
  return at < size && data[at] == 0xD8;
}

std::string FailureReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "unreadable";
}
}  // namespace

TGLImage DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& displayName,
                     const TGLImageLimits& limits) {
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    throw EGLImageError("Invalid image file: " + displayName);
  }
  if (LooksLikeJpeg(data, size)) return DecodeJpeg(data, size, displayName, limits);
  if (LooksLikeBmp({data, size})) return DecodeBmp({data, size}, displayName, limits);
  const int length = static_cast<int>(size);
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header alone first, so that an absurd size is refused before stb allocates for it.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + FailureReason() + ")");
  }
  if (!WithinLimits(width, height, limits)) {
    throw EGLImageError("Invalid image file: " + displayName + " (picture too large)");
  }
  StbPixels pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4));
  if (!pixels) {
    throw EGLImageError("Invalid image file: " + displayName + " (" + FailureReason() + ")");
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> copy(pixels.get(), pixels.get() + bytes);
  return TGLImage(width, height, std::move(copy));
}

TGLImage LoadImageFile(const std::string& path, const std::string& displayName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw EGLImageError("Could not open file: " + displayName);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EGLImageError("Cannot open file " + displayName);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) throw EGLImageError("Cannot open file " + displayName);
  return DecodeImage(bytes.data(), bytes.size(), displayName);
}

// -- 4. Preparations ----------------------------------------------------------------------------
std::uint8_t GammaCorrected(std::uint8_t c, float gamma) {
  if (!std::isfinite(gamma) || gamma <= 0.0f || gamma == 1.0f) return c;
  const double value = 255.0 * std::pow(c / 255.0, 1.0 / static_cast<double>(gamma));
  return static_cast<std::uint8_t>(std::lround(value));
}

void ApplyImageGamma(TGLImage& image, float gamma) {
  if (!std::isfinite(gamma) || gamma <= 0.0f || gamma == 1.0f) return;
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
        return;
      case tiaOpaque:
        pixels[i + 3] = 255;
        break;
      case tiaAlphaFromIntensity:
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
  for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
  }
}

}  // namespace scene
